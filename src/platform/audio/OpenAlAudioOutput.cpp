/*
 * Plays clips through OpenAL, one source per voice. Short clips are decoded whole into a buffer at
 * load; longer ones keep a file path and buffer 0, and an OpenAlStream feeds their source, so
 * Update must run regularly while they play. One-shots are voices listed in _oneShots until they
 * end, and their sources then wait in _spareSources for reuse. The listener's gain is multiplied
 * into each voice's own, and its pause is applied voice by voice, with pausedByListener marking
 * the ones to resume.
 */
#include "platform/audio/OpenAlAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/audio/DecodeClip.h"

namespace platform {

// Owns the device and its context, so a Create that fails halfway cleans up by letting this go.
struct OpenAlAudioOutput::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  // OpenAL needs this order: a context must not be current when it is destroyed, and a device does
  // not close while it still has a context.
  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

namespace {

// alGetError also clears the error it returns. One left over from an earlier call would be blamed
// on `what`, which is why LoadClip clears the state first.
bool NoAlError(const char* what) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR) return true;
  LogWarning(std::string("audio: ") + what + " failed: " + alGetString(error));
  return false;
}

}  // namespace

std::unique_ptr<OpenAlAudioOutput> OpenAlAudioOutput::Create(float streamLongerThanSeconds) {
  auto device = std::make_unique<Device>();
  // A null name asks for the system's default device.
  device->device = alcOpenDevice(nullptr);
  if (!device->device) {
    LogWarning("audio: no sound device could be opened; playing without sound");
    return nullptr;
  }
  device->context = alcCreateContext(device->device, nullptr);
  if (!device->context || alcMakeContextCurrent(device->context) != ALC_TRUE) {
    LogWarning("audio: no OpenAL context could be created on the sound device; playing without sound");
    return nullptr;
  }
  // Linear fading between a voice's reference and maximum distance; with the default (unbounded)
  // maximum, 3D voices keep their gain at any distance.
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  // Drops any error from the setup, so that a later check does not report it as its own.
  alGetError();
  LogInfo(std::string("audio: playing on ") + alcGetString(device->device, ALC_DEVICE_SPECIFIER));
  return std::make_unique<OpenAlAudioOutput>(OpenKey{}, std::move(device), streamLongerThanSeconds);
}

OpenAlAudioOutput::OpenAlAudioOutput(OpenKey, std::unique_ptr<Device> device, float streamLongerThanSeconds)
    : _device(std::move(device)), _streamLongerThanSeconds(streamLongerThanSeconds) {}

// The body runs before the members are destroyed, so _device still has its context for these
// calls. Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
// uses.
OpenAlAudioOutput::~OpenAlAudioOutput() {
  for (auto& [id, voice] : _voices) {
    voice.stream.reset();
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  if (!_spareSources.empty()) alDeleteSources(static_cast<ALsizei>(_spareSources.size()), _spareSources.data());
  for (auto& [id, clip] : _clips) {
    if (clip.buffer != 0) alDeleteBuffers(1, &clip.buffer);
  }
}

ClipId OpenAlAudioOutput::LoadClip(const std::filesystem::path& file) {
  const std::optional<ClipInfo> info = ReadClipInfo(file);
  if (!info) return 0;
  // Only a longer clip is streamed: with a limit of 10 seconds, one of exactly 10 is decoded whole
  // and one of 10.5 stays in its file.
  if (info->Seconds() > _streamLongerThanSeconds) {
    // Long sounds stay in their file and are decoded a chunk at a time while they play.
    const ClipId id = _nextClip++;
    // Buffer 0 is the mark of a streamed clip, which StreamedClip, SetClip and PlayOneShot test
    // for.
    _clips.emplace(id, Clip{0, file, info->Seconds()});
    return id;
  }
  const std::optional<DecodedClip> decoded = DecodeClip(file);
  if (!decoded) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!NoAlError("creating a buffer")) return 0;
  const ALenum format = decoded->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400. OpenAL
  // copies the data, so `decoded` may go afterwards.
  alBufferData(buffer, format, decoded->samples.data(),
               static_cast<ALsizei>(decoded->samples.size() * sizeof(std::int16_t)), decoded->sampleRate);
  if (!NoAlError("filling a buffer")) {
    LogWarning("audio: cannot load clip " + file.string());
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  const ClipId id = _nextClip++;
  _clips.emplace(id, Clip{buffer, {}, decoded->Seconds()});
  return id;
}

float OpenAlAudioOutput::ClipLength(ClipId clip) const {
  const auto it = _clips.find(clip);
  return it == _clips.end() ? 0.0f : it->second.seconds;
}

OpenAlAudioOutput::Voice* OpenAlAudioOutput::Find(VoiceId voice) {
  const auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

const OpenAlAudioOutput::Voice* OpenAlAudioOutput::Find(VoiceId voice) const {
  const auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

// Makes a voice together with its source; a one-shot takes a spare source when there is one. Gives
// 0, which is no voice, when no source can be had.
VoiceId OpenAlAudioOutput::AddVoice(bool oneShot) {
  alGetError();
  ALuint source = 0;
  if (oneShot && !_spareSources.empty()) {
    // A finished one-shot's source: one-shots only ever change its buffer and gain.
    source = _spareSources.back();
    _spareSources.pop_back();
    Voice voice;
    voice.source = source;
    voice.oneShot = true;
    const VoiceId id = _nextVoice++;
    voice.id = id;
    // The spare source still carries the gain of its last one-shot, so it is set anew.
    ApplyGain(_voices.emplace(id, std::move(voice)).first->second);
    return id;
  }
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    // The device has a fixed number of sources; finished one-shots may be holding some.
    if (ReclaimOneShots() == 0) {
      LogWarning("audio: no free sound source");
      return 0;
    }
    alGenSources(1, &source);
    if (!NoAlError("creating a sound source")) return 0;
  }
  Voice voice;
  voice.source = source;
  voice.oneShot = oneShot;
  // Placed relative to the listener at distance zero, a new voice sounds the same wherever the
  // listener is, until SetSpatial gives it a position.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  const VoiceId id = _nextVoice++;
  voice.id = id;
  ApplyGain(_voices.emplace(id, std::move(voice)).first->second);
  return id;
}

VoiceId OpenAlAudioOutput::CreateVoice() { return AddVoice(false); }

void OpenAlAudioOutput::DestroyVoice(VoiceId voice) {
  const auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  // The stream feeds the source, so it ends before the source is deleted. An id left in _streaming
  // does no harm: UpdateStreams drops ids it cannot find.
  it->second.stream.reset();
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  if (it->second.oneShot) _oneShots.erase(std::remove(_oneShots.begin(), _oneShots.end(), voice), _oneShots.end());
  _voices.erase(it);
}

void OpenAlAudioOutput::SetClip(VoiceId voice, ClipId clip) {
  Voice* target = Find(voice);
  if (!target) return;
  const auto it = _clips.find(clip);
  // An unknown clip leaves the voice untouched, even playing; clip 0 goes on and empties it.
  if (clip != 0 && it == _clips.end()) return;
  // A source only takes a new buffer when it is not playing.
  EndStream(*target);
  alSourceStop(target->source);
  target->pausedByListener = false;
  // A streamed clip gets buffer 0 here as well, because OpenAL does not let buffers be queued on a
  // source that has a fixed one.
  const bool streamed = clip != 0 && it->second.buffer == 0;
  alSourcei(target->source, AL_BUFFER, clip == 0 || streamed ? 0 : static_cast<ALint>(it->second.buffer));
  // A streamed voice loops by going back to the start of its file, not by repeating its queue.
  alSourcei(target->source, AL_LOOPING, target->loop && !streamed ? AL_TRUE : AL_FALSE);
  target->clip = clip;
}

void OpenAlAudioOutput::SetLoop(VoiceId voice, bool loop) {
  Voice* target = Find(voice);
  if (!target) return;
  target->loop = loop;
  // For a streamed voice only the flag changes; UpdateStreams hands it to the next Refill.
  const bool streamed = StreamedClip(*target) != nullptr;
  alSourcei(target->source, AL_LOOPING, loop && !streamed ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioOutput::SetGain(VoiceId voice, float gain) {
  Voice* target = Find(voice);
  if (!target) return;
  target->gain = std::max(gain, 0.0f);
  ApplyGain(*target);
}

void OpenAlAudioOutput::SetPitch(VoiceId voice, float pitch) {
  if (const Voice* target = Find(voice)) alSourcef(target->source, AL_PITCH, std::max(pitch, 0.0f));
}

void OpenAlAudioOutput::SetSpatial(VoiceId voice, bool is3D, float x, float y, float z) {
  const Voice* target = Find(voice);
  if (!target) return;
  alSourcei(target->source, AL_SOURCE_RELATIVE, is3D ? AL_FALSE : AL_TRUE);
  if (is3D) {
    alSource3f(target->source, AL_POSITION, x, y, z);
  } else {
    alSource3f(target->source, AL_POSITION, 0, 0, 0);
  }
}

// Sets the range of the linear fade: full gain up to the minimum, silence from the maximum on.
// With 2 and 10, a voice at distance 6 plays at 1 - (6 - 2) / (10 - 2) = 0.5. The maximum is
// raised to the minimum if it is smaller, so the range is never negative.
void OpenAlAudioOutput::SetDistanceRange(VoiceId voice, float minDistance, float maxDistance) {
  const Voice* target = Find(voice);
  if (!target) return;
  const float reference = std::max(minDistance, 0.0f);
  alSourcef(target->source, AL_REFERENCE_DISTANCE, reference);
  alSourcef(target->source, AL_MAX_DISTANCE, std::max(maxDistance, reference));
  alSourcef(target->source, AL_ROLLOFF_FACTOR, 1.0f);
}

// Gives the voice's clip if its sound stays in the file, and null for a buffered or unknown clip.
const OpenAlAudioOutput::Clip* OpenAlAudioOutput::StreamedClip(const Voice& voice) const {
  const auto it = _clips.find(voice.clip);
  return it != _clips.end() && it->second.buffer == 0 ? &it->second : nullptr;
}

// Carries out a start that Start only noted: opens the file unless the voice still has its stream,
// goes back to the beginning and plays. If the file cannot be opened, the voice has no stream and
// counts as stopped, and UpdateStreams takes it off its list.
void OpenAlAudioOutput::BeginStream(Voice& voice) {
  voice.streamPending = false;
  const Clip* clip = StreamedClip(voice);
  if (clip == nullptr) return;
  if (!voice.stream) voice.stream = OpenAlStream::Open(clip->streamFile, voice.source);
  if (!voice.stream) return;
  voice.stream->Rewind(voice.loop);
  alSourcePlay(voice.source);
}

void OpenAlAudioOutput::EndStream(Voice& voice) {
  // A start left pending would make the next Update open the file again after the voice was
  // stopped.
  voice.streamPending = false;
  voice.stream.reset();
}

// Plays, resumes or restarts a voice. alSourcePlay does this by itself for a buffered clip: it
// continues a paused source and begins a playing one again. A stream follows the same rule by
// hand, but its restart is only noted, and the file work waits for UpdateStreams or for a pause
// that needs it.
void OpenAlAudioOutput::Start(Voice& voice) {
  if (voice.clip == 0) return;
  voice.pausedByListener = false;
  if (StreamedClip(voice) != nullptr) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED && voice.stream) {
      alSourcePlay(voice.source);
    } else {
      alSourceStop(voice.source);
      voice.streamPending = true;
    }
    // The id may still be listed from an earlier start; a second entry would have the voice served
    // twice in each Update.
    if (std::find(_streaming.begin(), _streaming.end(), voice.id) == _streaming.end()) _streaming.push_back(voice.id);
  } else {
    alSourcePlay(voice.source);
  }
  // Started while the listener is paused: held at the start until the listener resumes.
  if (_listenerPaused && !voice.ignorePause) PauseForListener(voice);
}

void OpenAlAudioOutput::Play(VoiceId voice) {
  if (Voice* target = Find(voice)) Start(*target);
}

void OpenAlAudioOutput::Stop(VoiceId voice) {
  Voice* target = Find(voice);
  if (!target) return;
  // The voice keeps its clip, so a later Play begins from the start.
  EndStream(*target);
  alSourceStop(target->source);
  target->pausedByListener = false;
}

void OpenAlAudioOutput::Pause(VoiceId voice) {
  Voice* target = Find(voice);
  if (!target) return;
  // A pending stream has nothing in its source to pause yet, so it is begun first and then held at
  // its beginning.
  if (target->streamPending) BeginStream(*target);
  if (IsPlaying(*target)) alSourcePause(target->source);
  // Paused on purpose: resuming the listener must not restart it.
  target->pausedByListener = false;
}

bool OpenAlAudioOutput::IsPlaying(const Voice& voice) const {
  // A noted start counts as playing, so a pause that comes between Play and the next Update is not
  // lost.
  if (voice.streamPending) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Translates the source's state. One that was never started comes out as Stopped, like one that
// has ended, unless its stream still has something to play.
VoiceState OpenAlAudioOutput::GetState(VoiceId voice) const {
  const Voice* target = Find(voice);
  if (!target) return VoiceState::Stopped;
  if (target->streamPending) return VoiceState::Playing;
  ALint state = AL_STOPPED;
  alGetSourcei(target->source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  // A stream whose queue ran dry (a long frame) is still playing: Update starts it again.
  if (target->stream && (!target->stream->AtEnd() || target->stream->Pending() > 0)) return VoiceState::Playing;
  return VoiceState::Stopped;
}

float OpenAlAudioOutput::GetGain(VoiceId voice) const {
  const Voice* target = Find(voice);
  return target ? target->gain : 0.0f;
}

void OpenAlAudioOutput::ApplyGain(const Voice& voice) const {
  // A gain of 0.8 under a listener gain of 0.5 is sent as 0.4, or as 0.8 when the voice ignores
  // the volume. voice.gain itself stays unscaled, and GetGain returns that.
  alSourcef(voice.source, AL_GAIN, voice.gain * (voice.ignoreVolume ? 1.0f : _listenerGain));
}

void OpenAlAudioOutput::SetIgnoreListener(VoiceId voice, bool ignoreVolume, bool ignorePause) {
  Voice* target = Find(voice);
  if (!target) return;
  target->ignoreVolume = ignoreVolume;
  target->ignorePause = ignorePause;
  ApplyGain(*target);
  // Outside a listener pause the new flag needs no action; SetListenerPaused reads it when the
  // next pause comes.
  if (!_listenerPaused) return;
  if (ignorePause) {
    ResumeFromListener(*target);
  } else if (IsPlaying(*target)) {
    PauseForListener(*target);
  }
}

void OpenAlAudioOutput::PlayOneShot(ClipId clip, float gain, bool ignoreListenerVolume) {
  const auto found = _clips.find(clip);
  if (found == _clips.end()) return;
  if (found->second.buffer == 0) {
    LogWarning("audio: a streamed clip cannot be played as a one-shot");
    return;
  }
  // New ids are added at the back and removals keep the order, so the front is the oldest.
  if (static_cast<int>(_oneShots.size()) >= kMaxOneShots) {
    // The oldest one-shot gives its source to the new one.
    const VoiceId oldest = _oneShots.front();
    // Stopped first, because RecycleOneShot takes the buffer away and OpenAL refuses that while a
    // source plays or is paused.
    if (Voice* voice = Find(oldest)) alSourceStop(voice->source);
    RecycleOneShot(oldest);
  }
  const VoiceId id = AddVoice(true);
  Voice* voice = Find(id);
  if (!voice) return;
  voice->gain = std::max(gain, 0.0f);
  voice->ignoreVolume = ignoreListenerVolume;
  ApplyGain(*voice);
  voice->clip = clip;
  // The earliest moment the sound can be over: a clip of 1.5 seconds is not asked about before
  // that time has passed. A listener pause only makes the real end later.
  voice->endsAt = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<float>(found->second.seconds));
  alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(found->second.buffer));
  // Keeps the earliest end of all one-shots: with a check due in 5 seconds, a new sound of 3
  // seconds moves it forward. With no one-shots left the old value is stale and is replaced.
  if (_oneShots.empty() || voice->endsAt < _nextOneShotCheck) _nextOneShotCheck = voice->endsAt;
  _oneShots.push_back(id);
  Start(*voice);
}

void OpenAlAudioOutput::SetListenerGain(float gain) {
  _listenerGain = std::max(gain, 0.0f);
  // The gain is set on each source, since the gain of OpenAL's own listener would also reach the
  // voices that ignore it.
  for (const auto& [id, voice] : _voices) ApplyGain(voice);
}

// A pending stream is begun before it is held; left pending, it would start at the next Update in
// spite of the pause.
void OpenAlAudioOutput::PauseForListener(Voice& voice) {
  if (voice.streamPending) BeginStream(voice);
  alSourcePause(voice.source);
  voice.pausedByListener = true;
}

void OpenAlAudioOutput::ResumeFromListener(Voice& voice) {
  if (!voice.pausedByListener) return;
  voice.pausedByListener = false;
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  // Only a paused source is started: alSourcePlay would send one that already plays back to its
  // beginning.
  if (state == AL_PAUSED) alSourcePlay(voice.source);
}

void OpenAlAudioOutput::SetListenerPaused(bool paused) {
  if (paused == _listenerPaused) return;
  _listenerPaused = paused;
  for (auto& [id, voice] : _voices) {
    if (voice.ignorePause) continue;
    // A voice paused on purpose is not playing, so it gets no mark and stays paused when the
    // listener resumes.
    if (paused && IsPlaying(voice)) {
      PauseForListener(voice);
    } else if (!paused) {
      ResumeFromListener(voice);
    }
  }
}

// Ends a one-shot but keeps its source for the next one. The source must not be playing or paused,
// or its buffer could not be taken away.
void OpenAlAudioOutput::RecycleOneShot(VoiceId id) {
  const auto it = _voices.find(id);
  if (it != _voices.end()) {
    alSourcei(it->second.source, AL_BUFFER, 0);
    _spareSources.push_back(it->second.source);
    _voices.erase(it);
  }
  _oneShots.erase(std::remove(_oneShots.begin(), _oneShots.end(), id), _oneShots.end());
}

// Recycles the one-shots that have stopped, works out the next check and returns how many were
// recycled. The ids are gathered first, because RecycleOneShot erases from the list the loop walks
// through.
int OpenAlAudioOutput::ReclaimOneShots() {
  std::vector<VoiceId> finished;
  for (const VoiceId id : _oneShots) {
    if (GetState(id) == VoiceState::Stopped) finished.push_back(id);
  }
  for (const VoiceId id : finished) RecycleOneShot(id);
  // Starts from the latest possible time and takes the earliest end still listed. A sound that
  // overruns its expected end leaves a time in the past, so each Update asks again until it stops.
  _nextOneShotCheck = TimePoint::max();
  for (const VoiceId id : _oneShots) {
    if (const Voice* voice = Find(id)) _nextOneShotCheck = std::min(_nextOneShotCheck, voice->endsAt);
  }
  return static_cast<int>(finished.size());
}

// Serves each listed stream: begins it if pending, refills its queue and restarts it if it ran
// dry. The index moves on only after a voice has been served. After an erase the next id has moved
// into its place, and a stream that has played out is visited once more and erased then.
void OpenAlAudioOutput::UpdateStreams() {
  for (std::size_t i = 0; i < _streaming.size();) {
    Voice* voice = Find(_streaming[i]);
    if (voice != nullptr && voice->streamPending) BeginStream(*voice);
    if (voice == nullptr || !voice->stream) {
      _streaming.erase(_streaming.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!voice->stream->Refill(voice->loop)) {
      voice->stream.reset();  // played out
      continue;
    }
    // A paused source is refilled too but not started; only a stopped one is.
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) alSourcePlay(voice->source);  // the queue ran dry during a long frame
    ++i;
  }
}

void OpenAlAudioOutput::Update() {
  // Streams are served even while the listener is paused, since voices that ignore the pause play
  // on.
  if (!_streaming.empty()) UpdateStreams();
  // Paused one-shots are not finished; the others are only asked about once they should be.
  if (_oneShots.empty() || _listenerPaused || std::chrono::steady_clock::now() < _nextOneShotCheck) return;
  ReclaimOneShots();
}

unsigned OpenAlAudioOutput::SourceOf(VoiceId voice) const {
  const Voice* target = Find(voice);
  return target ? target->source : 0;
}

int OpenAlAudioOutput::OneShotCount() const { return static_cast<int>(_oneShots.size()); }

bool OpenAlAudioOutput::IsStreamed(ClipId clip) const {
  const auto it = _clips.find(clip);
  return it != _clips.end() && it->second.buffer == 0;
}

}  // namespace platform
