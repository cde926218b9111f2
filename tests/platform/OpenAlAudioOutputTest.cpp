/*
 * Tests the OpenAL backend by asking OpenAL itself about the sources and buffers behind voices and
 * clips. One fixture covers short clips held in a single buffer, voice settings and one-shot
 * effects; the other covers long clips streamed from their file. Both normally run on the null
 * driver, which needs no sound hardware but plays in real time, so tests about endings wait with a
 * deadline. Update has to be called repeatedly for finished one-shots to be reclaimed and for
 * streams to go on.
 */
#include "platform/audio/OpenAlAudioOutput.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestClips.h"
#include "TempFolder.h"
#include "platform/Log.h"

// What the OpenAL backend hands to OpenAL: sources, buffers and their properties.
namespace platform {
namespace {

class OpenAlAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    ClearLog();
    // Has to precede Create, because OpenAL Soft reads the variable when it starts up. The final 0
    // keeps a driver already chosen in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    _output = OpenAlAudioOutput::Create();
    ASSERT_NE(_output, nullptr) << "OpenAL's null device could not be opened (ALSOFT_DRIVERS=null)";
    ASSERT_TRUE(WriteSine(_folder / "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 0.5));
    ASSERT_TRUE(WriteSine(_folder / "blip.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.05));
    _clip = _output->LoadClip(_folder / "stereo.wav");
    _blip = _output->LoadClip(_folder / "blip.ogg");
    ASSERT_NE(_clip, 0);
    ASSERT_NE(_blip, 0);
  }
  void TearDown() override { SetLogEcho(true); }

  // The -1 start value makes a failed query visible, since OpenAL leaves the output untouched on
  // an error.
  ALint SourceInt(VoiceId voice, ALenum property) const {
    ALint value = -1;
    alGetSourcei(_output->SourceOf(voice), property, &value);
    return value;
  }
  ALfloat SourceFloat(VoiceId voice, ALenum property) const {
    ALfloat value = -1;
    alGetSourcef(_output->SourceOf(voice), property, &value);
    return value;
  }
  std::array<ALfloat, 3> SourcePosition(VoiceId voice) const {
    std::array<ALfloat, 3> position{-1, -1, -1};
    alGetSource3f(_output->SourceOf(voice), AL_POSITION, &position[0], &position[1], &position[2]);
    return position;
  }

  TempFolder _folder;
  // Declared after _folder and so destroyed first, while the folder object holding the clip files
  // still exists.
  std::unique_ptr<OpenAlAudioOutput> _output;
  ClipId _clip = 0;
  ClipId _blip = 0;
};

TEST_F(OpenAlAudioOutputTest, ClipBecomesA16BitBufferOfItsChannels) {
  const VoiceId voice = _output->CreateVoice();
  _output->SetClip(voice, _clip);
  const auto buffer = static_cast<ALuint>(SourceInt(voice, AL_BUFFER));
  ASSERT_TRUE(alIsBuffer(buffer));
  ALint channels = 0, bits = 0, frequency = 0, size = 0;
  alGetBufferi(buffer, AL_CHANNELS, &channels);
  alGetBufferi(buffer, AL_BITS, &bits);
  alGetBufferi(buffer, AL_FREQUENCY, &frequency);
  alGetBufferi(buffer, AL_SIZE, &size);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(frequency, 22050);
  // Half a second at 22050 Hz is 11025 frames, each with 2 channels of 2 bytes: 44100 bytes.
  EXPECT_EQ(size, 11025 * 2 * 2);
}

TEST_F(OpenAlAudioOutputTest, VoiceSettingsReachTheSource) {
  const VoiceId voice = _output->CreateVoice();
  _output->SetClip(voice, _clip);
  // A voice that is not spatial is relative to the listener. With position zero it sits at the
  // listener, so distance does not change its loudness.
  EXPECT_EQ(SourceInt(voice, AL_SOURCE_RELATIVE), AL_TRUE);
  _output->SetLoop(voice, true);
  _output->SetPitch(voice, 1.5f);
  _output->SetGain(voice, 0.7f);
  _output->Play(voice);
  EXPECT_EQ(SourceInt(voice, AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(SourceInt(voice, AL_LOOPING), AL_TRUE);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_PITCH), 1.5f);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_GAIN), 0.7f);

  // Once spatial, the source uses world coordinates, so the position is no longer relative to the
  // listener.
  _output->SetSpatial(voice, true, 1, 2, 3);
  EXPECT_EQ(SourceInt(voice, AL_SOURCE_RELATIVE), AL_FALSE);
  EXPECT_EQ(SourcePosition(voice), (std::array<ALfloat, 3>{1, 2, 3}));
  _output->SetDistanceRange(voice, 5, 40);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_REFERENCE_DISTANCE), 5);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_MAX_DISTANCE), 40);
  // Turning spatial off ignores the coordinates passed along and resets the position to zero;
  // keeping 1, 2, 3 would place the sound off to one side of the listener.
  _output->SetSpatial(voice, false, 1, 2, 3);
  EXPECT_EQ(SourceInt(voice, AL_SOURCE_RELATIVE), AL_TRUE);
  EXPECT_EQ(SourcePosition(voice), (std::array<ALfloat, 3>{0, 0, 0}));

  // The listener pause stops a playing source and resumes it without another Play.
  _output->SetListenerPaused(true);
  EXPECT_EQ(SourceInt(voice, AL_SOURCE_STATE), AL_PAUSED);
  _output->SetListenerPaused(false);
  EXPECT_EQ(SourceInt(voice, AL_SOURCE_STATE), AL_PLAYING);
  // OpenAL keeps an error until it is asked for, so this one check covers the calls made above.
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OpenAlAudioOutputTest, DestroyedVoiceFreesItsSource) {
  const VoiceId voice = _output->CreateVoice();
  // The OpenAL name is kept here because the voice maps to 0 once destroyed.
  const ALuint source = _output->SourceOf(voice);
  ASSERT_TRUE(alIsSource(source));
  _output->DestroyVoice(voice);
  EXPECT_FALSE(alIsSource(source));
  EXPECT_EQ(_output->SourceOf(voice), 0u);
}

// Runs Update until exactly `count` one-shots are held, and gives up after five seconds. The short
// sleep lets the device play on between checks.
bool WaitForOneShots(OpenAlAudioOutput& output, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    output.Update();
    if (output.OneShotCount() == count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(OpenAlAudioOutputTest, OneShotsAreReclaimedOnceTheyEnd) {
  _output->PlayOneShot(_blip, 1, false);
  _output->PlayOneShot(_blip, 1, true);
  EXPECT_EQ(_output->OneShotCount(), 2);
  EXPECT_TRUE(WaitForOneShots(*_output, 0)) << "one-shots still held: " << _output->OneShotCount();

  // A one-shot held by the listener pause is not finished and must survive Update.
  _output->SetListenerPaused(true);
  _output->PlayOneShot(_blip, 1, false);
  // Three times the clip's 50 ms, so without the pause it would have ended by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  _output->Update();
  EXPECT_EQ(_output->OneShotCount(), 1);
  _output->SetListenerPaused(false);
  EXPECT_TRUE(WaitForOneShots(*_output, 0));
}

TEST_F(OpenAlAudioOutputTest, ManyOneShotsWithoutUpdateReuseFinishedSources) {
  // More one-shots than the device has sources: finished ones are reclaimed to make room.
  for (int i = 0; i < 400; ++i) {
    _output->PlayOneShot(_blip, 1, false);
    // After plays 100, 200, 300 and 400 the wait outlasts the 50 ms clip. Finished sources pile up
    // with no Update to collect them, so PlayOneShot has to do it.
    if (i % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  EXPECT_GT(_output->OneShotCount(), 0);
  // Fewer than 400 held shows that some were reclaimed inside PlayOneShot itself.
  EXPECT_LT(_output->OneShotCount(), 400);
  EXPECT_FALSE(LogContains("no free sound source"));
  EXPECT_TRUE(WaitForOneShots(*_output, 0));
  // An ordinary voice must still get a source after the burst.
  const VoiceId voice = _output->CreateVoice();
  EXPECT_NE(voice, 0);
}

TEST_F(OpenAlAudioOutputTest, OneShotsAreCappedTheOldestGivingWay) {
  // Overlapping effects (a fast game) never hold more than the pool.
  for (int i = 0; i < 3 * OpenAlAudioOutput::kMaxOneShots; ++i) {
    // The half-second clip is long compared with the loop, so the count is held down by replacing
    // old one-shots, not by their ending.
    _output->PlayOneShot(_clip, 1, false);
    _output->Update();
  }
  EXPECT_EQ(_output->OneShotCount(), OpenAlAudioOutput::kMaxOneShots);
  EXPECT_FALSE(LogContains("no free sound source"));
  EXPECT_TRUE(WaitForOneShots(*_output, 0));
}

// Long clips played from their file through a few small buffers.
class OpenAlStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // With 0.3 given here the one-second music is streamed, while the 0.2-second clip is loaded
    // whole.
    _output = OpenAlAudioOutput::Create(0.3f);
    ASSERT_NE(_output, nullptr);
    ASSERT_TRUE(WriteSine(_folder / "music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 1.0));
    ASSERT_TRUE(WriteSine(_folder / "short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.2));
    _music = _output->LoadClip(_folder / "music.ogg");
    ASSERT_NE(_music, 0);
  }
  void TearDown() override { SetLogEcho(true); }

  // Calls Update like the frame loop until the voice stops or `seconds` pass.
  bool PlaysOutWithin(VoiceId voice, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      _output->Update();
      if (_output->GetState(voice) == VoiceState::Stopped) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TempFolder _folder;
  std::unique_ptr<OpenAlAudioOutput> _output;
  ClipId _music = 0;
};

TEST_F(OpenAlStreamTest, LongClipsStreamThroughSmallBuffersAndPlayOut) {
  EXPECT_TRUE(_output->IsStreamed(_music));
  EXPECT_FALSE(_output->IsStreamed(_output->LoadClip(_folder / "short.wav")));
  EXPECT_NEAR(_output->ClipLength(_music), 1.0, 0.01);

  const VoiceId voice = _output->CreateVoice();
  _output->SetClip(voice, _music);
  _output->Play(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing) << "playing from the moment Play is asked";
  // The state is already Playing before this first Update; the source itself is examined after it.
  _output->Update();
  const ALuint source = _output->SourceOf(voice);
  ALint queued = 0, looping = -1, state = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(source, AL_LOOPING, &looping);
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
  // At least one buffer must be waiting, and the queue may not exceed the stream's fixed set.
  EXPECT_GT(queued, 0);
  EXPECT_LE(queued, OpenAlStream::kBufferCount);
  EXPECT_EQ(looping, AL_FALSE);
  // Four seconds leave ample slack for a one-second clip.
  EXPECT_TRUE(PlaysOutWithin(voice, 4.0)) << "a stream that does not loop ends";

  // Played again from the start after it ended; paused and resumed it goes on.
  _output->Play(voice);
  _output->Update();
  _output->Pause(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Paused);
  // Play after Pause resumes, whereas Play after the end, as above, starts the clip again.
  _output->Play(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing);
  _output->Stop(voice);
  EXPECT_EQ(_output->GetState(voice), VoiceState::Stopped);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OpenAlStreamTest, LoopingStreamGoesOnPastItsLengthAndHonoursTheListenerPause) {
  const VoiceId voice = _output->CreateVoice();
  _output->SetClip(voice, _music);
  _output->SetLoop(voice, true);
  _output->Play(voice);
  // The wait is longer than the one-second clip, so a voice still playing must have wrapped round
  // to the start. False here means the time ran out before it stopped.
  EXPECT_FALSE(PlaysOutWithin(voice, 1.6)) << "a looping stream keeps playing";
  ALint state = 0;
  alGetSourcei(_output->SourceOf(voice), AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);

  // Asked to play while the listener is paused: held until it resumes, not started by Update.
  _output->Stop(voice);
  // The pause comes before Play, so the request is remembered: the voice reports Paused through an
  // Update and starts once the listener resumes.
  _output->SetListenerPaused(true);
  _output->Play(voice);
  _output->Update();
  EXPECT_EQ(_output->GetState(voice), VoiceState::Paused);
  _output->SetListenerPaused(false);
  _output->Update();
  EXPECT_EQ(_output->GetState(voice), VoiceState::Playing);
  _output->DestroyVoice(voice);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace
}  // namespace platform
