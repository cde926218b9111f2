#pragma once
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/audio/OpenAlStream.h"

namespace platform {

// Sound through OpenAL Soft: each short clip is one buffer of 16-bit samples, each voice one
// source. Clips longer than the streaming length (music) are not decoded whole: a voice playing
// one streams it from its file through a few small buffers, topped up by Update, and starts
// decoding in the Update after Play (so a frame is not held up by it). One-shots share a small
// pool of sources: at most kMaxOneShots play at once (the oldest gives way to a new one), and
// finished ones are only looked at once their clip should have ended.
// The listener gain is folded into each source's gain (so voices can ignore it), and the listener
// pause pauses sources one by one, remembering which ones it paused. Play resumes a paused voice
// and restarts any other. Only one instance should exist at a time: it makes its context the
// current one.
class OpenAlAudioOutput final : public AudioOutput {
 public:
  static constexpr int kMaxOneShots = 16;
  static constexpr float kStreamLongerThanSeconds = 8.0f;

  // Opens the default device; null (and logged) when there is none. Clips longer than
  // `streamLongerThanSeconds` are streamed.
  static std::unique_ptr<OpenAlAudioOutput> Create(float streamLongerThanSeconds = kStreamLongerThanSeconds);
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
  // Whether the clip is played from its file rather than held decoded.
  bool IsStreamed(ClipId clip) const;

 private:
  struct Device;
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  OpenAlAudioOutput(OpenKey, std::unique_ptr<Device> device, float streamLongerThanSeconds);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Clip {
    unsigned buffer = 0;              // 0 for a streamed clip
    std::filesystem::path streamFile; // set for a streamed clip
    float seconds = 0;
  };
  struct Voice {
    VoiceId id = 0;
    unsigned source = 0;
    ClipId clip = 0;
    float gain = 1;
    bool loop = false;
    bool ignoreVolume = false;
    bool ignorePause = false;
    bool oneShot = false;
    bool pausedByListener = false;
    bool streamPending = false;  // Play was asked; the stream starts in the next Update
    std::unique_ptr<OpenAlStream> stream;
    TimePoint endsAt{};          // one-shots: when the clip should have played out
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
  void RecycleOneShot(VoiceId id);
  const Clip* StreamedClip(const Voice& voice) const;
  void BeginStream(Voice& voice);
  void EndStream(Voice& voice);
  void UpdateStreams();

  std::unique_ptr<Device> _device;
  std::unordered_map<ClipId, Clip> _clips;
  std::unordered_map<VoiceId, Voice> _voices;
  std::deque<VoiceId> _oneShots;        // oldest first
  std::vector<unsigned> _spareSources;  // sources of finished one-shots, kept for the next ones
  std::vector<VoiceId> _streaming;      // voices with a stream started or pending
  TimePoint _nextOneShotCheck{};
  float _streamLongerThanSeconds;
  ClipId _nextClip = 1;
  VoiceId _nextVoice = 1;
  float _listenerGain = 1;
  bool _listenerPaused = false;
};

}  // namespace platform
