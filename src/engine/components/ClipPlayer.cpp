/*
 * Plays keyframe clips from a map keyed by name. Play picks a clip, rewinds the clock and shows
 * time 0 at once; OnUpdate then advances the clock and hands it to Sample, which writes position,
 * scale and opacity to the object. Stop merely halts the clock, so the object keeps its last pose.
 * Configure fills the map and the autoplay name that OnStarted plays.
 */
#include "engine/components/ClipPlayer.h"

#include <cmath>

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"
#include "engine/components/Image.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"
#include "platform/Log.h"

namespace engine {

bool ClipPlayer::Play(const std::string& name) {
  const auto it = _clips.find(name);
  if (it == _clips.end()) {
    platform::LogWarning("ClipPlayer \"" + Owner().Path() + "\": no clip \"" + name + "\"");
    return false;
  }
  _current = name;
  _time = 0;
  _playing = true;
  Sample(it->second, 0);
  return true;
}

void ClipPlayer::Stop() { _playing = false; }

void ClipPlayer::OnStarted() {
  if (!_autoplay.empty()) Play(_autoplay);
}

void ClipPlayer::OnUpdate(float deltaTime) {
  if (!_playing) return;
  const Clip& clip = _clips[_current];
  _time += deltaTime;
  if (_time >= clip.length) {
    // The remainder carries the overshoot into the next round: with length 1, a clock at 1.2 goes
    // on from 0.2. A looping clip of length 0 takes the other branch, since fmod by 0 gives NaN.
    if (clip.loop && clip.length > 0) {
      _time = std::fmod(_time, clip.length);
    } else {
      Sample(clip, clip.length);
      // Cleared before the callback runs, so that onFinished may call Play without being undone
      // here.
      _playing = false;
      if (onFinished) onFinished();
      return;
    }
  }
  Sample(clip, _time);
}

void ClipPlayer::SetAlpha(float alpha) {
  SceneObject& owner = Owner();
  if (auto* image = owner.GetComponent<Image>()) image->SetAlpha(alpha);
  if (auto* sprite = owner.GetComponent<SpriteRenderer>()) {
    Color c = sprite->GetColor();
    c.a = alpha;
    sprite->SetColor(c);
  }
  if (auto* text = owner.GetComponent<Text>()) {
    Color c = text->GetColor();
    c.a = alpha;
    text->SetColor(c);
  }
}

void ClipPlayer::Sample(const Clip& clip, float time) {
  // For each property, interpolate between the keys that carry it around `time`.
  auto sample = [&](auto member, auto apply) {
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : clip.keys) {
      if (!(key.*member)) continue;
      // Keys must be in ascending time: the last one at or before the time and the first one at or
      // after it then enclose it.
      if (key.time <= time) before = &key;
      if (key.time >= time && after == nullptr) after = &key;
    }
    if (before == nullptr && after == nullptr) return;
    if (before == nullptr) before = after;
    if (after == nullptr) after = before;
    const float span = after->time - before->time;
    // With keys at 0 and 2, time 0.5 gives t = 0.25. Exactly on a key, or outside the keyed range,
    // the span is 0 and the key's value is used as it is.
    const float t = span > 0 ? (time - before->time) / span : 1.0f;
    apply(*(before->*member), *(after->*member), t);
  };
  sample(&Key::position, [&](Vec3 a, Vec3 b, float t) { Owner().SetLocalPosition(Lerp(a, b, t)); });
  sample(&Key::scale, [&](Vec3 a, Vec3 b, float t) { Owner().SetLocalScale(Lerp(a, b, t)); });
  sample(&Key::alpha, [&](float a, float b, float t) { SetAlpha(Lerp(a, b, t)); });
}

void ClipPlayer::Configure(const nlohmann::json& fields) {
  _autoplay = json::String(fields, "autoplay", _autoplay);
  const auto clips = fields.find("clips");
  if (clips == fields.end() || !clips->is_object()) return;
  for (const auto& [name, value] : clips->items()) {
    Clip clip;
    clip.length = json::Float(value, "length", clip.length);
    clip.loop = json::Bool(value, "loop", clip.loop);
    if (auto keys = value.find("keys"); keys != value.end() && keys->is_array()) {
      for (const auto& k : *keys) {
        Key key;
        key.time = json::Float(k, "t", 0);
        // A property left out stays empty, so Sample passes over this key for it.
        if (k.contains("position")) key.position = json::ToVec3(k["position"], {});
        if (k.contains("scale")) key.scale = json::ToScale(k["scale"], Vec3::One());
        if (k.contains("alpha")) key.alpha = json::Float(k, "alpha", 1);
        clip.keys.push_back(key);
      }
    }
    _clips[name] = std::move(clip);
  }
}

}  // namespace engine
