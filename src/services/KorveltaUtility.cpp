/*
 * Turns numbers and dates into display text and reads dates back from text. Number formatting
 * shares one current NumberFormat, held in CurrentFormat and replaced by SetNumberFormat, so the
 * locale's format has to be set before text is built. Integers go through GroupDigits and floats
 * through FormatMaxDecimals, which works on decimal digits instead of binary values. Dates are
 * read by DateScanner, which moves a position through the text and is rewound when one layout
 * fails and another is tried. Small helpers for placeholders, colors and pointer positions need no
 * shared state.
 */
#include "services/KorveltaUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace glyphora {
namespace {

using NumberFormat = KorveltaUtility::NumberFormat;

// Both spaces forbid a line break, so a grouped number is not split across two lines of a label.
constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";

// Built on first use, so it is ready even for a call made during static initialization.
// GetNumberFormat returns a reference to this same object, so a later SetNumberFormat shows
// through it.
NumberFormat& CurrentFormat() {
  static NumberFormat format;
  return format;
}

std::string Lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Underscores become hyphens so that "pt_BR" and "pt-BR" are treated alike. The cast to
    // unsigned char is needed because std::tolower is undefined for negative values.
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  for (const std::string_view option : options) {
    if (value == option) return true;
  }
  return false;
}

// Digits of |number| with a separator between groups of three.
std::string GroupDigits(std::int64_t number, std::string_view separator) {
  const bool negative = number < 0;
  // The 64-bit parameter lets the smallest 32-bit number, -2147483648, be negated without
  // overflow.
  const std::string digits = std::to_string(negative ? -number : number);
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: 1234567 has six
    // left after the 1 and three after the 4, giving 1,234,567 with a comma. The test for i > 0
    // prevents a leading separator in 123456.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// A float with at most `maxDecimals` decimals and no trailing zeros. Like the game's runtime it
// first takes the value to 7 significant digits, then rounds half away from zero.
std::string FormatMaxDecimals(float number, int maxDecimals, const NumberFormat& format) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  // Prints one digit, a point, six digits and an exponent, such as 1.234560e+03. The fixed layout
  // is what allows the digits to be taken from offsets 0 and 2 and the exponent from offset 9. The
  // sign is left out here and added at the end.
  std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(number)));
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 6);
  int pointPosition = std::atoi(buffer + 9) + 1;  // digits before the decimal point
  // Number of digits that survive. For 1234.56 with one decimal, the digits are 1234560, the point
  // stands after 4 of them and 5 are kept; the next digit is 6, so 12345 becomes 12346 and the
  // result 1234.6.
  const int keep = pointPosition + maxDecimals;
  // Even the first digit lies more than one place beyond the last decimal kept, so it cannot round
  // up to anything. At exactly 0 it still can: 0.007 with two decimals becomes 0.01.
  if (keep < 0) return "0";
  if (keep < static_cast<int>(digits.size())) {
    const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
      // Every kept digit was a 9, so the carry adds a digit in front and moves the point: 9.996
      // with two decimals goes from 999 to 1000 and reads 10.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++pointPosition;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
  }
  const auto size = static_cast<int>(digits.size());
  std::string integer = "0";
  std::string fraction;
  if (pointPosition > 0) {
    integer = digits.substr(0, static_cast<std::size_t>(std::min(pointPosition, size)));
    // Large values have more integer places than the seven digits held, so the rest is filled with
    // zeros.
    if (pointPosition > size) integer.append(static_cast<std::size_t>(pointPosition - size), '0');
    if (pointPosition < size) fraction = digits.substr(static_cast<std::size_t>(pointPosition));
  } else {
    // Values below 0.1 need zeros between the point and the first digit: 0.05 has its point
    // position at -1 and gets one.
    fraction = std::string(static_cast<std::size_t>(-pointPosition), '0') + digits;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
  const bool isZero = integer == "0" && fraction.empty();
  // A negative value that rounds to zero is written as 0, without a sign.
  std::string out = number < 0 && !isZero ? "-" : "";
  out += integer;
  if (!fraction.empty()) out += format.decimalSeparator + fraction;
  return out;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads a date and time text piece by piece.
class DateScanner {
 public:
  explicit DateScanner(std::string_view text) : _text(text) {}

  // Reads a run of digits and fails if it is too short or if another digit follows the maximum, so
  // 20245 is not taken as a four-digit year. The position has moved even on failure; callers give
  // up or rewind.
  bool Number(int& out, std::size_t minDigits, std::size_t maxDigits) {
    std::size_t count = 0;
    int value = 0;
    while (_position < _text.size() && count < maxDigits && std::isdigit(static_cast<unsigned char>(_text[_position]))) {
      value = value * 10 + (_text[_position++] - '0');
      ++count;
    }
    out = value;
    return count >= minDigits && !(_position < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_position])));
  }

  bool Take(char c) {
    if (_position >= _text.size() || _text[_position] != c) return false;
    ++_position;
    return true;
  }

  bool TakeOneOf(std::string_view chars, char& taken) {
    if (_position >= _text.size() || chars.find(_text[_position]) == std::string_view::npos) return false;
    taken = _text[_position++];
    return true;
  }

  bool SkipSpaces() {
    const std::size_t start = _position;
    while (_position < _text.size() && _text[_position] == ' ') ++_position;
    return _position > start;
  }

  // The word must be given in capitals, because only the text is converted. The position moves
  // only on a full match.
  bool TakeWord(std::string_view word) {
    if (_text.size() - _position < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(_text[_position + i])) != word[i]) return false;
    }
    _position += word.size();
    return true;
  }

  bool AtEnd() const { return _position == _text.size(); }
  std::size_t Position() const { return _position; }
  void Rewind(std::size_t position) { _position = position; }

 private:
  std::string_view _text;
  std::size_t _position = 0;
};

// "H:mm[:ss[.fff]] [AM|PM]"; fills hour, minute and second.
bool ScanTime(DateScanner& scan, platform::DateTime& date) {
  if (!scan.Number(date.hour, 1, 2) || !scan.Take(':') || !scan.Number(date.minute, 1, 2)) return false;
  date.second = 0;
  if (scan.Take(':')) {
    if (!scan.Number(date.second, 1, 2)) return false;
    // Fractions of a second are checked for form and then dropped.
    int fraction = 0;
    if (scan.Take('.') && !scan.Number(fraction, 1, 7)) return false;
  }
  const std::size_t beforeMarker = scan.Position();
  scan.SkipSpaces();
  const bool am = scan.TakeWord("AM");
  const bool pm = !am && scan.TakeWord("PM");
  if (!am && !pm) {
    // Without a marker the skipped spaces are given back, so a Z counts only when it directly
    // follows the time.
    scan.Rewind(beforeMarker);
  } else {
    if (date.hour < 1 || date.hour > 12) return false;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM becomes 0, 12 PM becomes
    // 12 and 3 PM becomes 15.
    date.hour = date.hour % 12 + (pm ? 12 : 0);
  }
  // The Z is accepted but changes nothing; the hour is kept as written.
  scan.Take('Z');
  return true;
}

bool IsValid(const platform::DateTime& d) {
  // The month is tested before DaysInMonth is called, which protects its table lookup. The scanner
  // checks only digit counts, so a date like 2023/02/30 is turned down here.
  return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month) &&
         d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

std::optional<platform::DateTime> ParseDateTime(std::string_view text) {
  DateScanner scan(text);
  scan.SkipSpaces();
  platform::DateTime date;
  date.hour = date.minute = date.second = 0;
  char separator = 0;
  const std::size_t start = scan.Position();
  // Year first: yyyy/MM/dd with "/", "-" or "." between the parts.
  bool haveDate = scan.Number(date.year, 4, 4) && scan.TakeOneOf("/-.", separator) && scan.Number(date.month, 1, 2) &&
                  scan.Take(separator) && scan.Number(date.day, 1, 2);
  if (!haveDate) {
    // Month first: M/d/yyyy.
    scan.Rewind(start);
    haveDate = scan.Number(date.month, 1, 2) && scan.Take('/') && scan.Number(date.day, 1, 2) && scan.Take('/') &&
               scan.Number(date.year, 4, 4);
  }
  if (!haveDate) return std::nullopt;
  // A date alone is enough and leaves the time at midnight. Text that follows without a space or T
  // fails the end check below.
  const bool separated = scan.SkipSpaces() || scan.Take('T');
  if (separated && !scan.AtEnd() && !ScanTime(scan, date)) return std::nullopt;
  scan.SkipSpaces();
  if (!scan.AtEnd() || !IsValid(date)) return std::nullopt;
  return date;
}

const platform::Clock& MachineClock() {
  static const platform::SystemClock clock;
  return clock;
}

}  // namespace

NumberFormat NumberFormat::ForLocale(std::string_view locale) {
  // A tag splits at its first hyphen: "de_CH" gives language "de" and region "ch". The regional
  // exceptions for Swiss German and European Portuguese have to come before the lists that handle
  // the language as a whole.
  const std::string code = Lowercase(locale);
  const std::string language = code.substr(0, code.find('-'));
  const std::string region = code.find('-') == std::string::npos ? "" : code.substr(code.find('-') + 1);
  if (language == "fr") return {std::string(kNarrowNoBreakSpace), ","};
  if (language == "de" && region == "ch") return {"\u2019", "."};
  if (language == "pt" && region == "pt") return {std::string(kNoBreakSpace), ","};
  if (IsOneOf(language, {"ru", "uk", "pl", "cs", "sk", "sv", "fi", "nb", "no", "hu", "bg"})) {
    return {std::string(kNoBreakSpace), ","};
  }
  if (IsOneOf(language, {"de", "es", "it", "tr", "vi", "pt", "id", "nl", "da", "el", "ro", "hr", "sl", "sr"})) {
    return {".", ","};
  }
  // Any language not named above gets the default values of NumberFormat.
  return {};
}

void KorveltaUtility::SetNumberFormat(NumberFormat format) { CurrentFormat() = std::move(format); }

const NumberFormat& KorveltaUtility::GetNumberFormat() { return CurrentFormat(); }

std::string KorveltaUtility::GetDecimalMarkNumber(std::int32_t number) { return GetDecimalMarkNumber(number, CurrentFormat()); }

std::string KorveltaUtility::GetDecimalMarkNumber(std::int32_t number, const NumberFormat& format) {
  return GroupDigits(number, format.groupSeparator);
}

std::string KorveltaUtility::DateTimeToString(const platform::DateTime& date) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                date.minute, date.second);
  return buffer;
}

std::optional<platform::DateTime> KorveltaUtility::StringToDateTime(std::string_view timeString) {
  return StringToDateTime(timeString, MachineClock());
}

std::optional<platform::DateTime> KorveltaUtility::StringToDateTime(std::string_view timeString, const platform::Clock& clock) {
  if (timeString.empty()) {
    const platform::DateTime now = clock.Now();
    // Empty text stands for midnight ten days before the clock's current date: at 2024/03/05 14:00
    // the result is 2024/02/24 00:00:00. Working in whole days since the epoch handles month and
    // year borders.
    return platform::CivilFromSeconds((platform::DaysFromCivil(now.year, now.month, now.day) - 10) * 86400);
  }
  return ParseDateTime(timeString);
}

std::string KorveltaUtility::ReplaceAll(std::string text, std::string_view placeholder, std::string_view value) {
  // An empty placeholder would match at every position and the loop could not end.
  if (placeholder.empty()) return text;
  // The search goes on behind the inserted value, so a value that contains the placeholder is not
  // replaced again.
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

std::string KorveltaUtility::GetLeadingZerosNumber(std::int32_t number) {
  const std::int64_t wide = number;
  std::string digits = std::to_string(wide < 0 ? -wide : wide);
  // Pads to two digits without counting the sign: 7 gives 07, -5 gives -05 and 123 stays as it is.
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return (wide < 0 ? "-" : "") + digits;
}

std::string KorveltaUtility::GetFloat2String(float number) { return FormatMaxDecimals(number, 2, CurrentFormat()); }

std::string KorveltaUtility::GetFloat1String(float number) { return FormatMaxDecimals(number, 1, CurrentFormat()); }

std::string KorveltaUtility::GetNumeralSystemString(float num) {
  if (std::isnan(num)) return "NaN";
  // Numbers below 1000, negative ones included, are rounded up to a whole number without grouping:
  // 12.1 gives 13 and 999.5 gives 1000. A ceiling of negative zero is replaced so that -0.5 prints
  // 0 instead of -0.
  if (num < 1000.0f) {
    const double ceiling = std::ceil(static_cast<double>(num));
    if (std::isinf(ceiling)) return "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", ceiling == 0.0 ? 0.0 : ceiling);
    return buffer;
  }
  const char* letter = "T";
  float factor = 1e-12f;
  if (num < 1e6f) {
    letter = "K";
    factor = 1e-3f;
  } else if (num < 1e9f) {
    letter = "M";
    factor = 1e-6f;
  } else if (num < 1e12f) {
    letter = "B";
    factor = 1e-9f;
  }
  const float scaled = num * factor;
  // The suffix is chosen before rounding: 1234 gives 1.2K, while 999999 is still in the K range
  // and rounds to 1000K. The decimal separator follows the current format.
  return GetFloat1String(scaled) + letter;
}

platform::Rgba KorveltaUtility::GetColor255(float r, float g, float b, float a) {
  // Alpha is scaled by the same factor as the colors, so all four arguments are given in the same
  // range.
  return {r * _rgb255to1, g * _rgb255to1, b * _rgb255to1, a * _rgb255to1};
}

KorveltaUtility::Point KorveltaUtility::ConvertMousePointToUIPoint(Point mousePosition, int screenHeightPixels) {
  if (screenHeightPixels <= 0) return mousePosition;  // no screen yet: nothing to scale by
  // Scales to a height of 750 units and uses the same factor for both axes to keep proportions: on
  // a screen 1500 pixels high, the point (600, 1500) becomes (300, 750).
  const float scale = 750.0f / static_cast<float>(screenHeightPixels);
  return {mousePosition.x * scale, mousePosition.y * scale};
}

void KorveltaUtility::Log(std::string_view, Enums::EndPoint) {}

}  // namespace glyphora
