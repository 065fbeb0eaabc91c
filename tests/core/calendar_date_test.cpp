/*
 * Checks date arithmetic, date text and day file names against tables of worked dates, then walks
 * five centuries a day at a time as a second reading of the same rules. Name labels the row being
 * tried through SCOPED_TRACE, and PrintTo shows the dates that differ when a comparison fails. The
 * tests share no state. The long walk counts with DaysInMonth and starts from one answer of
 * DayOfWeek, so it relies on the tables that check those two against fixed values.
 */
#include "core/calendar_date.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace trinoke {

// Failures name dates as y-m-d rather than as raw bytes.
void PrintTo(const CalendarDate& date, std::ostream* out) { *out << date.year << '-' << date.month << '-' << date.day; }

namespace {

// Puts the three numbers out without padding or checking, so it can also label dates that do not
// exist, such as 2024-13-1.
std::string Name(CalendarDate date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

TEST(CalendarDateTest, LeapYearsFollowTheGregorianRules) {
  struct Row {
    int year;
    bool leap;
  };
  // Centuries come in both kinds: 1900 and 2100 divide by 100 but not by 400 and are common years,
  // while 2000 and 2400 divide by 400 and are leap.
  const std::vector<Row> rows = {
      {2023, false}, {2024, true}, {1900, false}, {2000, true}, {2100, false}, {2400, true}, {1, false}, {4, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.year);
    EXPECT_EQ(IsLeapYear(row.year), row.leap);
  }
}

TEST(CalendarDateTest, MonthLengths) {
  struct Row {
    int year;
    int month;
    int days;
  };
  const std::vector<Row> rows = {
      {2024, 1, 31}, {2023, 2, 28}, {2024, 2, 29},  {1900, 2, 28}, {2000, 2, 29}, {2024, 4, 30},
      {2024, 6, 30}, {2024, 9, 30}, {2024, 11, 30}, {2024, 7, 31}, {2024, 8, 31}, {2024, 12, 31},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month));
    EXPECT_EQ(DaysInMonth(row.year, row.month), row.days);
  }
}

TEST(CalendarDateTest, ValidDates) {
  struct Row {
    CalendarDate date;
    bool valid;
  };
  // Each false row breaks a single limit, so a failure points at one check: the day above its
  // month's length, the day at 0, or the month at 0 or 13.
  const std::vector<Row> rows = {
      {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{1900, 2, 29}, false}, {{2000, 2, 29}, true},
      {{2024, 4, 31}, false}, {{2024, 12, 31}, true}, {{2024, 1, 0}, false},  {{2024, 0, 1}, false},
      {{2024, 13, 1}, false}, {{2024, 1, 32}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.date));
    EXPECT_EQ(IsValidDate(row.date), row.valid);
  }
}

TEST(CalendarDateTest, AddDaysCrossesMonthAndYearEnds) {
  struct Row {
    CalendarDate from;
    long long days;
    CalendarDate to;
  };
  // 146097 is 400 * 365 days plus 97 leap days, which is why that row lands on the same day 400
  // years on. Year 0 exists here: the day before 1-1-1 is 0-12-31.
  const std::vector<Row> rows = {
      {{2024, 1, 1}, -1, {2023, 12, 31}},   {{2023, 12, 31}, 1, {2024, 1, 1}},
      {{2023, 2, 28}, 1, {2023, 3, 1}},     {{2024, 2, 28}, 1, {2024, 2, 29}},
      {{2024, 2, 29}, 1, {2024, 3, 1}},     {{2024, 3, 1}, -1, {2024, 2, 29}},
      {{2023, 3, 1}, -1, {2023, 2, 28}},    {{1900, 3, 1}, -1, {1900, 2, 28}},
      {{2000, 3, 1}, -1, {2000, 2, 29}},    {{2024, 4, 30}, 1, {2024, 5, 1}},
      {{2024, 5, 1}, -1, {2024, 4, 30}},    {{2024, 3, 5}, 0, {2024, 3, 5}},
      {{1970, 1, 1}, 19787, {2024, 3, 5}},  {{2024, 3, 5}, -100000, {1750, 5, 21}},
      {{2000, 1, 1}, 146097, {2400, 1, 1}},  // 400 years
      {{1, 1, 1}, 3652058, {9999, 12, 31}}, {{1, 1, 1}, -1, {0, 12, 31}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.from) + " + " + std::to_string(row.days));
    EXPECT_EQ(AddDays(row.from, row.days), row.to);
  }
}

// Every single step over five centuries agrees with counting the days of each
// month, and a large step lands where the single steps do.
TEST(CalendarDateTest, DayStepsAgreeWithMonthLengthsAndWeekdays) {
  const CalendarDate first{1899, 1, 1};
  CalendarDate expected = first;
  int weekday = DayOfWeek(first);
  long long steps = 0;
  // Ends with expected at 2401-1-1, after 183352 steps. On the way it passes the common centuries
  // 1900, 2100, 2200 and 2300 and the leap ones 2000 and 2400.
  while (expected.year < 2401) {
    CalendarDate next = expected;
    // The day carries into the month and only then the month into the year: 2000-2-29 becomes day
    // 30, which is above 29, so 2000-3-1; 2023-12-31 carries twice, to 2024-1-1.
    if (++next.day > DaysInMonth(next.year, next.month)) {
      next.day = 1;
      if (++next.month > 12) {
        next.month = 1;
        ++next.year;
      }
    }
    ++steps;
    // Counted on from the first day's weekday and not asked for again, so a slip at any later date
    // shows. An error shared by all dates would not show here; the fixed rows of the DayOfWeek
    // test catch that.
    weekday = (weekday + 1) % 7;
    const CalendarDate stepped = AddDays(expected, 1);
    // ASSERT rather than EXPECT, as one wrong day could otherwise repeat its failure for thousands
    // of steps.
    ASSERT_EQ(stepped, next);
    ASSERT_EQ(AddDays(next, -1), expected);
    ASSERT_EQ(DayOfWeek(next), weekday) << Name(next);
    // A jump from the first day on each 997th step compares one large addition with the same
    // number of single ones.
    if (steps % 997 == 0) {
      ASSERT_EQ(AddDays(first, steps), next);
    }
    expected = next;
  }
  EXPECT_EQ(AddDays(expected, -steps), first);
}

TEST(CalendarDateTest, AddDaysStopsAtTheEndsOfTheCalendar) {
  // A result outside the years an int can hold stops at the first or last day of that range
  // instead of wrapping round. The steps inward by one day show that the end dates themselves
  // still count normally.
  EXPECT_EQ(AddDays({2024, 3, 5}, LLONG_MAX), (CalendarDate{INT_MAX, 12, 31}));
  EXPECT_EQ(AddDays({2024, 3, 5}, LLONG_MIN), (CalendarDate{INT_MIN, 1, 1}));
  EXPECT_EQ(AddDays({INT_MAX, 12, 31}, 1), (CalendarDate{INT_MAX, 12, 31}));
  EXPECT_EQ(AddDays({INT_MAX, 12, 31}, -1), (CalendarDate{INT_MAX, 12, 30}));
  EXPECT_EQ(AddDays({INT_MIN, 1, 1}, -1), (CalendarDate{INT_MIN, 1, 1}));
  EXPECT_EQ(AddDays({INT_MIN, 1, 1}, 1), (CalendarDate{INT_MIN, 1, 2}));
}

TEST(CalendarDateTest, SameDayYearsEarlier) {
  struct Row {
    CalendarDate from;
    int years;
    CalendarDate to;
  };
  // 29 February falls back to the 28th when the target year is common, and stays when it is leap,
  // as from 2024 to 2020. A negative count goes to later years. Where the year would leave the
  // range of int, the date comes back unchanged, month and day included, unlike AddDays, which
  // moves to the end of the calendar.
  const std::vector<Row> rows = {
      {{2024, 3, 5}, 1, {2023, 3, 5}},   {{2024, 3, 5}, 2, {2022, 3, 5}},       {{2024, 2, 29}, 1, {2023, 2, 28}},
      {{2024, 2, 29}, 2, {2022, 2, 28}}, {{2024, 2, 29}, 4, {2020, 2, 29}},     {{2000, 2, 29}, 100, {1900, 2, 28}},
      {{2024, 2, 28}, 1, {2023, 2, 28}}, {{2024, 12, 31}, 1, {2023, 12, 31}},   {{2024, 1, 1}, 0, {2024, 1, 1}},
      {{2023, 3, 1}, -1, {2024, 3, 1}},  {{INT_MIN, 3, 5}, 1, {INT_MIN, 3, 5}}, {{INT_MAX, 3, 5}, -1, {INT_MAX, 3, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.from) + " - " + std::to_string(row.years) + " years");
    EXPECT_EQ(SameDayYearsEarlier(row.from, row.years), row.to);
  }
}

TEST(CalendarDateTest, DayOfWeek) {
  struct Row {
    CalendarDate date;
    int weekday;
  };
  const std::vector<Row> rows = {
      {{2024, 3, 5}, 2},  // Tuesday
      {{2023, 3, 5}, 0},  // Sunday
      {{2022, 3, 5}, 6},  // Saturday
      {{1970, 1, 1}, 4},  // Thursday
      {{1969, 12, 31}, 3}, {{2000, 1, 1}, 6}, {{1, 1, 1}, 1}, {{9999, 12, 31}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.date));
    EXPECT_EQ(DayOfWeek(row.date), row.weekday);
  }
}

TEST(CalendarDateTest, DateTextAndFileNames) {
  struct Row {
    CalendarDate date;
    std::string text;
    std::string stem;
  };
  // The literals are split because a hex escape takes in every hex digit after it: \x8e followed
  // directly by 05 would be read as one escape. Padding counts digits and not the sign, so year -5
  // gives -0005.
  const std::vector<Row> rows = {
      {{2024, 3, 5},
       "2024\x94N"
       "03\x8c\x8e"
       "05\x93\xfa",
       "20240305"},
      {{1999, 12, 31},
       "1999\x94N"
       "12\x8c\x8e"
       "31\x93\xfa",
       "19991231"},
      {{1, 1, 1},
       "0001\x94N"
       "01\x8c\x8e"
       "01\x93\xfa",
       "00010101"},
      {{9999, 10, 10},
       "9999\x94N"
       "10\x8c\x8e"
       "10\x93\xfa",
       "99991010"},
      // Years outside 1..9999 are written whole rather than cut or overrun.
      {{INT_MAX, 12, 31},
       "2147483647\x94N"
       "12\x8c\x8e"
       "31\x93\xfa",
       "21474836471231"},
      {{INT_MIN, 1, 1},
       "-2147483648\x94N"
       "01\x8c\x8e"
       "01\x93\xfa",
       "-21474836480101"},
      {{-5, 1, 1},
       "-0005\x94N"
       "01\x8c\x8e"
       "01\x93\xfa",
       "-00050101"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.date));
    EXPECT_EQ(DateText(row.date), row.text);
    EXPECT_EQ(DayFileStem(row.date), row.stem);
  }
}

TEST(CalendarDateTest, DayFileNameJoinsTheDataPathPlainly) {
  struct Row {
    std::string dataPath;
    std::string name;
  };
  // "data\\" is appended to the path as it stands, with no separator put in, so a path without a
  // closing backslash runs into it: Diarydata. In the last row 0x5C is first the second byte of a
  // double-byte character and then a real backslash, and both must stay.
  const std::vector<Row> rows = {
      {"C:\\Diary", "C:\\Diarydata\\20240305.dat"},
      {"C:\\Diary\\", "C:\\Diary\\data\\20240305.dat"},
      {"", "data\\20240305.dat"},
      {"C:\\\x95\x5c\\", "C:\\\x95\x5c\\data\\20240305.dat"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dataPath);
    EXPECT_EQ(DayFileName(row.dataPath, {2024, 3, 5}), row.name);
  }
}

}  // namespace
}  // namespace trinoke
