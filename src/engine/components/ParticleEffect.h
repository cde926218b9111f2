#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Picture;

// A simple particle system: emits pictures at a rate (and a burst on play) from a box around its
// object, each with a lifetime, speed, direction, gravity, size and colour over life. Positions
// are in the object's space (world units, or canvas units under a canvas).
class ParticleEffect final : public ComponentOf<ParticleEffect> {
 public:
  struct Particle {
    Vec2 position;  // relative to the emitter
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float rotation = 0;
  };

  void Play();
  void Stop();   // stops emitting; live particles finish
  void Clear();  // removes live particles
  bool IsPlaying() const { return _playing; }
  bool IsAlive() const { return _playing || !_particles.empty(); }
  const std::vector<Particle>& Particles() const { return _particles; }

  const Picture* GetPicture() const { return _picture; }
  Color ColorAt(float lifeFraction) const;
  float SizeAt(float lifeFraction) const;
  int Order() const { return _order; }

  void OnCreated() override;
  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  bool IsAnimating() const override { return IsAlive(); }
  bool IsAmbient() const override { return _ambient; }
  void Configure(const nlohmann::json& fields) override;

 private:
  void Emit(int count);

  const Picture* _picture = nullptr;
  std::vector<Particle> _particles;
  bool _playing = false;
  bool _playOnStart = false;
  bool _loop = true;
  bool _ambient = false;  // a backdrop effect (layout field "ambient")
  float _duration = 1;
  float _elapsed = 0;
  float _rate = 10;
  float _emitDebt = 0;
  int _burst = 0;
  Vec2 _lifetime{1, 1};
  Vec2 _speed{1, 1};
  Vec2 _angle{0, 360};
  float _gravity = 0;
  Vec2 _size{0.2f, 0.2f};
  Color _color;
  Color _endColor{1, 1, 1, 0};
  Vec2 _shape{0, 0};
  float _spin = 0;
  int _maxParticles = 200;
  int _order = 10;
};

}  // namespace engine
