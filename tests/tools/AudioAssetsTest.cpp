/*
 * Decodes the game's sound files with libsndfile and measures the samples themselves. Decode fills
 * a Decoded, Peak and Rms reduce it to linear amplitudes where 1.0 is full scale, and Db turns
 * their ratios into decibels for comparing loudness. The tests share no state: each decodes the
 * files it needs and stops if one cannot be read.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Decoded {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
  // A frame is one sample for every channel: 96000 stereo samples are 48000 frames. The check for
  // zero channels avoids a division by zero in an unfilled value.
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

bool Decode(const std::string& path, Decoded& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f == nullptr) return false;
  out.channels = info.channels;
  out.rate = info.samplerate;
  out.samples.resize(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t got = sf_readf_float(f, out.samples.data(), info.frames);
  // Fewer frames may be decoded than the header announces; cutting the rest keeps its zeros out of
  // the measurements.
  out.samples.resize(static_cast<size_t>(got) * info.channels);
  sf_close(f);
  // A file that opens but yields no frame counts as a failure, so callers may rely on at least
  // one.
  return got > 0;
}

double Peak(const Decoded& d) {
  double p = 0;
  for (float x : d.samples) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

// Averages the squares over all channels together: 0.5 and -0.5 give a mean of 0.25 and a result
// of 0.5. A range past the end is cut short.
double Rms(const Decoded& d, size_t firstFrame, size_t frames) {
  double sum = 0;
  const size_t end = std::min(d.Frames(), firstFrame + frames);
  for (size_t f = firstFrame; f < end; ++f) {
    for (int c = 0; c < d.channels; ++c) sum += static_cast<double>(d.samples[f * d.channels + c]) * d.samples[f * d.channels + c];
  }
  return std::sqrt(sum / std::max<size_t>(1, (end - firstFrame) * d.channels));
}

// The floor keeps silence finite at -180 dB; a ratio of 2 is about 6.02 dB.
double Db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-9)); }

std::string Asset(const std::string& name) { return std::string(GLYPHORA_ASSET_DIR) + "/" + name; }

class MusicLoop : public ::testing::TestWithParam<const char*> {};

// A loop must join without a click or a change of level: the last sample runs on into the first,
// and the 20 ms on either side of the loop point are about equally loud.
TEST_P(MusicLoop, JoinsSeamlesslyAndStaysBelowFullScale) {
  Decoded d;
  ASSERT_TRUE(Decode(Asset(std::string("Sounds/BGM/") + GetParam() + ".ogg"), d));
  const double seconds = static_cast<double>(d.Frames()) / d.rate;
  EXPECT_GE(seconds, 16.0);
  EXPECT_LE(seconds, 30.0);
  EXPECT_LT(Peak(d), 1.0);
  // Cannot wrap below zero, since Decode succeeded only with at least one frame.
  const size_t last = d.Frames() - 1;
  for (int c = 0; c < d.channels; ++c) {
    EXPECT_LT(std::fabs(d.samples[last * d.channels + c] - d.samples[c]), 0.05) << "channel " << c;
  }
  // At 48000 Hz this is 960 frames.
  const size_t window = static_cast<size_t>(0.02 * d.rate);
  const double head = Rms(d, 0, window);
  const double tail = Rms(d, d.Frames() - window, window);
  // The limit holds in both directions, so a tail twice or half as loud as the head just fails.
  EXPECT_LT(std::fabs(Db(tail / head)), 6.0) << "head " << head << " tail " << tail;
}

INSTANTIATE_TEST_SUITE_P(AgeTracks, MusicLoop,
                         ::testing::Values("stone", "classic", "medieval", "industrial", "global", "space", "egypt",
                                           "china"));

TEST(BalloonTune, LastsSixteenAndAHalfSecondsAndFadesOut) {
  Decoded d;
  ASSERT_TRUE(Decode(Asset("Sounds/BGM/balloon.ogg"), d));
  EXPECT_NEAR(static_cast<double>(d.Frames()) / d.rate, 16.5, 0.05);
  EXPECT_LT(Peak(d), 1.0);
  const size_t window = static_cast<size_t>(0.05 * d.rate);
  // The last 50 ms must lie about 26 dB below the tune's overall level.
  EXPECT_LT(Rms(d, d.Frames() - window, window), Rms(d, 0, d.Frames()) * 0.05);
}

// Music and effects are mastered to one loudness, so no sound jumps out when another plays.
TEST(Mastering, EveryTrackAndEffectHasTheSameLoudnessAndHeadroom) {
  const char* music[] = {"stone", "classic", "medieval", "industrial", "global", "space", "egypt", "china", "balloon"};
  std::vector<double> levels;
  for (const char* name : music) {
    Decoded d;
    ASSERT_TRUE(Decode(Asset(std::string("Sounds/BGM/") + name + ".ogg"), d)) << name;
    levels.push_back(Db(Rms(d, 0, d.Frames())));
  }
  // Comparing the extremes covers every pair: levels from -18.5 to -17 dB differ by 1.5 and pass.
  const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_LT(*hi - *lo, 2.0);
  const char* effects[] = {"button", "Button", "UI_Button", "popup", "move", "match", "makewonder", "rewind_short",
                           "broom", "stick", "5sec_fx_bg", "score_up"};
  for (const char* name : effects) {
    Decoded d;
    ASSERT_TRUE(Decode(Asset(std::string("Sounds/SFX/") + name + ".wav"), d)) << name;
    // Effects are checked by peak alone, which must lie between 0.1 and 0.95.
    EXPECT_LT(Peak(d), 0.95) << name;
    EXPECT_GT(Peak(d), 0.1) << name << " is nearly silent";
  }
}

TEST(ScoreUpEffect, LoopsWithoutAJump) {
  Decoded d;
  ASSERT_TRUE(Decode(Asset("Sounds/SFX/score_up.wav"), d));
  const size_t last = d.Frames() - 1;
  EXPECT_LT(std::fabs(d.samples[last * d.channels] - d.samples[0]), 0.05);
}

TEST(ButtonEffects, TheTwoCaseVariantsAreDifferentSounds) {
  Decoded lower;
  Decoded upper;
  ASSERT_TRUE(Decode(Asset("Sounds/SFX/button.wav"), lower));
  ASSERT_TRUE(Decode(Asset("Sounds/SFX/Button.wav"), upper));
  // On a file system that ignores case both names could open one file, and the samples would then
  // be equal.
  EXPECT_NE(lower.samples, upper.samples);
}

}  // namespace
