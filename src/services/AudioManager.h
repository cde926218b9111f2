#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "platform/AudioOutput.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace glyphora {

// Argument of the music fade-in routine.
struct BgmFadeInfo {
  int _bgmIndex = 0;
  float _duration = 0;
};

// Music and sound effects. Music players are registered once, in a fixed order, and addressed by
// index; effects are played once from a resource path on the manager's general player, or
// registered under a key as players of their own. Two stored switches mute music ("IsBgmMute")
// and effects ("IsSfxMute") independently: the music switch mutes the music players, the effects
// switch sets the listener volume to 0, which the music players ignore.
class AudioManager final : public engine::ComponentOf<AudioManager> {
 public:
  static constexpr const char* kBgmMuteKey = "IsBgmMute";
  static constexpr const char* kSfxMuteKey = "IsSfxMute";

  // The manager; on first use it makes its object "AudioManager" (manager, general player and
  // listener) that survives scene loads.
  static AudioManager& GetSharedInstance();

  // --- music
  engine::AudioSource* AddBgmAudioClip(const std::string& audioClipName, bool isLoop);
  void PlayBGM(int index, float pitch = 1);
  engine::AudioSource* PlayBgmWithFadeIn(int index, float duration);
  void SetBgmVolume(float volume);
  float GetBgmVolume() const { return _bgmVolume; }
  void PauseBGM();
  void ResumeBGM();
  void StopBGM();
  int GetPlayingBgmIndex() const;
  void RemoveBgmAudioClip();
  int GetBgmCount() const { return static_cast<int>(_bgmAudioSourceList.size()); }
  engine::AudioSource* GetBgmAudioSource(int index) const;

  // --- switches and listener
  void SetMute(bool isMute);
  void SetSfxMute(bool isMute);
  bool IsBgmMute() const;
  bool IsSfxMute() const;
  void SetSfxVolume(float volume);
  void SetListenerVolume(float volume);
  void SetPauseListener(bool isPause);

  // --- one-shots
  void PlaySimpleSound(const std::string& path, float vol, bool ignoreListenerVolume);
  void PlaySimpleSound(platform::ClipId audioClip, float vol, bool ignoreListenerVolume);
  void PlaySimple3DSound(const std::string& path, engine::Vec3 pos);
  engine::Routine Remove3DSountObject(engine::Handle<engine::SceneObject> go, float delay);

  // --- keyed players
  platform::ClipId Add2DAudioClip(const std::string& audioClipName, const std::string& key, float volume, bool isLoop);
  platform::ClipId Add3DAudioClip(const std::string& audioClipName, const std::string& key, engine::Vec3 position,
                                  float volume, bool isLoop);
  engine::AudioSource* Add3DAudioClip(const std::string& audioClipName, const std::string& key,
                                      engine::SceneObject& parent, float volume, float fadeOutDistance, bool isLoop);
  platform::ClipId ChangeBGM(const std::string& audioClipName, const std::string& key, bool isLoop);
  platform::ClipId PlayAudioSource(const std::string& key);
  void StopAudioSource(const std::string& key);
  void PauseAudioSource(const std::string& key);
  bool GetIsAudioSourcePlaying(const std::string& key);
  void SetVolume(const std::string& key, float volume);
  void SetPitch(const std::string& key, float pitch);
  void SetLoop(const std::string& key, bool isLooping);
  engine::AudioSource* GetAudioSource(const std::string& key) const;
  void Remove3DAudioClip(const std::string& keyname);

  engine::AudioSource* GeneralPlayer() const { return _generalPlayer; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  engine::Routine FadeInBgm(BgmFadeInfo info);
  engine::AudioSource& MakePlayer(const std::string& name, engine::SceneObject& parent);
  void RegisterPlayer(const std::string& key, engine::AudioSource& player);
  // The keyed player with a clip, or null after logging why there is none.
  engine::AudioSource* PlayableSource(const std::string& key, const char* operation);
  platform::ClipId LoadClip(const std::string& path);

  static AudioManager* _audioManager;
  static std::vector<engine::Handle<engine::AudioSource>> _bgmAudioSourceList;
  static std::map<std::string, engine::Handle<engine::AudioSource>, std::less<>> _audioSourceDictionary;

  float _bgmVolume = 1.0f;
  engine::AudioSource* _generalPlayer = nullptr;
  std::set<std::string, std::less<>> _reportedClips;
};

}  // namespace glyphora
