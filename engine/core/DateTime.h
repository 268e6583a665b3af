#pragma once
// DateTime: a moment in time with microsecond precision, seen either in UTC or in the local time
// zone. The current time is the world's to give (WallClock), not this value type's.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
 public:
  enum class Kind { Utc, Local };
  using Clock = std::chrono::system_clock;

  DateTime() = default;
  static DateTime FromTimePoint(Clock::time_point tp, Kind kind);

  // The moment at the given calendar fields in UTC or in the local zone (month 1..12).
  static DateTime FromFields(Kind kind, int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);

  Kind GetKind() const { return kind_; }
  DateTime ToUtc() const { return {micros_, Kind::Utc}; }
  DateTime ToLocal() const { return {micros_, Kind::Local}; }

  // Calendar fields as seen in this value's kind.
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;
  // Midnight of this value's calendar date, in the same kind.
  DateTime Date() const;

  DateTime AddSeconds(double seconds) const;
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
  // Seconds from `earlier` to this moment.
  double SecondsSince(const DateTime& earlier) const;

  // "yyyy-MM-dd HH:mm:ss" in this value's kind; Parse reads the same text back in the given kind.
  std::string ToString() const;
  static std::optional<DateTime> Parse(std::string_view text, Kind kind);

  std::int64_t MicrosSinceEpoch() const { return micros_; }
  bool operator==(const DateTime& o) const { return micros_ == o.micros_; }
  auto operator<=>(const DateTime& o) const { return micros_ <=> o.micros_; }

 private:
  DateTime(std::int64_t micros, Kind kind) : micros_(micros), kind_(kind) {}
  struct Fields {
    int year, month, day, hour, minute, second, weekday;
  };
  Fields Split() const;

  std::int64_t micros_ = 0;
  Kind kind_ = Kind::Utc;
};

}  // namespace engine
