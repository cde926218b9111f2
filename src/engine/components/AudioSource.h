#pragma once
#include <string>

#include "engine/Component.h"
#include "platform/AudioOutput.h"

namespace engine {

// A sound player on a scene object: one voice of the audio output with its clip, loop, volume,
// pitch, mute and 2D/3D settings. Without audio output it keeps its settings and plays nothing.
class AudioSource final : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  platform::ClipId Clip() const { return _clip; }
  void SetClip(platform::ClipId clip);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool Mute() const { return _mute; }
  void SetMute(bool mute);
  bool IgnoreListenerVolume() const { return _ignoreListenerVolume; }
  void SetIgnoreListenerVolume(bool ignore);
  bool IgnoreListenerPause() const { return _ignoreListenerPause; }
  void SetIgnoreListenerPause(bool ignore);
  float SpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float blend);
  float MinDistance() const { return _minDistance; }
  void SetMinDistance(float distance);
  float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float distance);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  void PlayOneShot(platform::ClipId clip, float volume);
  // The output's voice behind this player (0 without audio output), for diagnostics and tests.
  platform::VoiceId Voice() const { return _voice; }

  void OnCreated() override;
  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  platform::AudioOutput* Output() const;
  void ApplyGain();
  void ApplySpatial();

  platform::VoiceId _voice = 0;
  platform::ClipId _clip = 0;
  std::string _clipPath;
  bool _loop = false;
  float _volume = 1;
  float _pitch = 1;
  bool _mute = false;
  bool _ignoreListenerVolume = false;
  bool _ignoreListenerPause = false;
  float _spatialBlend = 0;
  float _minDistance = 1;
  float _maxDistance = 500;
  bool _playOnStart = false;
  bool _paused = false;
};

}  // namespace engine
