/*
 * Forwards sound and music requests to the shared AudioManager, so callers need only this class; a
 * subclass can override each call to send it elsewhere.
 */
#include "session/PlaySceneServices.h"

#include <string>

#include "services/AudioManager.h"

namespace glyphora {

void PlaySceneServices::PlaySimpleSound(std::string_view path) {
  AudioManager::GetSharedInstance().PlaySimpleSound(std::string(path), 1, false);
}

void PlaySceneServices::PlayBGM(int index, float pitch) { AudioManager::GetSharedInstance().PlayBGM(index, pitch); }

void PlaySceneServices::SetBgmVolume(float volume) { AudioManager::GetSharedInstance().SetBgmVolume(volume); }

}  // namespace glyphora
