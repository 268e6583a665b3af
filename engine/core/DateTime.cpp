#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

DateTime DateTime::FromTimePoint(Clock::time_point tp, Kind kind) {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch());
  return {micros.count(), kind};
}

DateTime DateTime::FromFields(Kind kind, int year, int month, int day, int hour, int minute,
                              int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  std::time_t t = kind == Kind::Utc ? timegm(&tm) : mktime(&tm);
  return {static_cast<std::int64_t>(t) * 1000000, kind};
}

DateTime::Fields DateTime::Split() const {
  std::int64_t secs = micros_ / 1000000;
  // Division truncates toward zero, so moments before the epoch need rounding down: -1 microsecond
  // gives 0, then -1, which is 23:59:59 on 1969-12-31 in UTC.
  if (micros_ % 1000000 < 0)
    --secs;
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (kind_ == Kind::Utc) {
    gmtime_r(&t, &tm);
  } else {
    localtime_r(&t, &tm);
  }
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

int DateTime::Year() const {
  return Split().year;
}
int DateTime::Month() const {
  return Split().month;
}
int DateTime::Day() const {
  return Split().day;
}
int DateTime::Hour() const {
  return Split().hour;
}
int DateTime::Minute() const {
  return Split().minute;
}
int DateTime::Second() const {
  return Split().second;
}
int DateTime::DayOfWeek() const {
  return Split().weekday;
}

DateTime DateTime::Date() const {
  Fields f = Split();
  return FromFields(kind_, f.year, f.month, f.day);
}

DateTime DateTime::AddSeconds(double seconds) const {
  return {micros_ + static_cast<std::int64_t>(std::llround(seconds * 1e6)), kind_};
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  return static_cast<double>(micros_ - earlier.micros_) / 1e6;
}

std::string DateTime::ToString() const {
  Fields f = Split();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, Kind kind) {
  // sscanf needs a terminated string, which a string_view does not promise.
  std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  char tail = 0;
  // The final %c catches trailing text: an exact match converts 6 items, while one more character
  // makes it 7 and is refused.
  int n = std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail);
  if (n != 6)
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 ||
      sec > 60) {
    return std::nullopt;
  }
  return FromFields(kind, y, mo, d, h, mi, sec);
}

}  // namespace engine
