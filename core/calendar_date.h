#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace trinoke {

// A day of the proleptic Gregorian calendar, without time of day.
struct CalendarDate {
  int year = 1;
  int month = 1;
  int day = 1;

  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(CalendarDate date);

// Whole-day steps that follow the calendar across month and year ends.
CalendarDate AddDays(CalendarDate date, long long days);

// The same month and day `years` earlier. 29 February in a year without one
// becomes 28 February, so every row of the view names a day that exists.
CalendarDate SameDayYearsEarlier(CalendarDate date, int years);

// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(CalendarDate date);

// "yyyy年mm月dd日" in Shift-JIS.
std::string DateText(CalendarDate date);

// "yyyymmdd".
std::string DayFileStem(CalendarDate date);

// dataPath + "data\" + yyyymmdd + ".dat"; the data path is a plain prefix.
std::string DayFileName(std::string_view dataPath, CalendarDate date);

}  // namespace trinoke
