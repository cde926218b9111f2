/*
 * Keeps sound players as scene objects and reaches them through three routes: a list searched by
 * index for music, a map searched by key, and one general player for one-shots. GetSharedInstance
 * builds the manager when none is alive, and OnCreated publishes it and finds the general player
 * that the one-shots need. The list and the map are static and hold handles, so a player destroyed
 * elsewhere reads as null and loops skip it. Keyed operations pass through PlayableSource, which
 * logs and yields null when there is nothing to act on. Mute switches live in the preferences and
 * are read back from there.
 */
#include "services/AudioManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/components/AudioSource.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

// One-shots play at the listener: their distance range is wide enough never to fade.
constexpr float kFlatDistance = 100000;
// Minimum distance of the keyed players attached to a parent object; their maximum comes from the
// caller as fadeOutDistance.
constexpr float kAttachedMinDistance = 5;

// Turns a resource path into a short object name: "a/b/c" gives "c", a path without a slash is
// returned whole, and one ending in a slash gives an empty name.
std::string LastSegment(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AudioManager* AudioManager::_audioManager = nullptr;
std::vector<engine::Handle<engine::AudioSource>> AudioManager::_bgmAudioSourceList;
std::map<std::string, engine::Handle<engine::AudioSource>, std::less<>> AudioManager::_audioSourceDictionary;

AudioManager& AudioManager::GetSharedInstance() {
  if (_audioManager == nullptr) {
    // The containers are static and outlive any one manager, so entries left by an earlier one are
    // dropped before a new one starts registering; music indices therefore begin at 0 again.
    _bgmAudioSourceList.clear();
    _audioSourceDictionary.clear();
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneObject& object = engine.CreateObject("AudioManager");
    engine.DontDestroyOnLoad(object);
    // OnCreated has to run inside this call: it sets _audioManager, which is dereferenced right
    // below.
    object.AddComponent<AudioManager>();
  }
  return *_audioManager;
}

void AudioManager::OnCreated() {
  _audioManager = this;
  _generalPlayer = Owner().GetComponent<engine::AudioSource>();
  // A source already on the object is reused, so the general player is added only where none
  // exists. One-shots dereference this pointer without a check.
  if (_generalPlayer == nullptr) _generalPlayer = &Owner().AddComponent<engine::AudioSource>();
}

// Reads the stored effects switch and applies it to the listener, which would otherwise not know
// of it. The music switch needs no such step, since it is read each time a music player is
// started.
void AudioManager::OnStarted() { SetSfxMute(IsSfxMute()); }

void AudioManager::OnDestroyed() {
  // A manager that is no longer the published one leaves the shared pointer and containers alone,
  // because they belong to its successor.
  if (_audioManager != this) return;
  _audioManager = nullptr;
  _bgmAudioSourceList.clear();
  _audioSourceDictionary.clear();
}

platform::ClipId AudioManager::LoadClip(const std::string& path) {
  return engine::Engine::Get().GetResources().LoadClip(path);
}

// Each player gets a scene object of its own under the parent, so it can be positioned, named and
// destroyed without affecting other players.
engine::AudioSource& AudioManager::MakePlayer(const std::string& name, engine::SceneObject& parent) {
  engine::SceneObject& object = engine::Engine::Get().CreateObject(name, &parent);
  return object.AddComponent<engine::AudioSource>();
}

void AudioManager::RegisterPlayer(const std::string& key, engine::AudioSource& player) {
  // Callers have checked that no live player holds the key; one whose player went with its
  // scene is registered anew.
  _audioSourceDictionary.insert_or_assign(key, engine::MakeHandle(&player));
}

// --- music ---------------------------------------------------------------------------------

engine::AudioSource* AudioManager::AddBgmAudioClip(const std::string& audioClipName, bool isLoop) {
  // The position in the list becomes the index used by PlayBGM, so the order of these calls
  // matters. Adding the same clip twice makes two players with two indices.
  engine::AudioSource& player = MakePlayer(LastSegment(audioClipName), Owner());
  player.SetClip(LoadClip(audioClipName));
  player.SetLoop(isLoop);
  // These two flags keep music going when SetSfxMute turns the listener down or SetPauseListener
  // pauses it.
  player.SetIgnoreListenerVolume(true);
  player.SetIgnoreListenerPause(true);
  _bgmAudioSourceList.push_back(engine::MakeHandle(&player));
  return &player;
}

// Null means either an index outside the list or a player that has since been destroyed. A
// destroyed player keeps its slot, so the indices after it do not shift.
engine::AudioSource* AudioManager::GetBgmAudioSource(int index) const {
  if (index < 0 || index >= static_cast<int>(_bgmAudioSourceList.size())) return nullptr;
  return _bgmAudioSourceList[static_cast<std::size_t>(index)].Get();
}

void AudioManager::PlayBGM(int index, float pitch) {
  engine::AudioSource* target = GetBgmAudioSource(index);
  if (target == nullptr) {
    platform::LogError("AudioManager: no music " + std::to_string(index) + " is registered (" +
                       std::to_string(_bgmAudioSourceList.size()) + " are)");
    return;
  }
  // Asking for music that is already playing neither restarts it nor applies the new pitch.
  if (target->IsPlaying()) return;
  // Everything else is stopped before the start, so two tracks begun through PlayBGM do not
  // overlap.
  for (const auto& player : _bgmAudioSourceList) {
    if (player) player->Stop();
  }
  // Volume and mute are not set when a track is registered, so they are brought up to date here at
  // each start.
  target->SetPitch(pitch);
  target->SetVolume(_bgmVolume);
  target->SetMute(IsBgmMute());
  if (target->Clip() == 0) platform::LogWarning("bgm : " + std::to_string(index) + "\tAudioClip is null");
  target->Play();
}

// Starts the fade routine and returns the player at once. Other tracks are left running, unlike in
// PlayBGM, so a caller that wants a single track calls StopBGM first.
engine::AudioSource* AudioManager::PlayBgmWithFadeIn(int index, float duration) {
  engine::AudioSource* target = GetBgmAudioSource(index);
  if (target == nullptr) {
    platform::LogError("AudioManager: no music " + std::to_string(index) + " to fade in");
    return nullptr;
  }
  StartRoutine(FadeInBgm(BgmFadeInfo{index, duration}));
  return target;
}

engine::Routine AudioManager::FadeInBgm(BgmFadeInfo info) {
  // The routine spans many frames in which the player may be destroyed, so it keeps a handle and
  // tests it again after each wait.
  const engine::Handle<engine::AudioSource> player = engine::MakeHandle(GetBgmAudioSource(info._bgmIndex));
  if (!player) co_return;
  float currTime = 0;
  player->SetVolume(0);
  player->Play();
  player->SetMute(IsBgmMute());
  // A duration of 0 or less skips the loop, which also keeps the division below from meeting a
  // zero, and the track goes straight to full volume.
  while (currTime < info._duration) {
    if (!player) co_return;
    // With a duration of 2, 0.5 seconds elapsed and a music volume of 0.8, the player is set to
    // 0.8 * 0.25 = 0.2. The volume is read anew each frame, so a change through SetBgmVolume
    // during the fade moves its target.
    player->SetVolume(_bgmVolume * std::clamp(currTime / info._duration, 0.0f, 1.0f));
    currTime += engine::Engine::Get().GetTime().DeltaTime();
    co_await engine::NextFrame{};
  }
  // The last step in the loop is still below the full ratio, so the exact volume is set here.
  if (player) player->SetVolume(_bgmVolume);
}

void AudioManager::SetBgmVolume(float volume) {
  // Remembered as well as applied, because PlayBGM and the fade take the volume from this field
  // when they start a track later.
  _bgmVolume = volume;
  for (const auto& player : _bgmAudioSourceList) {
    if (player) player->SetVolume(volume);
  }
}

void AudioManager::PauseBGM() {
  // A pitch of 0 would hold the music still; the output cannot play at pitch 0, so the players
  // are paused instead and keep their pitch.
  for (const auto& player : _bgmAudioSourceList) {
    if (player) player->Pause();
  }
}

void AudioManager::ResumeBGM() {
  for (const auto& player : _bgmAudioSourceList) {
    if (!player) continue;
    player->SetPitch(1);
    player->UnPause();
  }
}

void AudioManager::StopBGM() {
  for (const auto& player : _bgmAudioSourceList) {
    if (player) player->Stop();
  }
}

// When several tracks play at once, the lowest index is returned; -1 means that none is playing.
int AudioManager::GetPlayingBgmIndex() const {
  for (std::size_t i = 0; i < _bgmAudioSourceList.size(); ++i) {
    if (const engine::AudioSource* player = _bgmAudioSourceList[i].Get(); player != nullptr && player->IsPlaying()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void AudioManager::RemoveBgmAudioClip() {
  for (std::size_t i = _bgmAudioSourceList.size(); i > 0; --i) {
    if (engine::AudioSource* player = _bgmAudioSourceList[i - 1].Get()) {
      player->Stop();
      // Destroys the whole object made by MakePlayer, not just its audio component. Pointers
      // handed out by AddBgmAudioClip must not be used after this.
      engine::Engine::Get().Destroy(player->Owner());
    }
  }
  _bgmAudioSourceList.clear();
}

// --- switches and listener -----------------------------------------------------------------

void AudioManager::SetMute(bool isMute) {
  // Storing the switch as well as applying it lets tracks started later pick it up through
  // IsBgmMute.
  engine::Engine::Get().Preferences().SetInt(kBgmMuteKey, isMute ? 1 : 0);
  for (const auto& player : _bgmAudioSourceList) {
    if (player) player->SetMute(isMute);
  }
}

void AudioManager::SetSfxMute(bool isMute) {
  engine::Engine::Get().Preferences().SetInt(kSfxMuteKey, isMute ? 1 : 0);
  // Sets one of two fixed levels, so a level given earlier through SetSfxVolume is replaced.
  SetListenerVolume(isMute ? 0.0f : 1.0f);
}

// A switch that was never stored reads as 0, that is, not muted.
bool AudioManager::IsBgmMute() const { return engine::Engine::Get().Preferences().GetInt(kBgmMuteKey, 0) != 0; }

bool AudioManager::IsSfxMute() const { return engine::Engine::Get().Preferences().GetInt(kSfxMuteKey, 0) != 0; }

void AudioManager::SetSfxVolume(float volume) { SetListenerVolume(volume); }

void AudioManager::SetListenerVolume(float volume) {
  // The engine may have no audio output; the volume is then dropped and not kept for later.
  if (platform::AudioOutput* output = engine::Engine::Get().Audio()) output->SetListenerGain(volume);
}

void AudioManager::SetPauseListener(bool isPause) {
  if (platform::AudioOutput* output = engine::Engine::Get().Audio()) output->SetListenerPaused(isPause);
}

// --- one-shots -----------------------------------------------------------------------------

void AudioManager::PlaySimpleSound(const std::string& path, float vol, bool ignoreListenerVolume) {
  const platform::ClipId clip = LoadClip(path);
  if (clip == 0) {
    // Effects play on every press; one line per missing sound is enough.
    if (_reportedClips.insert(path).second) platform::LogWarning("path : " + path + "\tAudioClip is null");
    return;
  }
  PlaySimpleSound(clip, vol, ignoreListenerVolume);
}

void AudioManager::PlaySimpleSound(platform::ClipId audioClip, float vol, bool ignoreListenerVolume) {
  if (audioClip == 0) {
    platform::LogWarning("AudioManager: one-shot\tAudioClip is null");
    return;
  }
  engine::AudioSource& player = *_generalPlayer;
  // One player serves all one-shots, so every setting is written on each call and nothing carries
  // over from the sound before.
  player.SetVolume(vol);
  player.SetSpatialBlend(0);
  player.SetMinDistance(kFlatDistance);
  player.SetMaxDistance(kFlatDistance);
  player.SetPitch(1);
  player.SetIgnoreListenerVolume(ignoreListenerVolume);
  player.PlayOneShot(audioClip, player.Volume());
}

void AudioManager::PlaySimple3DSound(const std::string& path, engine::Vec3 pos) {
  const platform::ClipId clip = LoadClip(path);
  if (clip == 0) {
    if (_reportedClips.insert(path).second) platform::LogWarning("path : " + path + "\tAudioClip is null");
    return;
  }
  // A positioned sound cannot use the shared general player, since each needs its own place in the
  // world; it gets a temporary object instead.
  engine::AudioSource& player = MakePlayer("3DSound", Owner());
  player.Owner().SetWorldPosition(pos);
  player.SetClip(clip);
  player.SetLoop(false);
  player.SetSpatialBlend(1);
  player.Play();
  const platform::AudioOutput* output = engine::Engine::Get().Audio();
  const float length = output != nullptr ? output->ClipLength(clip) : 0.0f;
  // The object is removed one second after the clip's length: a 2.5 second clip is cleared after
  // 3.5 seconds. Without an output the length counts as 0 and the object goes after one second.
  StartRoutine(Remove3DSountObject(engine::MakeHandle(&player.Owner()), length + 1.0f));
}

engine::Routine AudioManager::Remove3DSountObject(engine::Handle<engine::SceneObject> go, float delay) {
  co_await engine::WaitForSeconds(delay);
  // The object may have been destroyed during the wait, for instance together with the manager's
  // object, so the handle is resolved only now.
  if (engine::SceneObject* object = go.Get()) engine::Engine::Get().Destroy(*object);
}

// --- keyed players -------------------------------------------------------------------------

platform::ClipId AudioManager::Add2DAudioClip(const std::string& audioClipName, const std::string& key, float volume,
                                              bool isLoop) {
  // Loaded before the key is checked, so the caller receives the clip id even when the key is
  // taken and no player is made.
  const platform::ClipId clip = LoadClip(audioClipName);
  if (GetAudioSource(key) != nullptr) {
    platform::LogError("AudioManager: key \"" + key + "\" is already registered; the first player is kept");
    return clip;
  }
  // The volume argument is not applied: keyed players keep full volume.
  engine::AudioSource& player = MakePlayer(key, Owner());
  player.SetClip(clip);
  player.SetLoop(isLoop);
  RegisterPlayer(key, player);
  return clip;
}

platform::ClipId AudioManager::Add3DAudioClip(const std::string& audioClipName, const std::string& key,
                                              engine::Vec3 position, float volume, bool isLoop) {
  const platform::ClipId clip = LoadClip(audioClipName);
  if (GetAudioSource(key) != nullptr) {
    platform::LogError("AudioManager: key \"" + key + "\" is already registered; the first player is kept");
    return clip;
  }
  engine::AudioSource& player = MakePlayer(key, Owner());
  // The player is a child of the manager's object, so the position is given in world coordinates;
  // it stays there until someone moves it.
  player.Owner().SetWorldPosition(position);
  player.SetClip(clip);
  player.SetLoop(isLoop);
  player.SetSpatialBlend(1);
  RegisterPlayer(key, player);
  return clip;
}

engine::AudioSource* AudioManager::Add3DAudioClip(const std::string& audioClipName, const std::string& key,
                                                  engine::SceneObject& parent, float volume, float fadeOutDistance,
                                                  bool isLoop) {
  // A taken key returns the existing player, which may hang on another parent and hold another
  // clip. Once that player is destroyed with its parent, the key counts as free.
  if (GetAudioSource(key) != nullptr) {
    platform::LogError("AudioManager: key \"" + key + "\" is already registered; the first player is kept");
    return GetAudioSource(key);
  }
  engine::AudioSource& player = MakePlayer(key, parent);
  // Zero in local coordinates puts the player at the parent's own position.
  player.Owner().SetLocalPosition({0, 0, 0});
  player.SetClip(LoadClip(audioClipName));
  player.SetLoop(isLoop);
  player.SetMinDistance(kAttachedMinDistance);
  player.SetMaxDistance(fadeOutDistance);
  player.SetSpatialBlend(1);
  RegisterPlayer(key, player);
  return &player;
}

// Swaps the clip of a keyed player, not of the indexed music list, and does not call Play itself.
// Returns 0 for an unknown key.
platform::ClipId AudioManager::ChangeBGM(const std::string& audioClipName, const std::string& key, bool isLoop) {
  engine::AudioSource* player = GetAudioSource(key);
  if (player == nullptr) {
    platform::LogError("AudioManager: ChangeBGM of unregistered key \"" + key + "\"");
    return 0;
  }
  const platform::ClipId clip = LoadClip(audioClipName);
  player->SetClip(clip);
  player->SetLoop(isLoop);
  player->Owner().SetName(key);
  // Makes the player non-positional even if it was registered through Add3DAudioClip.
  player->SetSpatialBlend(0);
  return clip;
}

// Gives null both for a key never registered and for one whose player has been destroyed; callers
// treat the two alike.
engine::AudioSource* AudioManager::GetAudioSource(const std::string& key) const {
  const auto it = _audioSourceDictionary.find(key);
  return it == _audioSourceDictionary.end() ? nullptr : it->second.Get();
}

// Gate for the keyed operations below: a missing player is logged as an error, a player without a
// clip as a warning, and both make the caller do nothing. The operation name is used only in the
// error text.
engine::AudioSource* AudioManager::PlayableSource(const std::string& key, const char* operation) {
  engine::AudioSource* player = GetAudioSource(key);
  if (player == nullptr) {
    platform::LogError(std::string("AudioManager: ") + operation + " of unregistered key \"" + key + "\"");
    return nullptr;
  }
  if (player->Clip() == 0) {
    platform::LogWarning("key : " + key + "\tAudioClip is null");
    return nullptr;
  }
  return player;
}

// Returns the id of the started clip, or 0 when nothing was started.
platform::ClipId AudioManager::PlayAudioSource(const std::string& key) {
  engine::AudioSource* player = PlayableSource(key, "PlayAudioSource");
  if (player == nullptr) return 0;
  player->Play();
  return player->Clip();
}

void AudioManager::StopAudioSource(const std::string& key) {
  if (engine::AudioSource* player = PlayableSource(key, "StopAudioSource")) player->Stop();
}

void AudioManager::PauseAudioSource(const std::string& key) {
  if (engine::AudioSource* player = PlayableSource(key, "PauseAudioSource")) player->Pause();
}

// Even this query logs when the key is unknown or the clip is missing, so polling an unregistered
// key fills the log.
bool AudioManager::GetIsAudioSourcePlaying(const std::string& key) {
  const engine::AudioSource* player = PlayableSource(key, "GetIsAudioSourcePlaying");
  return player != nullptr && player->IsPlaying();
}

void AudioManager::SetVolume(const std::string& key, float volume) {
  if (engine::AudioSource* player = PlayableSource(key, "SetVolume")) player->SetVolume(volume);
}

void AudioManager::SetPitch(const std::string& key, float pitch) {
  if (engine::AudioSource* player = PlayableSource(key, "SetPitch")) player->SetPitch(pitch);
}

void AudioManager::SetLoop(const std::string& key, bool isLooping) {
  if (engine::AudioSource* player = PlayableSource(key, "SetLoop")) player->SetLoop(isLooping);
}

// Frees the key without touching the player, which can no longer be reached by that key. Call
// StopAudioSource first if it has to fall silent.
void AudioManager::Remove3DAudioClip(const std::string& keyname) { _audioSourceDictionary.erase(keyname); }

}  // namespace glyphora
