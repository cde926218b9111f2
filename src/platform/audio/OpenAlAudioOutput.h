#pragma once
#include <memory>
#include <unordered_map>

#include "platform/AudioOutput.h"

namespace platform {

// Sound through OpenAL Soft: each clip is one buffer of 16-bit samples, each voice one source.
// The listener gain is folded into each source's gain (so voices can ignore it), and the listener
// pause pauses sources one by one, remembering which ones it paused. Play resumes a paused voice
// and restarts any other. Only one instance should exist at a time: it makes its context the
// current one.
class OpenAlAudioOutput final : public AudioOutput {
 public:
  // Opens the default device; null (and logged) when there is none.
  static std::unique_ptr<OpenAlAudioOutput> Create();
  ~OpenAlAudioOutput() override;
  OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
  OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;

  ClipId LoadClip(const std::filesystem::path& file) override;
  float ClipLength(ClipId clip) const override;

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, ClipId clip) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetSpatial(VoiceId voice, bool is3D, float x, float y, float z) override;
  void SetDistanceRange(VoiceId voice, float minDistance, float maxDistance) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  VoiceState GetState(VoiceId voice) const override;
  float GetGain(VoiceId voice) const override;
  void SetIgnoreListener(VoiceId voice, bool ignoreVolume, bool ignorePause) override;

  void PlayOneShot(ClipId clip, float gain, bool ignoreListenerVolume) override;

  void SetListenerGain(float gain) override;
  float GetListenerGain() const override { return _listenerGain; }
  void SetListenerPaused(bool paused) override;
  bool IsListenerPaused() const override { return _listenerPaused; }

  void Update() override;

  // The OpenAL source behind a voice (0 when there is none), for diagnostics and tests.
  unsigned SourceOf(VoiceId voice) const;
  // One-shot voices not yet reclaimed.
  int OneShotCount() const;

 private:
  struct Device;
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  OpenAlAudioOutput(OpenKey, std::unique_ptr<Device> device);

 private:
  struct Clip {
    unsigned buffer = 0;
    float seconds = 0;
  };
  struct Voice {
    unsigned source = 0;
    ClipId clip = 0;
    float gain = 1;
    bool ignoreVolume = false;
    bool ignorePause = false;
    bool oneShot = false;
    bool pausedByListener = false;
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  VoiceId AddVoice(bool oneShot);
  void ApplyGain(const Voice& voice) const;
  void Start(Voice& voice);
  void PauseForListener(Voice& voice);
  void ResumeFromListener(Voice& voice);
  bool IsPlaying(const Voice& voice) const;
  int ReclaimOneShots();

  std::unique_ptr<Device> _device;
  std::unordered_map<ClipId, Clip> _clips;
  std::unordered_map<VoiceId, Voice> _voices;
  ClipId _nextClip = 1;
  VoiceId _nextVoice = 1;
  float _listenerGain = 1;
  bool _listenerPaused = false;
};

}  // namespace platform
