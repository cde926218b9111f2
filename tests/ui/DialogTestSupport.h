/*
 * Runs dialog templates in an engine that makes no sound, so that a test can place a dialog, press
 * back and read which one-shots were asked for. DialogAssets lays out a temporary asset folder,
 * and DialogTest starts an engine over it with a RecordingAudio as its output. Clip ids pile up in
 * that recorder, and Sounds() turns them back into resource paths. Localization, the log and the
 * back-button manager are shared state outside the fixture; its constructor reloads the first and
 * clears the second for each test.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"
#include "platform/audio/NullAudioOutput.h"
#include "services/LocalizationManager.h"
#include "services/ServiceComponents.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/DialogComponents.h"

namespace glyphora::test {

constexpr float kFrame = 1.0f / 60.0f;

// A silent output that remembers which clips were played as one-shots.
class RecordingAudio final : public platform::AudioOutput {
 public:
  std::vector<platform::ClipId> oneShots;

  platform::ClipId LoadClip(const std::filesystem::path& file) override { return _inner.LoadClip(file); }
  float ClipLength(platform::ClipId clip) const override { return _inner.ClipLength(clip); }
  platform::VoiceId CreateVoice() override { return _inner.CreateVoice(); }
  void DestroyVoice(platform::VoiceId voice) override { _inner.DestroyVoice(voice); }
  void SetClip(platform::VoiceId voice, platform::ClipId clip) override { _inner.SetClip(voice, clip); }
  void SetLoop(platform::VoiceId voice, bool loop) override { _inner.SetLoop(voice, loop); }
  void SetGain(platform::VoiceId voice, float gain) override { _inner.SetGain(voice, gain); }
  void SetPitch(platform::VoiceId voice, float pitch) override { _inner.SetPitch(voice, pitch); }
  void SetSpatial(platform::VoiceId voice, bool is3D, float x, float y, float z) override {
    _inner.SetSpatial(voice, is3D, x, y, z);
  }
  void Play(platform::VoiceId voice) override { _inner.Play(voice); }
  void Stop(platform::VoiceId voice) override { _inner.Stop(voice); }
  void Pause(platform::VoiceId voice) override { _inner.Pause(voice); }
  platform::VoiceState GetState(platform::VoiceId voice) const override { return _inner.GetState(voice); }
  float GetGain(platform::VoiceId voice) const override { return _inner.GetGain(voice); }
  void SetIgnoreListener(platform::VoiceId voice, bool ignoreVolume, bool ignorePause) override {
    _inner.SetIgnoreListener(voice, ignoreVolume, ignorePause);
  }
  // Volume and the flag are dropped and the null output is not told, so a one-shot leaves just its
  // clip id. Clips started through a voice go to _inner and are not recorded.
  void PlayOneShot(platform::ClipId clip, float, bool) override { oneShots.push_back(clip); }
  void SetListenerGain(float gain) override { _inner.SetListenerGain(gain); }
  float GetListenerGain() const override { return _inner.GetListenerGain(); }
  void SetListenerPaused(bool paused) override { _inner.SetListenerPaused(paused); }
  bool IsListenerPaused() const override { return _inner.IsListenerPaused(); }
  void Update() override {}

 private:
  platform::NullAudioOutput _inner;
};

// A short mono 16-bit WAV.
inline std::string ShortWav() {
  // 2205 frames at 22050 Hz last 0.1 s. At two bytes each the data chunk holds 4410 bytes, and the
  // RIFF size field is 36 + 4410 = 4446.
  constexpr std::uint32_t kFrames = 2205;
  std::string wav = "RIFF";
  const auto put = [&wav](std::uint32_t value, int bytes) {
    // WAV numbers are little-endian, lowest byte first: 22050 (0x5622) in four bytes is written as
    // 22 56 00 00.
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(36 + kFrames * 2, 4);
  wav += "WAVEfmt ";
  // In order: chunk size, PCM format, one channel, frames per second, bytes per second (22050 x
  // 2), bytes per frame, bits per sample.
  for (const auto& [value, bytes] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {22050u, 4}, {44100u, 4}, {2u, 2}, {16u, 2}}) {
    put(value, bytes);
  }
  wav += "data";
  put(kFrames * 2, 4);
  for (std::uint32_t i = 0; i < kFrames; ++i) put(static_cast<std::uint16_t>(static_cast<std::int16_t>(4000 * std::sin(i * 0.125))), 2);
  return wav;
}

// The built templates, string tables and fonts, plus the two interface sounds, in a temp folder.
class DialogAssets {
 public:
  DialogAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-ui-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so pattern holds the real folder
    // name once the call succeeds.
    _path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    const std::filesystem::path built = GLYPHORA_ASSET_DIR;
    for (const char* folder : {"Prefabs", "LocalizationXML", "Font"}) {
      std::filesystem::create_directory_symlink(built / folder, _path / folder);
    }
    for (const char* file : {"Arial.ttf", "Arial.meta.json"}) std::filesystem::create_symlink(built / file, _path / file);
    // Sounds is a real folder, not a link, so the generated WAVs do not land among the built
    // assets.
    std::filesystem::create_directories(_path / "Sounds/SFX");
    for (const char* sound : {"popup", "button"}) {
      std::ofstream(_path / "Sounds/SFX" / (std::string(sound) + ".wav"), std::ios::binary) << ShortWav();
    }
  }
  ~DialogAssets() {
    std::error_code ignored;
    // remove_all deletes symbolic links without following them, so the built assets stay. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
  }
  DialogAssets(const DialogAssets&) = delete;
  DialogAssets& operator=(const DialogAssets&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// An engine with the dialog components registered, the English table loaded and a recording
// sound output.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    platform::SetLogEcho(false);
    platform::ClearLog();
    auto output = std::make_unique<RecordingAudio>();
    // Taken before the move below empties output. The recorder goes to the engine with the config,
    // so use this pointer only while engine is alive.
    audio = output.get();
    engine::EngineConfig config;
    config.assetRoot = assets.Path();
    config.audio = std::move(output);
    engine = std::make_unique<engine::Engine>(std::move(config));
    RegisterServiceComponents(engine->Registry());
    RegisterDialogComponents(engine->Registry());
    LocalizationManager::GetSharedInstance().LoadScript(0);
  }
  ~DialogTest() override {
    engine.reset();
    platform::SetLogEcho(true);
  }

  // Builds a template as the play scene does and lets the scene start.
  engine::SceneObject& Place(const std::string& templatePath) {
    engine::SceneObject* placed = engine->Instantiate(templatePath);
    EXPECT_NE(placed, nullptr) << templatePath;
    engine->RunFrames(1, kFrame);
    return *placed;
  }

  void PressBack() {
    platform::InputEvent key;
    key.type = platform::InputEvent::Type::KeyDown;
    key.key = platform::Key::Back;
    engine->PushInput(key);
    engine->RunFrames(1, kFrame);
  }

  // Resource paths of the one-shots played so far, in order.
  std::vector<std::string> Sounds() const {
    std::map<platform::ClipId, std::string> names;
    // Loading the two paths again has to give the ids that were played, so the lookup relies on
    // one id per path. Another clip shows as "?".
    for (const char* path : {"Sounds/SFX/popup", "Sounds/SFX/button"}) names[engine->GetResources().LoadClip(path)] = path;
    std::vector<std::string> played;
    for (const platform::ClipId clip : audio->oneShots) played.push_back(names.count(clip) ? names[clip] : "?");
    return played;
  }

  std::size_t StackSize() { return AndroidBackButtonManager::GetSharedInstance().BackButtonEvents().size(); }

  // Declared before engine: members are destroyed in reverse order, so the folder is removed after
  // the engine is gone.
  DialogAssets assets;
  RecordingAudio* audio = nullptr;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace glyphora::test
