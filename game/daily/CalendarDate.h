#pragma once
// A day of the proleptic Gregorian calendar, as the daily board names it
// ("2027-01-04"). Days are counted from 1970-01-01 so that "the day after"
// and "consecutive days" are plain integer arithmetic, on every platform.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qs::game {

struct CalendarDate {
  int year = 1970, month = 1, day = 1;

  // "YYYY-MM-DD" with a real month and day (leap years included), years 1970-9999.
  static std::optional<CalendarDate> Parse(std::string_view text);
  static CalendarDate FromDayNumber(std::int64_t days);
  std::int64_t DayNumber() const;  // 0 is 1970-01-01
  std::string ToString() const;    // "YYYY-MM-DD"

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Today in UTC (the same day everywhere on the planet at the same moment),
// or the date set with SetTodayForRun (--date).
CalendarDate TodayUtc();
void SetTodayForRun(std::optional<CalendarDate> date);

}  // namespace qs::game
