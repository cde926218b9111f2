#pragma once
#include <filesystem>

namespace platform {

using ClipId = int;    // 0 = no clip
using VoiceId = int;   // 0 = no voice

enum class VoiceState { Stopped, Playing, Paused };

// Sound output: decoded clips and voices (sources) that play them. Game code reaches it through
// the engine's audio components; a second backend (another phone's audio) implements the same.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Decodes a WAV or OGG file. Returns 0 and logs when it is missing or not decodable.
  virtual ClipId LoadClip(const std::filesystem::path& file) = 0;
  virtual float ClipLength(ClipId clip) const = 0;

  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void SetClip(VoiceId voice, ClipId clip) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  // 2D voices play at the listener; 3D voices are placed in the world.
  virtual void SetSpatial(VoiceId voice, bool is3D, float x, float y, float z) = 0;
  // A 3D voice is at full gain up to minDistance from the listener and fades linearly to silence
  // at maxDistance. Without a range a 3D voice does not fade with distance.
  virtual void SetDistanceRange(VoiceId voice, float minDistance, float maxDistance) {}
  virtual void Play(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual VoiceState GetState(VoiceId voice) const = 0;
  virtual float GetGain(VoiceId voice) const = 0;
  // A voice that ignores the listener keeps its own gain when the listener gain changes (music
  // stays audible when effects are muted through the listener) and/or keeps playing when the
  // listener is paused. The listener gain is therefore applied per voice, not on the device.
  virtual void SetIgnoreListener(VoiceId voice, bool ignoreVolume, bool ignorePause) = 0;

  // Plays a clip once on a voice of its own that is reclaimed when it ends.
  virtual void PlayOneShot(ClipId clip, float gain, bool ignoreListenerVolume) = 0;

  virtual void SetListenerGain(float gain) = 0;
  virtual float GetListenerGain() const = 0;
  // Pausing the listener pauses every playing voice; resuming restarts exactly those.
  virtual void SetListenerPaused(bool paused) = 0;
  virtual bool IsListenerPaused() const = 0;

  // Called once per frame: reclaims finished one-shot voices.
  virtual void Update() = 0;
};

}  // namespace platform
