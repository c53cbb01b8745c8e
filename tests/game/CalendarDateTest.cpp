// Days of the daily board: parsing what --date takes, counting days across
// month, year and leap-day edges, and a seed that must never change.
#include <gtest/gtest.h>

#include "game/daily/CalendarDate.h"
#include "game/daily/DailyChallenge.h"

namespace qs::game {
namespace {

TEST(CalendarDate, ParsesRealDaysAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2027-01-04", true},  {"2028-02-29", true},  {"2000-02-29", true},  {"1970-01-01", true},
      {"2027-02-29", false}, {"1900-02-29", false}, {"2027-13-01", false}, {"2027-00-10", false},
      {"2027-04-31", false}, {"2027-1-4", false},   {"27-01-04", false},   {"2027/01/04", false},
      {"2027-01-0x", false}, {"", false},           {"1969-12-31", false}, {"2027-01-04 ", false},
      {"+027-01-04", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = CalendarDate::Parse(c.text);
    EXPECT_EQ(d.has_value(), c.ok);
    if (d) {
      EXPECT_EQ(d->ToString(), c.text);
    }
  }
}

TEST(CalendarDate, DayNumbersStepOneDayAtATimeAcrossEveryEdge) {
  struct Case {
    const char* day;
    const char* next;
  } cases[] = {{"1970-01-01", "1970-01-02"}, {"2027-01-31", "2027-02-01"}, {"2028-02-28", "2028-02-29"},
               {"2028-02-29", "2028-03-01"}, {"2027-02-28", "2027-03-01"}, {"2100-02-28", "2100-03-01"},
               {"2027-12-31", "2028-01-01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const CalendarDate d = *CalendarDate::Parse(c.day);
    EXPECT_EQ(CalendarDate::FromDayNumber(d.DayNumber() + 1).ToString(), c.next);
    EXPECT_EQ(CalendarDate::FromDayNumber(d.DayNumber()), d);
  }
  EXPECT_EQ(CalendarDate::Parse("1970-01-01")->DayNumber(), 0);
  EXPECT_EQ(CalendarDate::Parse("2027-01-04")->DayNumber(), 20822);
}

// Every device and every build must deal the same daily board for a day;
// a change here would give past and future days other boards.
TEST(CalendarDate, TheDailySeedOfADayIsFixed) {
  EXPECT_EQ(DailyChallenge::SeedFor(*CalendarDate::Parse("2027-01-04")), 1515677383u);
  EXPECT_NE(DailyChallenge::SeedFor(*CalendarDate::Parse("2027-01-05")),
            DailyChallenge::SeedFor(*CalendarDate::Parse("2027-01-04")));
}

}  // namespace
}  // namespace qs::game
