#include "game/daily/CalendarDate.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace qs::game {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ReadDigits(std::string_view s, int& out) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc();
}

std::optional<CalendarDate>& TodayOverride() {
  static std::optional<CalendarDate> date;
  return date;
}

}  // namespace

std::optional<CalendarDate> CalendarDate::Parse(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  CalendarDate d;
  if (!ReadDigits(t.substr(0, 4), d.year) || !ReadDigits(t.substr(5, 2), d.month) ||
      !ReadDigits(t.substr(8, 2), d.day))
    return std::nullopt;
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

// Days from and to civil dates: the well-known era-based conversion, exact
// for every Gregorian date without tables or floating point.
std::int64_t CalendarDate::DayNumber() const {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CalendarDate CalendarDate::FromDayNumber(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CalendarDate d;
  d.day = int(doy - (153 * mp + 2) / 5 + 1);
  d.month = int(mp < 10 ? mp + 3 : mp - 9);
  d.year = int(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

std::string CalendarDate::ToString() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

CalendarDate TodayUtc() {
  if (TodayOverride()) return *TodayOverride();
  // Seconds since 1970 in UTC on every platform we build for; a clock set
  // before 1970 counts as its first day.
  const std::int64_t seconds = std::int64_t(std::time(nullptr));
  return CalendarDate::FromDayNumber(seconds > 0 ? seconds / 86400 : 0);
}

void SetTodayForRun(std::optional<CalendarDate> date) { TodayOverride() = date; }

}  // namespace qs::game
