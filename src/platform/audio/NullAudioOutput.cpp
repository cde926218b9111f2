/*
 * Does the bookkeeping of an audio device without having one: clip lengths by id, and settings and
 * a state for each voice. Calls change a state at once, and no time passes. The listener's pause
 * is laid over the voices' own states: pausedByListener marks the voices it stopped, so that
 * resuming starts those and leaves voices paused on purpose alone. Ids count up from 1, so 0 can
 * stand for no clip.
 */
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>

#include "platform/audio/DecodeClip.h"

namespace platform {

ClipId NullAudioOutput::LoadClip(const std::filesystem::path& file) {
  // Nothing is played, so the header's length is all that is needed.
  const std::optional<ClipInfo> info = ReadClipInfo(file);
  // A failed load gives 0 and uses up no id.
  if (!info) return 0;
  const ClipId id = _nextClip++;
  _clipSeconds.emplace(id, info->Seconds());
  return id;
}

float NullAudioOutput::ClipLength(ClipId clip) const {
  const auto it = _clipSeconds.find(clip);
  return it == _clipSeconds.end() ? 0.0f : it->second;
}

NullAudioOutput::Voice* NullAudioOutput::Find(VoiceId voice) {
  const auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

const NullAudioOutput::Voice* NullAudioOutput::Find(VoiceId voice) const {
  const auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

VoiceId NullAudioOutput::CreateVoice() {
  const VoiceId id = _nextVoice++;
  _voices.emplace(id, Voice{});
  return id;
}

void NullAudioOutput::DestroyVoice(VoiceId voice) { _voices.erase(voice); }

void NullAudioOutput::SetClip(VoiceId voice, ClipId clip) {
  Voice* target = Find(voice);
  // Clip 0 takes the clip away, while an unknown clip changes nothing, so the voice goes on with
  // its old one.
  if (!target || (clip != 0 && _clipSeconds.find(clip) == _clipSeconds.end())) return;
  target->clip = clip;
  target->state = VoiceState::Stopped;
  target->pausedByListener = false;
}

void NullAudioOutput::SetLoop(VoiceId voice, bool loop) {
  if (Voice* target = Find(voice)) target->loop = loop;
}

void NullAudioOutput::SetGain(VoiceId voice, float gain) {
  if (Voice* target = Find(voice)) target->gain = std::max(gain, 0.0f);
}

void NullAudioOutput::SetPitch(VoiceId voice, float pitch) {
  if (Voice* target = Find(voice)) target->pitch = std::max(pitch, 0.0f);
}

void NullAudioOutput::SetSpatial(VoiceId voice, bool is3D, float, float, float) {
  if (Voice* target = Find(voice)) target->is3D = is3D;
}

void NullAudioOutput::Play(VoiceId voice) {
  Voice* target = Find(voice);
  if (!target || target->clip == 0) return;
  // A voice started during the listener's pause begins as Paused with the mark set, so that the
  // resume starts it.
  const bool held = _listenerPaused && !target->ignorePause;
  target->state = held ? VoiceState::Paused : VoiceState::Playing;
  target->pausedByListener = held;
}

void NullAudioOutput::Stop(VoiceId voice) {
  Voice* target = Find(voice);
  if (!target) return;
  target->state = VoiceState::Stopped;
  // Without this, the listener's resume would set a stopped voice playing again.
  target->pausedByListener = false;
}

void NullAudioOutput::Pause(VoiceId voice) {
  Voice* target = Find(voice);
  if (!target) return;
  if (target->state == VoiceState::Playing) target->state = VoiceState::Paused;
  // A voice held by the listener is Paused already; clearing the mark turns that into a pause of
  // its own, which outlasts the listener's.
  target->pausedByListener = false;
}

VoiceState NullAudioOutput::GetState(VoiceId voice) const {
  const Voice* target = Find(voice);
  return target ? target->state : VoiceState::Stopped;
}

float NullAudioOutput::GetGain(VoiceId voice) const {
  const Voice* target = Find(voice);
  return target ? target->gain : 0.0f;
}

float NullAudioOutput::EffectiveGain(VoiceId voice) const {
  const Voice* target = Find(voice);
  if (!target) return 0.0f;
  // A gain of 0.5 under a listener gain of 0.4 gives 0.2, or 0.5 when the voice ignores the
  // volume.
  return target->gain * (target->ignoreVolume ? 1.0f : _listenerGain);
}

bool NullAudioOutput::IsLooping(VoiceId voice) const {
  const Voice* target = Find(voice);
  return target && target->loop;
}

void NullAudioOutput::SetIgnoreListener(VoiceId voice, bool ignoreVolume, bool ignorePause) {
  Voice* target = Find(voice);
  if (!target) return;
  target->ignoreVolume = ignoreVolume;
  target->ignorePause = ignorePause;
  // The new flags alter the state only during a listener pause: a held voice that now ignores it
  // plays on, and a playing one that no longer does is held.
  if (!_listenerPaused) return;
  if (ignorePause && target->pausedByListener) {
    target->state = VoiceState::Playing;
    target->pausedByListener = false;
  } else if (!ignorePause && target->state == VoiceState::Playing) {
    target->state = VoiceState::Paused;
    target->pausedByListener = true;
  }
}

void NullAudioOutput::SetListenerGain(float gain) { _listenerGain = std::max(gain, 0.0f); }

void NullAudioOutput::SetListenerPaused(bool paused) {
  if (paused == _listenerPaused) return;
  _listenerPaused = paused;
  for (auto& [id, voice] : _voices) {
    if (voice.ignorePause) continue;
    // Only playing voices are marked; one that was paused or stopped before stays as it is when
    // the listener resumes.
    if (paused && voice.state == VoiceState::Playing) {
      voice.state = VoiceState::Paused;
      voice.pausedByListener = true;
    } else if (!paused && voice.pausedByListener) {
      voice.state = VoiceState::Playing;
      voice.pausedByListener = false;
    }
  }
}

}  // namespace platform
