/*
 * Checks AudioManager's behaviour over an output that makes no sound but remembers the state and
 * gain of its voices. A test calls Start, which builds an engine and registers the tracks and one
 * effect, then drives the manager and compares what the players hold, what the output would let be
 * heard, and what was logged. The manager is a shared instance living in the engine's scene, so
 * the order matters: the engine first, then the stored preferences, then the first use of the
 * manager. Engine time is stepped by hand, which lets fades and clip ends be checked without
 * waiting.
 */
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include "AudioTestAssets.h"
#include "engine/components/AudioSource.h"
#include "platform/audio/NullAudioOutput.h"

namespace glyphora {
namespace {

using test::CountLogLines;
using test::kFrame;
using test::kMusic;

// The manager over a silent output that keeps every voice's state, with the game's tracks and
// the "ScoreUp" effect registered as at start-up.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLogEcho(false);
    // Several tests count log lines, so lines left by an earlier test must go.
    platform::ClearLog();
    test::WriteAudioAssets(assets);
  }
  void TearDown() override {
    engine.reset();
    platform::SetLogEcho(true);
  }

  // Called by each test rather than by SetUp, because the stored mute switches have to be in the
  // preferences before the manager is created.
  AudioManager& Start(int storedBgmMute = 0, int storedSfxMute = 0) {
    auto audio = std::make_unique<platform::NullAudioOutput>();
    output = audio.get();
    engine = test::MakeEngine(assets.Path(), "en", std::move(audio));
    engine->Preferences().SetInt(AudioManager::kBgmMuteKey, storedBgmMute);
    engine->Preferences().SetInt(AudioManager::kSfxMuteKey, storedSfxMute);
    // The first call for this engine creates the manager, so the two preferences above must
    // already be written.
    AudioManager& manager = AudioManager::GetSharedInstance();
    // The first eight of the nine tracks loop and the last, index 8, does not. The order of
    // registration gives each track its index.
    for (std::size_t i = 0; i < kMusic.size(); ++i) manager.AddBgmAudioClip(kMusic[i], i < 8);
    manager.Add2DAudioClip("Sounds/SFX/score_up", "ScoreUp", 1, true);
    engine->RunFrames(1, kFrame);
    return manager;
  }

  // Follows the pointer without a check, so the index must be a registered one.
  engine::AudioSource& Music(int index) { return *AudioManager::GetSharedInstance().GetBgmAudioSource(index); }
  // The gain after volume, mute and listener have been applied, which can differ from the player's
  // own Volume.
  float Heard(const engine::AudioSource& player) const { return output->EffectiveGain(player.Voice()); }
  bool Playing(const engine::AudioSource& player) const { return player.IsPlaying(); }

  test::TempAssets assets;
  std::unique_ptr<engine::Engine> engine;
  // Owned by the engine and valid until TearDown resets it.
  platform::NullAudioOutput* output = nullptr;
};

TEST_F(AudioManagerTest, MusicPlayersLiveUnderTheManagerAndIgnoreTheListener) {
  AudioManager& manager = Start();
  ASSERT_EQ(manager.GetBgmCount(), 9);
  engine::SceneObject* object = engine->Find("AudioManager");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<AudioManager>(), &manager);
  EXPECT_EQ(manager.GeneralPlayer(), object->GetComponent<engine::AudioSource>());
  for (int i = 0; i < 9; ++i) {
    const engine::AudioSource& music = Music(i);
    EXPECT_EQ(music.Owner().Parent(), object);
    // Clip id 0 stands for no clip, so this shows that the track was really loaded.
    EXPECT_NE(music.Clip(), 0);
    EXPECT_TRUE(music.IgnoreListenerVolume());
    EXPECT_TRUE(music.IgnoreListenerPause());
    EXPECT_EQ(music.Loop(), i < 8) << "the eight age tracks loop, the balloon tune does not";
  }
  engine::AudioSource* scoreUp = manager.GetAudioSource("ScoreUp");
  ASSERT_NE(scoreUp, nullptr);
  EXPECT_EQ(scoreUp->Owner().Name(), "ScoreUp");
  EXPECT_TRUE(scoreUp->Loop());
  EXPECT_FALSE(scoreUp->IgnoreListenerVolume());
}

TEST_F(AudioManagerTest, PlayingTheTrackThatPlaysChangesNothing) {
  AudioManager& manager = Start();
  manager.PlayBGM(3, 1);
  Music(3).SetVolume(0.4f);  // marks the running track: a restart would reset it
  // The different pitch is part of the check: it must stay at 1.0, as a request for the running
  // track is dropped whole.
  manager.PlayBGM(3, 1.5f);
  EXPECT_TRUE(Playing(Music(3)));
  EXPECT_FLOAT_EQ(Music(3).Volume(), 0.4f);
  EXPECT_FLOAT_EQ(Music(3).Pitch(), 1.0f);
  EXPECT_EQ(manager.GetPlayingBgmIndex(), 3);
}

TEST_F(AudioManagerTest, PlayingAnotherTrackStopsTheOldOneAndStartsAtTheMusicVolume) {
  AudioManager& manager = Start();
  manager.PlayBGM(0, 1);
  // Set while track 0 plays, yet track 3 has to start at 0.6: the volume belongs to the manager
  // and not to one player.
  manager.SetBgmVolume(0.6f);
  manager.PlayBGM(3, 1.25f);
  EXPECT_FALSE(Playing(Music(0)));
  EXPECT_TRUE(Playing(Music(3)));
  EXPECT_FLOAT_EQ(Music(3).Volume(), 0.6f);
  EXPECT_FLOAT_EQ(Music(3).Pitch(), 1.25f);
  EXPECT_EQ(manager.GetPlayingBgmIndex(), 3);
}

TEST_F(AudioManagerTest, MusicVolumeActsAtOnceAndOnLaterTracks) {
  AudioManager& manager = Start();
  manager.PlayBGM(2, 1);
  manager.SetBgmVolume(0.15f);
  EXPECT_FLOAT_EQ(Heard(Music(2)), 0.15f);
  manager.PlayBGM(5, 1);
  EXPECT_FLOAT_EQ(Heard(Music(5)), 0.15f);
  // Raises the volume again while the track plays, so the earlier 0.15 is not multiplied into
  // later settings.
  manager.SetBgmVolume(1);
  EXPECT_FLOAT_EQ(Heard(Music(5)), 1.0f);
}

struct MuteCase {
  bool bgmMute;
  bool sfxMute;
  float music;    // gain the playing track is heard with
  float effects;  // gain "ScoreUp" is heard with
};

// Runs the test below once for each combination of the two switches.
class Mutes : public AudioManagerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(Mutes, SilenceMusicAndEffectsIndependently) {
  const MuteCase& c = GetParam();
  AudioManager& manager = Start();
  manager.PlayBGM(1, 1);
  manager.PlayAudioSource("ScoreUp");
  // Both sounds already play when the switches change, so the gains below show the effect on
  // running voices.
  manager.SetMute(c.bgmMute);
  manager.SetSfxMute(c.sfxMute);

  EXPECT_FLOAT_EQ(Heard(Music(1)), c.music);
  EXPECT_FLOAT_EQ(Heard(*manager.GetAudioSource("ScoreUp")), c.effects);
  EXPECT_FLOAT_EQ(output->GetListenerGain(), c.sfxMute ? 0.0f : 1.0f);
  // Start stored 0 for both keys, so a 1 found here was written by the setter.
  EXPECT_EQ(engine->Preferences().GetInt(AudioManager::kBgmMuteKey, -1), c.bgmMute ? 1 : 0);
  EXPECT_EQ(engine->Preferences().GetInt(AudioManager::kSfxMuteKey, -1), c.sfxMute ? 1 : 0);
  EXPECT_EQ(manager.IsBgmMute(), c.bgmMute);
  EXPECT_EQ(manager.IsSfxMute(), c.sfxMute);

  // A track started later takes the stored music switch.
  manager.PlayBGM(4, 1);
  EXPECT_FLOAT_EQ(Heard(Music(4)), c.music);
}

// With both switches in all four combinations, a switch that leaked into the other kind of sound
// would fail at least one case.
INSTANTIATE_TEST_SUITE_P(Switches, Mutes,
                         ::testing::Values(MuteCase{false, false, 1, 1}, MuteCase{true, false, 0, 1},
                                           MuteCase{false, true, 1, 0}, MuteCase{true, true, 0, 0}));

TEST_F(AudioManagerTest, StoredSwitchesApplyWhenTheManagerStartsAndWhenMusicStarts) {
  AudioManager& manager = Start(/*storedBgmMute=*/1, /*storedSfxMute=*/1);
  // No setter has been called yet, so the zero gain comes from the stored switch alone.
  EXPECT_FLOAT_EQ(output->GetListenerGain(), 0.0f);
  manager.PlayBGM(0, 1);
  EXPECT_TRUE(Music(0).Mute());
}

TEST_F(AudioManagerTest, FadeInReachesHalfAtHalfTimeAndEndsAtTheMusicVolume) {
  AudioManager& manager = Start();
  manager.SetBgmVolume(0.8f);
  manager.PlayBGM(0, 1);
  engine::AudioSource* faded = manager.PlayBgmWithFadeIn(6, 2.0f);
  ASSERT_EQ(faded, &Music(6));
  EXPECT_TRUE(Playing(Music(6)));
  EXPECT_TRUE(Playing(Music(0))) << "a fade-in does not stop other music";
  EXPECT_FLOAT_EQ(Music(6).Volume(), 0.0f);

  engine->RunSeconds(1.0f, kFrame);
  // One of two seconds is half the fade, so the volume is half of 0.8, that is 0.4. The tolerance
  // allows for time advancing in whole frames.
  EXPECT_NEAR(Music(6).Volume(), 0.4f, 0.02f);
  engine->RunSeconds(0.9f, kFrame);
  // At 1.9 s a linear fade stands near 0.76, still short of its end. The next 0.2 s pass the two
  // seconds, and the volume must then be 0.8 itself and not a value beyond it.
  EXPECT_LT(Music(6).Volume(), 0.8f);
  engine->RunSeconds(0.2f, kFrame);
  EXPECT_FLOAT_EQ(Music(6).Volume(), 0.8f);
}

TEST_F(AudioManagerTest, FadeInHonoursTheMusicSwitch) {
  AudioManager& manager = Start(/*storedBgmMute=*/1);
  manager.PlayBgmWithFadeIn(2, 0.5f);
  // One second is twice the fade's length, so the silence comes from the mute and not from a fade
  // still near zero.
  engine->RunSeconds(1, kFrame);
  EXPECT_TRUE(Music(2).Mute());
  EXPECT_FLOAT_EQ(Heard(Music(2)), 0.0f);
}

TEST_F(AudioManagerTest, KeyedEffectStartsAndStopsAndKeepsFullVolume) {
  AudioManager& manager = Start();
  manager.Add2DAudioClip("Sounds/SFX/button", "Tap", 0.25f, false);
  engine::AudioSource* tap = manager.GetAudioSource("Tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_FLOAT_EQ(tap->Volume(), 1.0f) << "the volume argument is not applied";

  // Starting an effect returns the id of its clip; an unknown key or a bad clip gives 0 in the
  // tests further down.
  EXPECT_EQ(manager.PlayAudioSource("ScoreUp"), manager.GetAudioSource("ScoreUp")->Clip());
  EXPECT_TRUE(manager.GetIsAudioSourcePlaying("ScoreUp"));
  manager.StopAudioSource("ScoreUp");
  EXPECT_FALSE(manager.GetIsAudioSourcePlaying("ScoreUp"));
}

TEST_F(AudioManagerTest, KeyRegisteredTwiceKeepsTheFirstPlayer) {
  AudioManager& manager = Start();
  engine::AudioSource* first = manager.GetAudioSource("ScoreUp");
  // The second registration differs in both clip and loop flag, so the unchanged Loop shows that
  // nothing of it was taken over.
  manager.Add2DAudioClip("Sounds/SFX/button", "ScoreUp", 1, false);
  EXPECT_EQ(manager.GetAudioSource("ScoreUp"), first);
  EXPECT_TRUE(first->Loop());
  EXPECT_TRUE(platform::LogContains("key \"ScoreUp\" is already registered"));
}

struct BadSoundCase {
  const char* name;
  const char* path;
};

class BadSound : public AudioManagerTest, public ::testing::WithParamInterface<BadSoundCase> {};

// Sends one bad sound through the three ways of playing: by key, as a one-shot and as music. Each
// has to log the problem and carry on.
TEST_P(BadSound, IsReportedAndStaysSilent) {
  AudioManager& manager = Start();
  const std::string path = GetParam().path;

  manager.Add2DAudioClip(path, "Bad", 1, false);
  EXPECT_EQ(manager.PlayAudioSource("Bad"), 0);
  EXPECT_FALSE(manager.GetIsAudioSourcePlaying("Bad"));
  manager.StopAudioSource("Bad");
  // Playing, asking and stopping make three calls on the bad key. The check is "at least", so
  // further lines for it do no harm.
  EXPECT_GE(CountLogLines("key : Bad\tAudioClip is null"), 3);

  manager.PlaySimpleSound(path, 1, false);
  manager.PlaySimpleSound(path, 1, false);
  EXPECT_EQ(CountLogLines("path : " + path + "\tAudioClip is null"), 1) << "one line per sound, not per press";

  // Start registered indices 0 to 8, so this track becomes 9: a bad clip still takes up an index,
  // and later tracks do not shift.
  manager.AddBgmAudioClip(path, true);
  manager.PlayBGM(9, 1);
  EXPECT_TRUE(platform::LogContains("bgm : 9\tAudioClip is null"));
  EXPECT_EQ(manager.GetPlayingBgmIndex(), -1);
  // Runs on for two frames, so a player without a clip is also met by the engine's own updates.
  engine->RunFrames(2, kFrame);
}

// The lambda names each case by its fault. GoogleTest accepts letters, digits and underscores in
// such names, so the sound's path with its slashes would not do.
INSTANTIATE_TEST_SUITE_P(Faults, BadSound,
                         ::testing::Values(BadSoundCase{"missing", "Sounds/SFX/nothing_here"},
                                           BadSoundCase{"undecodable", "Sounds/SFX/broken"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, UnregisteredKeysAndIndicesAreReportedNotFollowed) {
  AudioManager& manager = Start();
  EXPECT_EQ(manager.PlayAudioSource("Nobody"), 0);
  EXPECT_FALSE(manager.GetIsAudioSourcePlaying("Nobody"));
  EXPECT_EQ(manager.GetAudioSource("Nobody"), nullptr);
  manager.PlayBGM(42, 1);
  // A negative index must be turned away like one past the end.
  manager.PlayBGM(-1, 1);
  EXPECT_EQ(manager.PlayBgmWithFadeIn(42, 1), nullptr);
  EXPECT_TRUE(platform::LogContains("PlayAudioSource of unregistered key \"Nobody\""));
  EXPECT_TRUE(platform::LogContains("no music 42 is registered"));
  EXPECT_EQ(manager.GetPlayingBgmIndex(), -1);
}

TEST_F(AudioManagerTest, MusicPauseResumeStopAndRemoval) {
  AudioManager& manager = Start();
  manager.PlayBGM(7, 1);
  manager.PauseBGM();
  EXPECT_EQ(output->GetState(Music(7).Voice()), platform::VoiceState::Paused);
  // A paused track does not count as playing, so the index is -1 until ResumeBGM brings back the
  // same track 7.
  EXPECT_EQ(manager.GetPlayingBgmIndex(), -1);
  manager.ResumeBGM();
  EXPECT_EQ(manager.GetPlayingBgmIndex(), 7);
  EXPECT_FLOAT_EQ(Music(7).Pitch(), 1.0f);
  manager.StopBGM();
  EXPECT_EQ(manager.GetPlayingBgmIndex(), -1);

  engine::SceneObject* stone = &Music(0).Owner();
  // The handle is made while the object lives and turns empty when it is destroyed. The plain
  // pointer would dangle, so the check below uses the handle.
  const auto stoneHandle = engine::MakeHandle(stone);
  manager.RemoveBgmAudioClip();
  EXPECT_EQ(manager.GetBgmCount(), 0);
  // The count drops to 0 at once, while the objects themselves are checked after a frame has run.
  engine->RunFrames(1, kFrame);
  EXPECT_FALSE(stoneHandle) << "the music players are destroyed";
  EXPECT_NE(manager.GetAudioSource("ScoreUp"), nullptr) << "keyed players stay";
}

TEST_F(AudioManagerTest, ListenerOperations) {
  AudioManager& manager = Start();
  manager.SetSfxVolume(0.5f);
  EXPECT_FLOAT_EQ(output->GetListenerGain(), 0.5f);
  // Acts on the same listener gain as SetSfxVolume and replaces it: the result is 0.25, not 0.25
  // times 0.5.
  manager.SetListenerVolume(0.25f);
  EXPECT_FLOAT_EQ(output->GetListenerGain(), 0.25f);

  manager.PlayBGM(1, 1);
  manager.PlayAudioSource("ScoreUp");
  manager.SetPauseListener(true);
  EXPECT_TRUE(output->IsListenerPaused());
  EXPECT_TRUE(Playing(Music(1))) << "music ignores the listener's pause";
  EXPECT_FALSE(manager.GetIsAudioSourcePlaying("ScoreUp"));
  manager.SetPauseListener(false);
  // The effect goes on without a new PlayAudioSource, so the pause held it and did not stop it.
  EXPECT_TRUE(manager.GetIsAudioSourcePlaying("ScoreUp"));
}

TEST_F(AudioManagerTest, KeyedPlayerSettersAndReplacement) {
  AudioManager& manager = Start();
  manager.SetVolume("ScoreUp", 0.3f);
  manager.SetPitch("ScoreUp", 1.5f);
  manager.SetLoop("ScoreUp", false);
  engine::AudioSource* scoreUp = manager.GetAudioSource("ScoreUp");
  EXPECT_FLOAT_EQ(scoreUp->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(scoreUp->Pitch(), 1.5f);
  EXPECT_FALSE(scoreUp->Loop());
  manager.PlayAudioSource("ScoreUp");
  manager.PauseAudioSource("ScoreUp");
  EXPECT_EQ(output->GetState(scoreUp->Voice()), platform::VoiceState::Paused);

  // Swaps the clip of a keyed player, not of a music track. The player object stays the same, so
  // scoreUp is still valid, and the loop flag turned off above is set again by the argument.
  const platform::ClipId button = manager.ChangeBGM("Sounds/SFX/button", "ScoreUp", true);
  EXPECT_NE(button, 0);
  EXPECT_EQ(scoreUp->Clip(), button);
  EXPECT_TRUE(scoreUp->Loop());
  EXPECT_FLOAT_EQ(scoreUp->SpatialBlend(), 0.0f);

  manager.Remove3DAudioClip("ScoreUp");
  EXPECT_EQ(manager.GetAudioSource("ScoreUp"), nullptr);
  // Removing a key that is already gone must pass quietly. Note that scoreUp is not used again
  // after the removal.
  manager.Remove3DAudioClip("ScoreUp");
}

TEST_F(AudioManagerTest, PositionedPlayers) {
  AudioManager& manager = Start();
  manager.Add3DAudioClip("Sounds/SFX/button", "Fountain", engine::Vec3{2, 3, 0}, 0.5f, true);
  engine::AudioSource* fountain = manager.GetAudioSource("Fountain");
  ASSERT_NE(fountain, nullptr);
  EXPECT_EQ(fountain->Owner().WorldPosition(), (engine::Vec3{2, 3, 0}));
  EXPECT_FLOAT_EQ(fountain->SpatialBlend(), 1.0f);

  engine::SceneObject& cart = engine->CreateObject("Cart");
  cart.SetLocalPosition({4, 0, 0});
  // The player becomes a child of the cart and starts at its position, so it would move along with
  // it.
  engine::AudioSource* wheels = manager.Add3DAudioClip("Sounds/SFX/score_up", "Wheels", cart, 1, 30, true);
  ASSERT_NE(wheels, nullptr);
  EXPECT_EQ(wheels->Owner().Parent(), &cart);
  EXPECT_EQ(wheels->Owner().WorldPosition(), (engine::Vec3{4, 0, 0}));
  // The near distance of 5 is not among the arguments; just the far one, 30, is passed in.
  EXPECT_FLOAT_EQ(wheels->MinDistance(), 5.0f);
  EXPECT_FLOAT_EQ(wheels->MaxDistance(), 30.0f);

  // A player that went with its object is no longer found.
  engine->DestroyImmediate(cart);
  // The manager did not take part in the destruction, so the lookup has to notice by itself that
  // the player is gone.
  EXPECT_EQ(manager.GetAudioSource("Wheels"), nullptr);
  EXPECT_EQ(manager.PlayAudioSource("Wheels"), 0);
}

TEST_F(AudioManagerTest, PositionedOneShotGoesAfterItsClipAndASecond) {
  AudioManager& manager = Start();
  engine::SceneObject& root = *engine->Find("AudioManager");
  // The root already holds the music and effect players, so the test compares against this count
  // and not against a fixed one.
  const std::size_t before = root.Children().size();
  manager.PlaySimple3DSound("Sounds/SFX/button", {1, 1, 0});
  ASSERT_EQ(root.Children().size(), before + 1);
  EXPECT_TRUE(root.Children().back()->GetComponent<engine::AudioSource>()->IsPlaying());
  // The temporary player lives for 1.1 s. After 1.0 s it is still there, and after 1.2 s it is
  // gone.
  engine->RunSeconds(1.0f, kFrame);  // clip 0.1 s + 1 s
  EXPECT_EQ(root.Children().size(), before + 1);
  engine->RunSeconds(0.2f, kFrame);
  EXPECT_EQ(root.Children().size(), before);
}

TEST_F(AudioManagerTest, OneShotsUseTheGeneralPlayer) {
  AudioManager& manager = Start();
  manager.PlaySimpleSound("Sounds/SFX/button", 0.7f, true);
  const engine::AudioSource* general = manager.GeneralPlayer();
  EXPECT_FLOAT_EQ(general->Volume(), 0.7f);
  EXPECT_TRUE(general->IgnoreListenerVolume());
  EXPECT_FLOAT_EQ(general->Pitch(), 1.0f);
  EXPECT_FLOAT_EQ(general->SpatialBlend(), 0.0f);
  // Both distances are set far out.
  EXPECT_FLOAT_EQ(general->MinDistance(), 100000.0f);
  EXPECT_FLOAT_EQ(general->MaxDistance(), 100000.0f);
  // Confirms that the clip was found, since a missing one would be logged instead of played.
  EXPECT_EQ(CountLogLines("AudioClip is null"), 0);
}

TEST_F(AudioManagerTest, ManagerSurvivesSceneLoadsAndARebuiltOneStartsEmpty) {
  AudioManager& manager = Start();
  // The scene is empty, so whatever is found after the load was carried over from before.
  engine->RegisterScene("Next", [](engine::Engine&) {});
  engine->LoadScene("Next");
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(&AudioManager::GetSharedInstance(), &manager);
  EXPECT_EQ(manager.GetBgmCount(), 9);

  // Destroys the manager's object, after which the reference manager must not be used. The next
  // GetSharedInstance builds a new manager that knows no tracks or keys and starts at full music
  // volume.
  engine->DestroyImmediate(*engine->Find("AudioManager"));
  AudioManager& rebuilt = AudioManager::GetSharedInstance();
  EXPECT_EQ(rebuilt.GetBgmCount(), 0);
  EXPECT_EQ(rebuilt.GetAudioSource("ScoreUp"), nullptr);
  EXPECT_FLOAT_EQ(rebuilt.GetBgmVolume(), 1.0f);
}

}  // namespace
}  // namespace glyphora
