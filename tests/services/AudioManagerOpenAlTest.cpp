// The audio manager over the real OpenAL output (the null device under CTest): sources start,
// their state is "playing", and their gains follow the two mute switches.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioTestAssets.h"
#include "engine/components/AudioSource.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "services/AudioManager.h"

namespace glyphora {
namespace {

class AudioManagerOpenAl : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLogEcho(false);
    test::WriteAudioAssets(assets);
    std::unique_ptr<platform::OpenAlAudioOutput> audio = platform::OpenAlAudioOutput::Create();
    // A fatal failure here skips the test body, but TearDown still runs and copes with an empty
    // engine.
    ASSERT_NE(audio, nullptr) << "no OpenAL device; CTest runs this with ALSOFT_DRIVERS=null";
    // The plain pointer is taken before the output moves into the engine, which owns it from then
    // on.
    output = audio.get();
    engine = test::MakeEngine(assets.Path(), "en", std::move(audio));
    AudioManager& manager = AudioManager::GetSharedInstance();
    for (const char* track : test::kMusic) manager.AddBgmAudioClip(track, true);
    manager.Add2DAudioClip("Sounds/SFX/score_up", "ScoreUp", 1, true);
    engine->RunFrames(1, test::kFrame);
  }
  void TearDown() override {
    // Destroys the output along with the engine, so output must not be used after this.
    engine.reset();
    platform::SetLogEcho(true);
  }

  // Goes from the player's voice to the OpenAL source behind it, so that the tests below ask
  // OpenAL itself rather than the manager.
  ALuint Source(const engine::AudioSource& player) const { return output->SourceOf(player.Voice()); }
  ALint State(const engine::AudioSource& player) const {
    ALint state = 0;
    alGetSourcei(Source(player), AL_SOURCE_STATE, &state);
    return state;
  }
  float Gain(const engine::AudioSource& player) const {
    // OpenAL leaves the value alone when a query fails, and -1 cannot be mistaken for a muted gain
    // of 0.
    ALfloat gain = -1;
    alGetSourcef(Source(player), AL_GAIN, &gain);
    return gain;
  }
  float Seconds(const engine::AudioSource& player) const {
    ALfloat seconds = -1;
    alGetSourcef(Source(player), AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  test::TempAssets assets;
  platform::OpenAlAudioOutput* output = nullptr;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(AudioManagerOpenAl, MusicAndEffectsPlayOnSourcesWhoseGainsFollowTheMutes) {
  AudioManager& manager = AudioManager::GetSharedInstance();
  manager.PlayBGM(4, 1);
  manager.PlayAudioSource("ScoreUp");
  const engine::AudioSource& music = *manager.GetBgmAudioSource(4);
  const engine::AudioSource& effect = *manager.GetAudioSource("ScoreUp");
  // OpenAL uses 0 for "no source", so the queries below would say nothing without this check.
  ASSERT_NE(Source(music), 0u);
  EXPECT_EQ(State(music), AL_PLAYING);
  EXPECT_EQ(State(effect), AL_PLAYING);
  EXPECT_FLOAT_EQ(Gain(music), 1.0f);
  EXPECT_FLOAT_EQ(Gain(effect), 1.0f);

  // The effects switch works through the listener, which music ignores, so just the effect's gain
  // falls to 0.
  manager.SetSfxMute(true);
  EXPECT_FLOAT_EQ(Gain(music), 1.0f) << "music ignores the listener";
  EXPECT_FLOAT_EQ(Gain(effect), 0.0f);

  manager.SetSfxMute(false);
  // The effects are switched back on first, so that the music switch is seen acting alone.
  manager.SetMute(true);
  EXPECT_FLOAT_EQ(Gain(music), 0.0f);
  EXPECT_FLOAT_EQ(Gain(effect), 1.0f);

  manager.SetMute(false);
  manager.SetBgmVolume(0.3f);
  EXPECT_FLOAT_EQ(Gain(music), 0.3f);
  EXPECT_EQ(State(music), AL_PLAYING) << "switches never stop a source";
}

TEST_F(AudioManagerOpenAl, RequestingThePlayingTrackDoesNotRestartIt) {
  AudioManager& manager = AudioManager::GetSharedInstance();
  manager.PlayBGM(1, 1);
  const engine::AudioSource& music = *manager.GetBgmAudioSource(1);
  // Real time has to pass, as OpenAL plays on its own clock and not on engine frames. After 150 ms
  // the offset is clear of the start, and a restart would drop it back below played.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const float played = Seconds(music);
  manager.PlayBGM(1, 1);
  EXPECT_GE(Seconds(music), played);
  EXPECT_EQ(State(music), AL_PLAYING);

  manager.PlayBGM(2, 1);
  // Tracks replace each other: starting 2 stops 1 instead of mixing with it.
  EXPECT_EQ(State(music), AL_STOPPED);
  EXPECT_EQ(State(*manager.GetBgmAudioSource(2)), AL_PLAYING);
}

TEST_F(AudioManagerOpenAl, OneShotsPlayAndAreReclaimed) {
  AudioManager& manager = AudioManager::GetSharedInstance();
  manager.PlaySimpleSound("Sounds/SFX/button", 1, false);
  manager.PlaySimpleSound("Sounds/SFX/button", 1, false);
  EXPECT_EQ(output->OneShotCount(), 2) << "one-shots overlap";
  // A file that cannot be decoded adds no voice, so the count stays at two.
  manager.PlaySimpleSound("Sounds/SFX/broken", 1, false);
  EXPECT_EQ(output->OneShotCount(), 2);
  // The sounds end in real time while finished voices are collected as the engine runs, so the
  // test needs both the wait and the frame after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  engine->RunFrames(1, test::kFrame);
  EXPECT_EQ(output->OneShotCount(), 0);
}

}  // namespace
}  // namespace glyphora
