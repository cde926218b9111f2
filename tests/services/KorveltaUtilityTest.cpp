/*
 * Checks number, date, colour, point and placeholder helpers against worked cases, mostly as
 * parameter tables that pair an input with its exact result. Number helpers called without a
 * format use the one last set by SetLocale, which is shared by the whole process, so the number
 * tests run in a fixture that resets it. Tests that need another format either pass it explicitly
 * or set the locale and leave the reset to the fixture. The date default that depends on today is
 * tested with a fixed clock, so results do not change with the day of the run.
 */
#include "services/KorveltaUtility.h"

#include <gtest/gtest.h>

#include <climits>

namespace glyphora {
namespace {

using NumberFormat = KorveltaUtility::NumberFormat;

// Each test starts and ends with the English number format.
class KorveltaUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { KorveltaUtility::SetLocale("en"); }
  // Runs even when an assertion ends a test early, so a locale such as "de" cannot leak into the
  // next test.
  void TearDown() override { KorveltaUtility::SetLocale("en"); }
};

// ---- Numbers -----------------------------------------------------------------------------------

struct GroupedCase {
  std::int32_t number;
  const char* text;
};

// Joins the locale reset of the fixture with a parameter, so each case runs between its own SetUp
// and TearDown.
class DecimalMarkNumber : public KorveltaUtilityTest, public ::testing::WithParamInterface<GroupedCase> {};

TEST_P(DecimalMarkNumber, GroupsThousandsInEnglish) {
  EXPECT_EQ(KorveltaUtility::GetDecimalMarkNumber(GetParam().number), GetParam().text);
}

// The sign does not count as a digit: -999 gets no mark, while -1234 gets one. INT_MIN has no
// positive counterpart in 32 bits, so this case fails for code that simply negates the number
// before grouping.
INSTANTIATE_TEST_SUITE_P(KorveltaUtility, DecimalMarkNumber,
                         ::testing::Values(GroupedCase{0, "0"}, GroupedCase{999, "999"}, GroupedCase{1000, "1,000"},
                                           GroupedCase{12345, "12,345"}, GroupedCase{1234567, "1,234,567"},
                                           GroupedCase{-1234, "-1,234"}, GroupedCase{-999, "-999"},
                                           GroupedCase{INT_MIN, "-2,147,483,648"}));

struct LocaleCase {
  const char* locale;
  const char* grouped;  // 1234567
};

class LocaleFormat : public KorveltaUtilityTest, public ::testing::WithParamInterface<LocaleCase> {};

// The format is passed in, so the English locale set by the fixture plays no part in the result.
TEST_P(LocaleFormat, ChoosesTheLocalesGroupingMark) {
  EXPECT_EQ(KorveltaUtility::GetDecimalMarkNumber(1234567, NumberFormat::ForLocale(GetParam().locale)), GetParam().grouped);
}

// Locale names are accepted with "-" or "_" and in upper case. The region can matter: pt-BR groups
// with dots, pt_PT with no-break spaces. An empty or unknown name takes the English form. The
// no-break space U+00A0 and the narrow U+202F are written as escapes because they look like plain
// spaces in source.
INSTANTIATE_TEST_SUITE_P(KorveltaUtility, LocaleFormat,
                         ::testing::Values(LocaleCase{"en", "1,234,567"}, LocaleCase{"en-US", "1,234,567"},
                                           LocaleCase{"ko", "1,234,567"}, LocaleCase{"zh-TW", "1,234,567"},
                                           LocaleCase{"ja", "1,234,567"}, LocaleCase{"th", "1,234,567"},
                                           LocaleCase{"de-DE", "1.234.567"}, LocaleCase{"es", "1.234.567"},
                                           LocaleCase{"it", "1.234.567"}, LocaleCase{"tr", "1.234.567"},
                                           LocaleCase{"vi", "1.234.567"}, LocaleCase{"pt-BR", "1.234.567"},
                                           LocaleCase{"pt_PT", "1\u00A0234\u00A0567"}, LocaleCase{"RU", "1\u00A0234\u00A0567"},
                                           LocaleCase{"fr", "1\u202F234\u202F567"}, LocaleCase{"", "1,234,567"},
                                           LocaleCase{"xx-YY", "1,234,567"}));

// One locale steers both marks: under "de" the group mark becomes a dot and the decimal mark a
// comma, also inside the short form "1,5K". Setting "en" again at the end shows that a later call
// replaces the format at once.
TEST_F(KorveltaUtilityTest, TheLocaleSetOnItDecidesGroupingAndDecimalMarks) {
  KorveltaUtility::SetLocale("de");
  EXPECT_EQ(KorveltaUtility::GetDecimalMarkNumber(12345), "12.345");
  EXPECT_EQ(KorveltaUtility::GetFloat1String(2.5f), "2,5");
  EXPECT_EQ(KorveltaUtility::GetNumeralSystemString(1500.0f), "1,5K");
  KorveltaUtility::SetLocale("en");
  EXPECT_EQ(KorveltaUtility::GetDecimalMarkNumber(12345), "12,345");
}

// Two digits are a minimum, not a limit, so 123 stays whole. The minus sign is not counted, which
// makes -7 "-07" and not "-7".
TEST_F(KorveltaUtilityTest, LeadingZerosGiveAtLeastTwoDigits) {
  EXPECT_EQ(KorveltaUtility::GetLeadingZerosNumber(7), "07");
  EXPECT_EQ(KorveltaUtility::GetLeadingZerosNumber(0), "00");
  EXPECT_EQ(KorveltaUtility::GetLeadingZerosNumber(12), "12");
  EXPECT_EQ(KorveltaUtility::GetLeadingZerosNumber(123), "123");
  EXPECT_EQ(KorveltaUtility::GetLeadingZerosNumber(-7), "-07");
}

struct FloatCase {
  float number;
  const char* twoDecimals;
  const char* oneDecimal;
};

class FloatText : public KorveltaUtilityTest, public ::testing::WithParamInterface<FloatCase> {};

// Both texts are rounded from the number itself, not one from the other, and then lose trailing
// zeros: 9.96 stays "9.96" with two decimals, but with one decimal becomes 10.0 and is written
// "10".
TEST_P(FloatText, RoundsHalfAwayFromZeroAndDropsTrailingZeros) {
  EXPECT_EQ(KorveltaUtility::GetFloat2String(GetParam().number), GetParam().twoDecimals) << GetParam().number;
  EXPECT_EQ(KorveltaUtility::GetFloat1String(GetParam().number), GetParam().oneDecimal) << GetParam().number;
}

// 0.125 is exact in binary and so a true tie, which goes up to "0.13". -0.001 rounds to zero and
// must not keep its sign as "-0". 1e20f really holds 100000002004087734272, so its expected text
// has zeros in place of the digits beyond float precision.
INSTANTIATE_TEST_SUITE_P(KorveltaUtility, FloatText,
                         ::testing::Values(FloatCase{2.5f, "2.5", "2.5"}, FloatCase{3.0f, "3", "3"},
                                           FloatCase{0.125f, "0.13", "0.1"}, FloatCase{2.45f, "2.45", "2.5"},
                                           FloatCase{0.05f, "0.05", "0.1"}, FloatCase{9.96f, "9.96", "10"},
                                           FloatCase{9.999f, "10", "10"}, FloatCase{-2.5f, "-2.5", "-2.5"},
                                           FloatCase{0.001f, "0", "0"}, FloatCase{-0.001f, "0", "0"},
                                           FloatCase{0.0f, "0", "0"}, FloatCase{1234567.0f, "1234567", "1234567"},
                                           FloatCase{1e20f, "100000000000000000000", "100000000000000000000"}));

struct ShortFormCase {
  float number;
  const char* text;
};

class NumeralSystem : public KorveltaUtilityTest, public ::testing::WithParamInterface<ShortFormCase> {};

// The unit is fixed by the size of the unrounded number. 999999 is below a million, so it is
// divided by a thousand, and 999.999 then rounds to "1000K" instead of moving on to "1M".
TEST_P(NumeralSystem, ChoosesTheLetterBeforeRounding) {
  EXPECT_EQ(KorveltaUtility::GetNumeralSystemString(GetParam().number), GetParam().text) << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(KorveltaUtility, NumeralSystem,
                         ::testing::Values(ShortFormCase{0.0f, "0"}, ShortFormCase{0.5f, "1"}, ShortFormCase{-0.5f, "0"},
                                           ShortFormCase{-3.5f, "-3"}, ShortFormCase{999.2f, "1000"},
                                           ShortFormCase{1000.0f, "1K"}, ShortFormCase{1500.0f, "1.5K"},
                                           ShortFormCase{999999.0f, "1000K"}, ShortFormCase{2000000.0f, "2M"},
                                           ShortFormCase{1234567.0f, "1.2M"}, ShortFormCase{3.5e9f, "3.5B"},
                                           ShortFormCase{1e12f, "1T"}, ShortFormCase{2.5e13f, "25T"}));

// ---- Dates -------------------------------------------------------------------------------------

bool SameTime(const platform::DateTime& a, const platform::DateTime& b) {
  // Compares down to the second; a fraction in a parsed text is not looked at.
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// This is also a form the parser takes: the first text appears again in the DateText cases with
// the same fields.
TEST_F(KorveltaUtilityTest, WritesDatesWithTwoDigitFieldsAndA24HourClock) {
  EXPECT_EQ(KorveltaUtility::DateTimeToString({2024, 3, 5, 9, 7, 3}), "2024/03/05 09:07:03");
  EXPECT_EQ(KorveltaUtility::DateTimeToString({2000, 12, 31, 23, 11, 11}), "2000/12/31 23:11:11");
}

// Counting back must cross month and year ends. From 5 March 2024, five days lead to 29 February,
// as 2024 is a leap year, and five more to the 24th. From 3 January, three days lead to 31
// December 2023 and seven more to the 24th. The clock's time of day is dropped.
TEST_F(KorveltaUtilityTest, EmptyTextIsMidnightTenDaysBeforeToday) {
  const platform::FixedClock inMarch({2024, 3, 5, 15, 30, 0});
  const auto march = KorveltaUtility::StringToDateTime("", inMarch);
  ASSERT_TRUE(march.has_value());
  EXPECT_TRUE(SameTime(*march, {2024, 2, 24, 0, 0, 0})) << KorveltaUtility::DateTimeToString(*march);

  const platform::FixedClock newYear({2024, 1, 3, 8, 0, 0});
  const auto january = KorveltaUtility::StringToDateTime("", newYear);
  ASSERT_TRUE(january.has_value());
  EXPECT_TRUE(SameTime(*january, {2023, 12, 24, 0, 0, 0})) << KorveltaUtility::DateTimeToString(*january);
}

struct DateCase {
  const char* text;
  platform::DateTime expected;
};

class DateText : public KorveltaUtilityTest, public ::testing::WithParamInterface<DateCase> {};

// Each text carries its full date, so the expected values hold on whatever day the test runs.
TEST_P(DateText, ParsesGeneralDateAndTimeTexts) {
  const auto date = KorveltaUtility::StringToDateTime(GetParam().text);
  ASSERT_TRUE(date.has_value()) << GetParam().text;
  EXPECT_TRUE(SameTime(*date, GetParam().expected)) << GetParam().text << " gave " << KorveltaUtility::DateTimeToString(*date);
}

// Dates may start with the year or, with slashes, with the month. A missing time means midnight,
// and missing seconds mean 0. 12 PM stays 12, 12 am becomes 0 and 9 PM becomes 21. The fraction
// and the "Z" are accepted but do not shift the hour, and blanks around the text are ignored.
INSTANTIATE_TEST_SUITE_P(KorveltaUtility, DateText,
                         ::testing::Values(DateCase{"2000/12/31 12:11:11", {2000, 12, 31, 12, 11, 11}},
                                           DateCase{"2024/03/05 09:07:03", {2024, 3, 5, 9, 7, 3}},
                                           DateCase{"2024-03-05T09:07:03", {2024, 3, 5, 9, 7, 3}},
                                           DateCase{"2024-03-05T09:07:03.250Z", {2024, 3, 5, 9, 7, 3}},
                                           DateCase{"2024.3.5", {2024, 3, 5, 0, 0, 0}},
                                           DateCase{"2000/2/29 7:05", {2000, 2, 29, 7, 5, 0}},
                                           DateCase{"12/31/2000 12:11:11 PM", {2000, 12, 31, 12, 11, 11}},
                                           DateCase{"12/31/2000 12:11:11 am", {2000, 12, 31, 0, 11, 11}},
                                           DateCase{"3/5/2024 9:07:03 PM", {2024, 3, 5, 21, 7, 3}},
                                           DateCase{"  2024/03/05 09:07:03  ", {2024, 3, 5, 9, 7, 3}}));

TEST_F(KorveltaUtilityTest, TextsThatAreNotDatesGiveNoValue) {
  // 1900 is no leap year, being divisible by 100 but not by 400. Hour 13 clashes with PM, the
  // separators within a date must match, and an hour needs its minutes. A single blank is not the
  // empty text, so it gives no value instead of the date ten days back.
  for (const char* text : {"2000/13/01 00:00:00", "2001/02/29", "1900/02/29", "2000/12/31 24:00:00", "2000/12/31 12:60:00",
                           "2000/12/31 13:00:00 PM", "2000/12-31", "yesterday", "2000/12/31 12:11:11 later", " ",
                           "20000/12/31", "2000/12/31 12"}) {
    EXPECT_FALSE(KorveltaUtility::StringToDateTime(text).has_value()) << text;
  }
}

// ---- Interface conversions ---------------------------------------------------------------------

TEST_F(KorveltaUtilityTest, ScalesColoursAndScreenPoints) {
  // Each channel is divided by 255, alpha included: 51 / 255 = 0.2 and 127.5 / 255 = 0.5.
  const platform::Rgba colour = KorveltaUtility::GetColor255(255, 0, 51, 127.5f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_FLOAT_EQ(colour.g, 0.0f);
  EXPECT_FLOAT_EQ(colour.b, 0.2f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);

  const auto point = KorveltaUtility::ConvertMousePointToUIPoint({100, 200}, 1500);
  EXPECT_FLOAT_EQ(point.x, 50);
  EXPECT_FLOAT_EQ(point.y, 100);
  // A size of 0 cannot serve as a divisor, so the point comes back unscaled.
  const auto unscaled = KorveltaUtility::ConvertMousePointToUIPoint({100, 200}, 0);
  EXPECT_FLOAT_EQ(unscaled.y, 200);
}

// Uses no fixture, because replacing text does not depend on the number format.
TEST(KorveltaUtilityText, PlaceholdersAreReplacedEverywhereButNotInTheValue) {
  struct Case {
    const char* text;
    const char* placeholder;
    const char* value;
    const char* expected;
  };
  // The search has to go on behind each inserted value; scanning "a*b" again would find its "*"
  // without end. An empty placeholder would match at every position, so it must leave the text as
  // it is.
  const Case cases[] = {
      {"Level * (*)", "*", "12", "Level 12 (12)"},
      {"You got * x@!", "@", "3", "You got * x3!"},
      {"* and *", "*", "a*b", "a*b and a*b"},  // the value's own "*" stays
      {"no placeholder", "*", "9", "no placeholder"},
      {"keep", "", "9", "keep"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KorveltaUtility::ReplaceAll(c.text, c.placeholder, c.value), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace glyphora
