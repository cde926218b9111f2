/*
 * Keeps a sound player's settings in fields and mirrors them to one voice of the audio output.
 * OnCreated makes the voice and sends it the stored settings; after that each setter stores its
 * value first and forwards it only if an output and a voice exist. Settings changed earlier are
 * therefore not lost, and OnDestroyed or the destructor gives the voice back.
 */
#include "engine/components/AudioSource.h"

#include "engine/Engine.h"
#include "engine/JsonFields.h"

namespace engine {

// Copies settings but not the voice or the paused state: each player destroys its own voice, so a
// shared id would be released twice. The copy has voice 0 until its own OnCreated.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      _clip(other._clip),
      _clipPath(other._clipPath),
      _loop(other._loop),
      _volume(other._volume),
      _pitch(other._pitch),
      _mute(other._mute),
      _ignoreListenerVolume(other._ignoreListenerVolume),
      _ignoreListenerPause(other._ignoreListenerPause),
      _spatialBlend(other._spatialBlend),
      _minDistance(other._minDistance),
      _maxDistance(other._maxDistance),
      _playOnStart(other._playOnStart) {}

AudioSource::~AudioSource() {
  // Covers a player destroyed without OnDestroyed, which zeroes the id after releasing the voice.
  if (_voice != 0 && Engine::HasCurrent()) {
    if (auto* out = Output()) out->DestroyVoice(_voice);
  }
}

platform::AudioOutput* AudioSource::Output() const { return Engine::HasCurrent() ? Engine::Get().Audio() : nullptr; }

void AudioSource::OnCreated() {
  platform::AudioOutput* out = Output();
  if (out == nullptr) return;
  _voice = out->CreateVoice();
  // The path is loaded only when no clip id is set, so a clip given through SetClip or copied from
  // another player wins.
  if (_clip == 0 && !_clipPath.empty()) _clip = Engine::Get().GetResources().LoadClip(_clipPath);
  out->SetClip(_voice, _clip);
  out->SetLoop(_voice, _loop);
  out->SetPitch(_voice, _pitch);
  out->SetIgnoreListener(_voice, _ignoreListenerVolume, _ignoreListenerPause);
  ApplyGain();
  ApplySpatial();
}

void AudioSource::OnStarted() {
  if (_playOnStart) Play();
}

void AudioSource::OnUpdate(float) {
  // The object may have moved since the last frame, so its position is sent again.
  if (_spatialBlend > 0) ApplySpatial();
}

void AudioSource::OnDestroyed() {
  if (auto* out = Output(); out != nullptr && _voice != 0) {
    out->DestroyVoice(_voice);
    _voice = 0;
  }
}

void AudioSource::ApplyGain() {
  // Muting sends gain 0 and leaves _volume untouched, so unmuting restores the earlier level.
  if (auto* out = Output(); out != nullptr && _voice != 0) out->SetGain(_voice, _mute ? 0.0f : _volume);
}

void AudioSource::ApplySpatial() {
  auto* out = Output();
  if (out == nullptr || _voice == 0) return;
  const Vec3 p = Owner().WorldPosition();
  // The blend acts as a switch, not a mix: 0.5 still plays as 2D, 0.6 as 3D.
  const bool is3D = _spatialBlend > 0.5f;
  out->SetSpatial(_voice, is3D, p.x, p.y, p.z);
  if (is3D) out->SetDistanceRange(_voice, _minDistance, _maxDistance);
}

void AudioSource::SetMinDistance(float distance) {
  _minDistance = distance;
  ApplySpatial();
}

void AudioSource::SetMaxDistance(float distance) {
  _maxDistance = distance;
  ApplySpatial();
}

void AudioSource::SetClip(platform::ClipId clip) {
  _clip = clip;
  if (auto* out = Output(); out != nullptr && _voice != 0) out->SetClip(_voice, clip);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (auto* out = Output(); out != nullptr && _voice != 0) out->SetLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
  _pitch = pitch;
  if (auto* out = Output(); out != nullptr && _voice != 0) out->SetPitch(_voice, pitch);
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyGain();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
  _ignoreListenerVolume = ignore;
  // The output takes both listener flags in one call, so the unchanged one is sent along.
  if (auto* out = Output(); out != nullptr && _voice != 0) out->SetIgnoreListener(_voice, ignore, _ignoreListenerPause);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  _ignoreListenerPause = ignore;
  if (auto* out = Output(); out != nullptr && _voice != 0) out->SetIgnoreListener(_voice, _ignoreListenerVolume, ignore);
}

void AudioSource::SetSpatialBlend(float blend) {
  _spatialBlend = blend;
  ApplySpatial();
}

void AudioSource::Play() {
  _paused = false;
  if (auto* out = Output(); out != nullptr && _voice != 0) {
    // UnPause resumes through the same output call, so the voice is stopped first to begin anew.
    out->Stop(_voice);
    out->Play(_voice);
  }
}

void AudioSource::Stop() {
  _paused = false;
  if (auto* out = Output(); out != nullptr && _voice != 0) out->Stop(_voice);
}

void AudioSource::Pause() {
  // Only a playing voice can become paused, which keeps UnPause from starting one that was idle or
  // stopped.
  if (auto* out = Output(); out != nullptr && _voice != 0 && IsPlaying()) {
    out->Pause(_voice);
    _paused = true;
  }
}

void AudioSource::UnPause() {
  if (auto* out = Output(); out != nullptr && _voice != 0 && _paused) {
    out->Play(_voice);
    _paused = false;
  }
}

bool AudioSource::IsPlaying() const {
  auto* out = Output();
  return out != nullptr && _voice != 0 && out->GetState(_voice) == platform::VoiceState::Playing;
}

void AudioSource::PlayOneShot(platform::ClipId clip, float volume) {
  // Needs no voice of its own, and neither _volume nor _mute affects the given volume.
  if (auto* out = Output(); out != nullptr && clip != 0) out->PlayOneShot(clip, volume, _ignoreListenerVolume);
}

// Stores values without touching the voice, so it has to run before OnCreated and OnStarted, which
// use them.
void AudioSource::Configure(const nlohmann::json& fields) {
  _clipPath = json::String(fields, "clip", _clipPath);
  _loop = json::Bool(fields, "loop", _loop);
  _volume = json::Float(fields, "volume", _volume);
  _playOnStart = json::Bool(fields, "playOnStart", _playOnStart);
}

}  // namespace engine
