/*
 * Checks Base64 encoding and decoding against known pairs, then the inputs that Decode must
 * refuse. Two tables drive the parameterized tests: one compares exact text and bytes, the other
 * looks for the reason inside the error message. Separate tests cover all 256 byte values and
 * white space between symbols.
 */
#include "data/Base64.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Vector {
  const char* plain;
  const char* encoded;
};

class Base64Vector : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vector, EncodesAndDecodes) {
  EXPECT_EQ(Base64::Encode(Bytes(GetParam().plain)), GetParam().encoded);
  const auto decoded = Base64::Decode(GetParam().encoded);
  ASSERT_TRUE(decoded.IsOk()) << decoded.Error();
  EXPECT_EQ(decoded.Value(), Bytes(GetParam().plain));
}

// Lengths from zero to six cover each remainder modulo three: one byte left over gives two padding
// signs, two give one, and none gives no padding.
INSTANTIATE_TEST_SUITE_P(Base64, Base64Vector,
                         ::testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="}, Vector{"foo", "Zm9v"},
                                           Vector{"foob", "Zm9vYg=="}, Vector{"fooba", "Zm9vYmE="},
                                           Vector{"foobar", "Zm9vYmFy"}));

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const std::string text = Base64::Encode(all);
  // The two symbols that are neither letters nor digits must turn up, so that the round trip
  // covers them too.
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  const auto decoded = Base64::Decode(text);
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.Value(), all);
}

TEST(Base64, SkipsWhiteSpaceBetweenSymbols) {
  const auto decoded = Base64::Decode(" Zm9v\r\nYmFy\n");
  ASSERT_TRUE(decoded.IsOk()) << decoded.Error();
  EXPECT_EQ(decoded.Value(), Bytes("foobar"));
}

struct BadText {
  const char* text;
  // Searched for as a part of the message, so the wording around it is free to change.
  const char* expectedError;
};

class Base64BadText : public ::testing::TestWithParam<BadText> {};

TEST_P(Base64BadText, IsRefusedWithTheReason) {
  const auto decoded = Base64::Decode(GetParam().text);
  ASSERT_FALSE(decoded.IsOk());
  EXPECT_NE(decoded.Error().find(GetParam().expectedError), std::string::npos) << decoded.Error();
}

// Positions count from zero, so the '!' after Zm9v is at 4. A byte outside ASCII is reported by
// its hex value, and the URL-safe '-' is refused.
INSTANTIATE_TEST_SUITE_P(Base64, Base64BadText,
                         ::testing::Values(BadText{"Zm9", "length 3 is not a multiple of four"},
                                           BadText{"Zg=", "not a multiple of four"},
                                           BadText{"Zm9v!A==", "invalid character '!' at position 4"},
                                           BadText{"Zm9v-_==", "invalid character '-'"},
                                           BadText{"Zm\xC3\xA9", "invalid character byte 0xC3"},
                                           BadText{"Z===", "misplaced padding"},
                                           BadText{"=Zm9", "misplaced padding"},
                                           BadText{"Zm=v", "data after padding"},
                                           BadText{"Zg==Zm9v", "data after padding"}));

}  // namespace
}  // namespace glyphora
