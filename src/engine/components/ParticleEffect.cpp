/*
 * Moves and ages particles each frame and spawns new ones from random ranges. Play restarts the
 * clock and emits the burst; OnUpdate then turns the rate into whole particles, and both go
 * through Emit, which enforces the particle cap. Stop ends emission only, so particles already
 * born live on until their lifetime ends or Clear drops them.
 */
#include "engine/components/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/JsonFields.h"

namespace engine {

void ParticleEffect::OnCreated() {}

void ParticleEffect::OnStarted() {
  if (_playOnStart) Play();
}

void ParticleEffect::Play() {
  // Live particles are kept, so playing again adds a burst to those still in flight, as far as the
  // cap allows.
  _playing = true;
  _elapsed = 0;
  _emitDebt = 0;
  Emit(_burst);
}

void ParticleEffect::Stop() { _playing = false; }

void ParticleEffect::Clear() { _particles.clear(); }

void ParticleEffect::Emit(int count) {
  platform::RandomSource& random = Engine::Get().Random();
  constexpr float kDegrees = 3.14159265f / 180.0f;
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
    Particle p;
    p.position = {random.Range(-_shape.x * 0.5f, _shape.x * 0.5f), random.Range(-_shape.y * 0.5f, _shape.y * 0.5f)};
    // Degrees from the +x axis towards +y: 0 sends a particle right, 90 against the pull of a
    // positive gravity.
    const float angle = random.Range(_angle.x, _angle.y) * kDegrees;
    const float speed = random.Range(_speed.x, _speed.y);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = std::max(0.01f, random.Range(_lifetime.x, _lifetime.y));
    p.rotation = random.Range(0.0f, 360.0f);
    _particles.push_back(p);
  }
}

void ParticleEffect::OnUpdate(float deltaTime) {
  for (Particle& p : _particles) {
    p.age += deltaTime;
    p.velocity.y -= _gravity * deltaTime;
    p.position = p.position + p.velocity * deltaTime;
    p.rotation += _spin * deltaTime;
  }
  // Done before emission, so the places of dead particles are free again under the cap in the same
  // frame.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!_playing) return;
  _elapsed += deltaTime;
  if (!_loop && _elapsed >= _duration) {
    _playing = false;
    return;
  }
  // The fraction carries over: at a rate of 10 and steps of 0.0625 s the debt is 0.625, then 1.25,
  // which emits one particle and keeps 0.25.
  _emitDebt += _rate * deltaTime;
  const int count = static_cast<int>(_emitDebt);
  _emitDebt -= static_cast<float>(count);
  Emit(count);
}

Color ParticleEffect::ColorAt(float f) const {
  return {Lerp(_color.r, _endColor.r, f), Lerp(_color.g, _endColor.g, f), Lerp(_color.b, _endColor.b, f),
          Lerp(_color.a, _endColor.a, f)};
}

// The pair holds the size at birth and at the end of life, not a random range as for speed or
// lifetime.
float ParticleEffect::SizeAt(float f) const { return Lerp(_size.x, _size.y, f); }

void ParticleEffect::Configure(const nlohmann::json& fields) {
  if (const std::string picture = json::String(fields, "picture", ""); !picture.empty()) {
    _picture = Engine::Get().GetResources().LoadPicture(picture);
  }
  _playOnStart = json::Bool(fields, "playOnStart", _playOnStart);
  _loop = json::Bool(fields, "loop", _loop);
  _ambient = json::Bool(fields, "ambient", _ambient);
  _duration = json::Float(fields, "duration", _duration);
  _rate = json::Float(fields, "rate", _rate);
  _burst = json::Int(fields, "burst", _burst);
  _lifetime = json::Vec2Field(fields, "lifetime", _lifetime);
  _speed = json::Vec2Field(fields, "speed", _speed);
  _angle = json::Vec2Field(fields, "angle", _angle);
  _gravity = json::Float(fields, "gravity", _gravity);
  _size = json::Vec2Field(fields, "size", _size);
  _color = json::ColorField(fields, "color", _color);
  _endColor = json::ColorField(fields, "endColor", _endColor);
  _shape = json::Vec2Field(fields, "shape", _shape);
  _spin = json::Float(fields, "spin", _spin);
  _maxParticles = json::Int(fields, "maxParticles", _maxParticles);
  _order = json::Int(fields, "order", _order);
}

}  // namespace engine
