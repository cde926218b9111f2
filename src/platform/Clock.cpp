/*
 * Converts between calendar fields and second counts by integer arithmetic, and reads local time
 * through the C library. SecondsFromCivil and CivilFromSeconds undo each other for valid fields
 * and know no time zone, so FixedClock can add its offset in seconds and let carries into minutes,
 * days and years happen on the way back.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {

std::int64_t DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days-from-civil algorithm for the proleptic Gregorian calendar.
  year -= month <= 2 ? 1 : 0;
  // Integer division rounds toward zero, so negative years are shifted first to get the floor; yoe
  // then stays within 0 ... 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year is 1969 by now: era 4, yoe 369, doy 306, doe 135080, and 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime CivilFromSeconds(std::int64_t seconds) {
  // Floors too, so rest is never negative: -1 gives day -1 and rest 86399, which is 1969-12-31
  // 23:59:59.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  std::int64_t rest = seconds - days * 86400;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  DateTime t;
  // The computed year starts in March, so January and February belong to the next civil year.
  t.year = static_cast<int>(y + (m <= 2 ? 1 : 0));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::int64_t SecondsFromCivil(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime LocalFromUnixSeconds(std::int64_t secondsSinceEpoch) {
  const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  // A moment the C library cannot convert falls back to its UTC fields.
  if (localtime_r(&moment, &local) == nullptr) return CivilFromSeconds(secondsSinceEpoch);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime FixedClock::Now() const {
  // The cast drops the fraction but _offsetSeconds keeps it: two advances of 0.6 move the clock by
  // one second.
  return CivilFromSeconds(SecondsFromCivil(_now) + static_cast<std::int64_t>(_offsetSeconds));
}

}  // namespace platform
