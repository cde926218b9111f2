/*
 * Keeps frame sequences by name and plays one at a time; the clock and the loop and playing flags
 * belong to the current one.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct Picture;

// Plays character animations by name ("walk", "idle") as frame sequences on the object's sprite
// or image.
class SkeletonAnimation final : public ComponentOf<SkeletonAnimation> {
 public:
  struct Animation {
    std::vector<const Picture*> frames;
    float fps = 8;
    bool loop = true;
  };

  bool SetAnimation(const std::string& name, bool loop);
  const std::string& CurrentAnimation() const { return _current; }
  bool IsPlaying() const { return _playing; }
  void AddAnimation(std::string name, Animation animation) { _animations[std::move(name)] = std::move(animation); }
  // Called with the animation's name when a run without looping ends; a looping one, or one
  // replaced midway, does not call it.
  std::function<void(const std::string&)> onComplete;

  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  bool IsAnimating() const override { return IsPlaying(); }
  void Configure(const nlohmann::json& fields) override;

 private:
  void ShowFrame(const Picture* picture);

  std::map<std::string, Animation> _animations;
  std::string _current;
  std::string _autoplay;
  // Seconds since SetAnimation, which resets it; looping does not wrap it.
  float _time = 0;
  bool _loop = true;
  bool _playing = false;
};

}  // namespace engine
