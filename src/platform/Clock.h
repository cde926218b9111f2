#pragma once
#include <cstdint>

namespace platform {

struct DateTime {
  int year = 1970;
  int month = 1;  // 1 ... 12
  int day = 1;    // 1 ... 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The wall-clock date and time the game sees (local time).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
};

// A clock fixed at a start time that advances only when told (the game's own frame time may
// drive it). Used for --date and in tests.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime start) : _now(start) {}
  DateTime Now() const override;
  void Set(DateTime now) { _now = now; _offsetSeconds = 0; }
  void AdvanceSeconds(double seconds) { _offsetSeconds += seconds; }

 private:
  DateTime _now;
  double _offsetSeconds = 0;
};

// Days since 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
DateTime CivilFromSeconds(std::int64_t secondsSinceEpoch);
std::int64_t SecondsFromCivil(const DateTime& time);
// The machine's local date and time of a moment given as seconds since 1970-01-01 UTC.
DateTime LocalFromUnixSeconds(std::int64_t secondsSinceEpoch);

}  // namespace platform
