#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/RenderBackend.h"
#include "services/Enums.h"

namespace glyphora {

// Stateless helpers that turn numbers and dates into display or storage text, plus two small
// interface conversions. The only setting is the number format of the interface language (English
// grouping until one is set), which decides the grouping and decimal marks of number texts.
class KorveltaUtility {
 public:
  // Grouping and decimal marks of a locale's number format.
  struct NumberFormat {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";

    // The format of a locale code such as "en", "de-DE", "pt_BR" or "zh-TW"; unknown codes get
    // the English format.
    static NumberFormat ForLocale(std::string_view locale);
  };

  struct Point {
    float x = 0;
    float y = 0;
  };

  static constexpr float _rgb255to1 = 1.0f / 255.0f;

  static void SetLocale(std::string_view locale) { SetNumberFormat(NumberFormat::ForLocale(locale)); }
  static void SetNumberFormat(NumberFormat format);
  static const NumberFormat& GetNumberFormat();

  // Thousands grouping, no decimals ("{0:n0}"): 12345 gives "12,345" in English.
  static std::string GetDecimalMarkNumber(std::int32_t number);
  static std::string GetDecimalMarkNumber(std::int32_t number, const NumberFormat& format);

  // "yyyy/MM/dd HH:mm:ss", 24-hour clock.
  static std::string DateTimeToString(const platform::DateTime& date);
  // The empty text gives today's date at midnight minus 10 days (by `clock`, the machine's
  // local time when omitted). Any other text is read as a general date and time: year first
  // ("2000/12/31 12:11:11", "2000-12-31T12:11:11", "2000.12.31", time optional) or month first
  // ("12/31/2000 12:11:11 PM"). A text that is not a valid date gives no value.
  static std::optional<platform::DateTime> StringToDateTime(std::string_view timeString);
  static std::optional<platform::DateTime> StringToDateTime(std::string_view timeString, const platform::Clock& clock);

  // Every occurrence of `placeholder` ("*" for a name or number, "@" for a count) replaced by
  // `value`; a value that contains the placeholder is not replaced again.
  static std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value);

  // At least two digits ("{0:00}"): 7 gives "07".
  static std::string GetLeadingZerosNumber(std::int32_t number);
  // At most two decimals, trailing zeros dropped ("{0:0.##}"): 2.50 gives "2.5".
  static std::string GetFloat2String(float number);
  // At most one decimal ("{0:0.#}"): 3.0 gives "3".
  static std::string GetFloat1String(float number);
  // Short form with a magnitude letter: 1500 gives "1.5K", 2000000 gives "2M", 999.2 gives
  // "1000"; the one-decimal rounding comes after the letter is chosen, so 999999 gives "1000K".
  static std::string GetNumeralSystemString(float num);

  // A colour from 0..255 channels.
  static platform::Rgba GetColor255(float r, float g, float b, float a);
  // A screen point in the units of an interface laid out 750 units high.
  static Point ConvertMousePointToUIPoint(Point mousePosition, int screenHeightPixels);

  // The game's own logging helper; it deliberately does nothing.
  static void Log(std::string_view text, Enums::EndPoint loggingEndPoint);
};

}  // namespace glyphora
