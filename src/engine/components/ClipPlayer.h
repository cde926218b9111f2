#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Plays named keyframe clips on its object: position, scale and opacity (of the object's
// image, sprite or text) interpolated linearly between keys.
class ClipPlayer final : public ComponentOf<ClipPlayer> {
 public:
  struct Key {
    float time = 0;
    std::optional<Vec3> position;
    std::optional<Vec3> scale;
    std::optional<float> alpha;
  };
  struct Clip {
    float length = 1;
    bool loop = false;
    std::vector<Key> keys;
  };

  void AddClip(std::string name, Clip clip) { _clips[std::move(name)] = std::move(clip); }
  bool Play(const std::string& name);
  void Stop();
  bool IsPlaying() const { return _playing; }
  const std::string& Current() const { return _current; }
  std::function<void()> onFinished;

  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  bool IsAnimating() const override { return IsPlaying(); }
  void Configure(const nlohmann::json& fields) override;

 private:
  void Sample(const Clip& clip, float time);
  void SetAlpha(float alpha);

  std::map<std::string, Clip> _clips;
  std::string _current;
  std::string _autoplay;
  float _time = 0;
  bool _playing = false;
};

}  // namespace engine
