#pragma once
#include <unordered_map>

#include "platform/AudioOutput.h"

namespace platform {

// Audio output for machines without sound: clips are decoded (so lengths and load failures are
// the same as with a device) and voices keep their settings and states, but nothing is heard and
// nothing ends by itself: a playing voice plays until stopped. One-shots are not kept at all.
class NullAudioOutput final : public AudioOutput {
 public:
  ClipId LoadClip(const std::filesystem::path& file) override;
  float ClipLength(ClipId clip) const override;

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, ClipId clip) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetSpatial(VoiceId voice, bool is3D, float x, float y, float z) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  VoiceState GetState(VoiceId voice) const override;
  float GetGain(VoiceId voice) const override;
  void SetIgnoreListener(VoiceId voice, bool ignoreVolume, bool ignorePause) override;

  void PlayOneShot(ClipId clip, float gain, bool ignoreListenerVolume) override {}

  void SetListenerGain(float gain) override;
  float GetListenerGain() const override { return _listenerGain; }
  void SetListenerPaused(bool paused) override;
  bool IsListenerPaused() const override { return _listenerPaused; }

  void Update() override {}

  // What a voice would play with, for tests: its gain with the listener's applied, or 0.
  float EffectiveGain(VoiceId voice) const;
  bool IsLooping(VoiceId voice) const;

 private:
  struct Voice {
    ClipId clip = 0;
    VoiceState state = VoiceState::Stopped;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool is3D = false;
    bool ignoreVolume = false;
    bool ignorePause = false;
    bool pausedByListener = false;
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::unordered_map<ClipId, float> _clipSeconds;
  std::unordered_map<VoiceId, Voice> _voices;
  ClipId _nextClip = 1;
  VoiceId _nextVoice = 1;
  float _listenerGain = 1;
  bool _listenerPaused = false;
};

}  // namespace platform
