/*
 * Holds two audio outputs to one set of expectations by running every test once per backend. A
 * Backend entry pairs a factory with a function that reads the gain really applied, which takes
 * the concrete class. For each test SetUp creates a new output, writes a half-second tone to a
 * temporary folder and loads it as the shared clip. The tests then create voices on that clip,
 * change them or the listener, and read back state, gain and length.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "AudioTestClips.h"
#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/OpenAlAudioOutput.h"

// Behaviour both audio backends share: the OpenAL one on its silent null device and the null one.
namespace platform {
namespace {

// The two functions of an entry must belong together, because the gain readers cast the output to
// the class their factory makes without checking it.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<AudioOutput>()> create;
  // The gain the voice is really played with (own gain times listener gain unless ignored).
  std::function<float(const AudioOutput&, VoiceId)> effectiveGain;
};

std::unique_ptr<AudioOutput> CreateOpenAl() {
  // The last argument 0 keeps a driver already chosen in the environment. The variable has to be
  // set before the output is created, because OpenAL Soft reads it while starting up.
  setenv("ALSOFT_DRIVERS", "null", 0);
  return OpenAlAudioOutput::Create();
}

float OpenAlGain(const AudioOutput& output, VoiceId voice) {
  // If the query fails, the value stays at -1, which matches no gain the tests expect.
  ALfloat gain = -1;
  alGetSourcef(static_cast<const OpenAlAudioOutput&>(output).SourceOf(voice), AL_GAIN, &gain);
  return gain;
}

float NullGain(const AudioOutput& output, VoiceId voice) {
  return static_cast<const NullAudioOutput&>(output).EffectiveGain(voice);
}

class AudioOutputTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // Echo is switched off because some tests provoke warnings on purpose. The setting outlives
    // the fixture object, so TearDown turns it back on.
    SetLogEcho(false);
    ClearLog();
    _output = GetParam().create();
    ASSERT_NE(_output, nullptr) << "the " << GetParam().name
                                << " audio output could not be created (OpenAL's null device must open here)";
    ASSERT_TRUE(WriteSine(_folder / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.5));
    _clip = _output->LoadClip(_folder / "tone.wav");
    // Zero is the id for "no clip", so a load that gives it has failed.
    ASSERT_NE(_clip, 0);
  }
  // googletest calls this even when an assertion in SetUp failed, so the echo comes back in that
  // case too.
  void TearDown() override { SetLogEcho(true); }

  // Gives a voice that is ready to play but stopped, with default gain and no loop set.
  VoiceId VoiceWithClip() {
    const VoiceId voice = _output->CreateVoice();
    _output->SetClip(voice, _clip);
    return voice;
  }
  float EffectiveGain(VoiceId voice) const { return GetParam().effectiveGain(*_output, voice); }

  // Declared before the output so that it is destroyed after it, and the clip files outlive
  // whatever loaded them.
  TempFolder _folder;
  std::unique_ptr<AudioOutput> _output;
  ClipId _clip = 0;
};

struct ClipCase {
  const char* name;
  int format;
  int channels;
  int sampleRate;
  double seconds;
};

TEST_P(AudioOutputTest, DecodesWavAndOggInMonoAndStereo) {
  const ClipCase cases[] = {
      {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.25},
      {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 22050, 1.0},
      {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, 0.5},
      {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.5},
      {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 2.0},
  };
  // Stereo cases catch a length computed from samples instead of frames, which would come out
  // twice as long.
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteSine(_folder / c.name, c.format, c.channels, c.sampleRate, c.seconds));
    const ClipId clip = _output->LoadClip(_folder / c.name);
    ASSERT_NE(clip, 0);
    EXPECT_NEAR(_output->ClipLength(clip), c.seconds, 0.01);
  }
  // The fixture's clip must keep its length after the other loads. Its 0.5 s at 44100 Hz is
  // exactly 22050 frames, hence the tighter tolerance.
  EXPECT_NEAR(_output->ClipLength(_clip), 0.5, 0.001);
}

TEST_P(AudioOutputTest, UnloadableClipsGiveZeroAndNameTheFile) {
  std::ofstream(_folder / "garbage.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEnot really audio at all";
  // Opening the stream creates the file, and nothing is written to it.
  std::ofstream(_folder / "empty.ogg", std::ios::binary);
  std::ofstream(_folder / "text.ogg") << "an ogg file in name only";
  // A well-formed file with no frames is refused as well, not loaded as a clip of length 0.
  ASSERT_TRUE(WriteSine(_folder / "wav.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.0));
  // Four channels are refused, since only mono and stereo are accepted.
  ASSERT_TRUE(WriteSine(_folder / "quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000, 0.1));
  for (const char* name : {"missing.wav", "garbage.wav", "empty.ogg", "text.ogg", "wav.wav", "quad.wav"}) {
    SCOPED_TRACE(name);
    // Clearing before each load makes sure the file name found in the log comes from this attempt.
    ClearLog();
    const std::filesystem::path file = _folder / name;
    EXPECT_EQ(_output->LoadClip(file), 0);
    EXPECT_TRUE(LogContains(file.string()));
  }
  // The path of a folder exists but is no sound file, so it must fail like the others.
  EXPECT_EQ(_output->LoadClip(_folder.Path()), 0);
}

TEST_P(AudioOutputTest, PlayStopAndPauseChangeTheState) {
  const VoiceId voice = VoiceWithClip();
  // The clip lasts only half a second. Looping keeps the voice from reaching its end and stopping
  // by itself between the checks.
  _output->SetLoop(voice, true);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);
  _output->Play(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing);
  _output->Pause(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Paused);
  _output->Play(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing);
  _output->Stop(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);
  // Pausing a stopped voice must leave it stopped, otherwise it would look as if it could be
  // resumed.
  _output->Pause(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);

  _output->Play(voice);
  _output->SetClip(voice, _clip);  // a new clip stops the voice
  EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);
  // Clip 0 takes the clip away, and playing a voice without one does nothing.
  _output->SetClip(voice, 0);
  _output->Play(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);
}

TEST_P(AudioOutputTest, ListenerGainAppliesToVoicesThatDoNotIgnoreIt) {
  const VoiceId effect = VoiceWithClip();
  const VoiceId music = VoiceWithClip();
  // The first flag exempts a voice from the listener's gain, the second from the listener's pause.
  _output->SetIgnoreListener(music, true, true);
  _output->SetGain(effect, 0.5f);
  _output->SetGain(music, 0.8f);
  _output->SetListenerGain(0.5f);

  EXPECT_FLOAT_EQ(_output->GetListenerGain(), 0.5f);
  EXPECT_FLOAT_EQ(_output->GetGain(effect), 0.5f);
  EXPECT_FLOAT_EQ(_output->GetGain(music), 0.8f);
  // The effect plays at 0.5 x 0.5 = 0.25 while its own gain still reads 0.5. The music ignores the
  // listener and stays at 0.8.
  EXPECT_FLOAT_EQ(EffectiveGain(effect), 0.25f);
  EXPECT_FLOAT_EQ(EffectiveGain(music), 0.8f);

  _output->SetListenerGain(0);
  EXPECT_FLOAT_EQ(EffectiveGain(effect), 0.0f);
  EXPECT_FLOAT_EQ(EffectiveGain(music), 0.8f);
  // Dropping the exemption takes effect at once, without setting a gain again: 0.8 x 0 = 0.
  _output->SetIgnoreListener(music, false, true);
  EXPECT_FLOAT_EQ(EffectiveGain(music), 0.0f);
  // A negative gain is raised to 0.
  _output->SetGain(effect, -1);
  EXPECT_FLOAT_EQ(_output->GetGain(effect), 0.0f);
}

// A voice reports Paused both when it was paused itself and when the listener holds it. The output
// must therefore remember the two causes separately to know which voices to resume.
TEST_P(AudioOutputTest, ListenerPauseResumesExactlyTheVoicesItPaused) {
  const VoiceId playing = VoiceWithClip();
  const VoiceId pausedBefore = VoiceWithClip();
  const VoiceId stopped = VoiceWithClip();
  const VoiceId music = VoiceWithClip();
  const VoiceId pausedDuring = VoiceWithClip();
  const VoiceId startedDuring = VoiceWithClip();
  for (const VoiceId voice : {playing, pausedBefore, stopped, music, pausedDuring, startedDuring}) {
    _output->SetLoop(voice, true);
  }
  _output->SetIgnoreListener(music, false, true);
  for (const VoiceId voice : {playing, pausedBefore, music, pausedDuring}) _output->Play(voice);
  _output->Pause(pausedBefore);

  // At this point four voices have been started, one of them paused again, and two were never
  // played.
  _output->SetListenerPaused(true);
  EXPECT_TRUE(_output->IsListenerPaused());
  EXPECT_EQ(_output->GetState(playing), VoiceState::Paused);
  EXPECT_EQ(_output->GetState(pausedDuring), VoiceState::Paused);
  EXPECT_EQ(_output->GetState(music), VoiceState::Playing);
  _output->Pause(pausedDuring);  // paused on purpose as well: stays paused
  _output->Play(startedDuring);  // held until the listener resumes
  EXPECT_EQ(_output->GetState(startedDuring), VoiceState::Paused);

  _output->SetListenerPaused(false);
  EXPECT_FALSE(_output->IsListenerPaused());
  EXPECT_EQ(_output->GetState(playing), VoiceState::Playing);
  EXPECT_EQ(_output->GetState(startedDuring), VoiceState::Playing);
  EXPECT_EQ(_output->GetState(music), VoiceState::Playing);
  // Resuming the listener must not start a voice that was paused on its own account, whether
  // before or during the listener's pause, nor one that was never played.
  EXPECT_EQ(_output->GetState(pausedBefore), VoiceState::Paused);
  EXPECT_EQ(_output->GetState(pausedDuring), VoiceState::Paused);
  EXPECT_EQ(_output->GetState(stopped), VoiceState::Stopped);
}

TEST_P(AudioOutputTest, ChangingIgnorePauseWhileTheListenerIsPaused) {
  const VoiceId voice = VoiceWithClip();
  _output->SetLoop(voice, true);
  _output->Play(voice);
  _output->SetListenerPaused(true);
  // Exempting a voice while the listener is paused must let it sound immediately, and taking the
  // exemption back must hold it again. It still counts as started, so it resumes with the
  // listener.
  _output->SetIgnoreListener(voice, false, true);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing);
  _output->SetIgnoreListener(voice, false, false);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Paused);
  _output->SetListenerPaused(false);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing);
}

TEST_P(AudioOutputTest, UnknownIdsAreIgnored) {
  const VoiceId destroyed = VoiceWithClip();
  _output->DestroyVoice(destroyed);
  const VoiceId live = _output->CreateVoice();
  // Covers the id 0, a voice already destroyed and a number never handed out. Setters must do
  // nothing with them, and getters must answer Stopped and gain 0 even after the calls that set
  // 0.3 and play.
  for (const VoiceId voice : {0, destroyed, 9999}) {
    SCOPED_TRACE(voice);
    _output->SetClip(voice, _clip);
    _output->SetLoop(voice, true);
    _output->SetGain(voice, 0.3f);
    _output->SetPitch(voice, 2);
    _output->SetSpatial(voice, true, 1, 2, 3);
    _output->SetDistanceRange(voice, 1, 10);
    _output->SetIgnoreListener(voice, true, true);
    _output->Play(voice);
    _output->Pause(voice);
    _output->Stop(voice);
    _output->DestroyVoice(voice);
    EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);
    EXPECT_EQ(_output->GetGain(voice), 0.0f);
  }
  for (const ClipId clip : {0, 9999}) {
    EXPECT_EQ(_output->ClipLength(clip), 0.0f);
    _output->PlayOneShot(clip, 1, false);
    // A live voice given an unknown clip behaves as if it had none, so Play leaves it stopped.
    _output->SetClip(live, clip);
    _output->Play(live);
    EXPECT_EQ(_output->GetState(live), VoiceState::Stopped);
  }
  // There is nothing to compare here: the update only has to get through after all the ignored
  // calls.
  _output->Update();
}

// Each factory is listed with the gain reader that matches its class, and the names end up in the
// test names.
INSTANTIATE_TEST_SUITE_P(Backends, AudioOutputTest,
                         ::testing::Values(Backend{"OpenAl", CreateOpenAl, OpenAlGain},
                                           Backend{"Null", [] { return std::make_unique<NullAudioOutput>(); }, NullGain}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
