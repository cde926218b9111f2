/*
 * Steps through picture sequences by elapsed time. SetAnimation selects a sequence by name,
 * restarts the clock and shows the first frame at once; OnUpdate computes the frame from the clock
 * and passes it to ShowFrame. An unknown name is logged and leaves the running animation
 * untouched.
 */
#include "engine/components/SkeletonAnimation.h"

#include "engine/Engine.h"
#include "engine/JsonFields.h"
#include "engine/components/Image.h"
#include "engine/components/SpriteRenderer.h"
#include "platform/Log.h"

namespace engine {

bool SkeletonAnimation::SetAnimation(const std::string& name, bool loop) {
  const auto it = _animations.find(name);
  if (it == _animations.end()) {
    platform::LogWarning("SkeletonAnimation \"" + Owner().Path() + "\": no animation \"" + name + "\"");
    return false;
  }
  _current = name;
  _loop = loop;
  _time = 0;
  _playing = true;
  if (!it->second.frames.empty()) ShowFrame(it->second.frames.front());
  return true;
}

void SkeletonAnimation::OnStarted() {
  // An animation chosen before the start takes precedence over autoplay, which loops.
  if (!_autoplay.empty() && _current.empty()) SetAnimation(_autoplay, true);
}

void SkeletonAnimation::ShowFrame(const Picture* picture) {
  if (auto* sprite = Owner().GetComponent<SpriteRenderer>()) sprite->SetPicture(picture);
  if (auto* image = Owner().GetComponent<Image>()) image->SetPicture(picture);
}

void SkeletonAnimation::OnUpdate(float deltaTime) {
  if (!_playing) return;
  const Animation& animation = _animations[_current];
  // Leaves count above zero for the modulo below.
  if (animation.frames.empty() || animation.fps <= 0) return;
  _time += deltaTime;
  const int count = static_cast<int>(animation.frames.size());
  // At 8 fps, 1.3 s gives frame 10; with 4 frames a loop shows 10 % 4 = 2, while a single run ends
  // on frame 3.
  int frame = static_cast<int>(_time * animation.fps);
  if (frame >= count) {
    if (_loop) {
      frame %= count;
    } else {
      frame = count - 1;
      // Cleared before onComplete, so a handler may start the next animation and have it keep
      // playing.
      _playing = false;
      ShowFrame(animation.frames[static_cast<std::size_t>(frame)]);
      if (onComplete) onComplete(_current);
      return;
    }
  }
  ShowFrame(animation.frames[static_cast<std::size_t>(frame)]);
}

void SkeletonAnimation::Configure(const nlohmann::json& fields) {
  _autoplay = json::String(fields, "autoplay", _autoplay);
  const auto animations = fields.find("animations");
  if (animations == fields.end() || !animations->is_object()) return;
  Resources& resources = Engine::Get().GetResources();
  for (const auto& [name, value] : animations->items()) {
    Animation animation;
    animation.fps = json::Float(value, "fps", animation.fps);
    animation.loop = json::Bool(value, "loop", animation.loop);
    if (auto frames = value.find("frames"); frames != value.end() && frames->is_array()) {
      for (const auto& f : *frames) {
        // Entries that are not strings are skipped, which shortens the sequence.
        if (f.is_string()) animation.frames.push_back(resources.LoadPicture(f.get<std::string>()));
      }
    }
    _animations[name] = std::move(animation);
  }
}

}  // namespace engine
