#include "core/calendar_date.h"

#include <charconv>
#include <climits>

#include "core/texts.h"

namespace trinoke {
namespace {

// Days since 1 January 1970 (day 0, a Thursday). Years are taken as long long
// so that every int year has an exact day number without overflow.
constexpr long long DaysFromCivil(long long year, int month, int day) {
  // The year is counted from 1 March, so a leap day falls at the year's end.
  const long long y = month <= 2 ? year - 1 : year;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;                             // 0..399
  const long long monthFromMarch = month > 2 ? month - 3 : month + 9;    // 0..11
  const long long dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // 0..365
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDay {
  long long year;
  int month;
  int day;
};

CivilDay CivilFromDays(long long days) {
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long dayOfEra = z - era * 146097;                                                            // 0..146096
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;  // 0..11
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

// Steps past the first or last day an int year can name stop there, so the
// result is always a date of the calendar.
constexpr long long kFirstDay = DaysFromCivil(INT_MIN, 1, 1);
constexpr long long kLastDay = DaysFromCivil(INT_MAX, 12, 31);

int ClampToInt(long long value) {
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// Zero-padded to `width` digits; a negative number keeps its sign in front.
// Wider numbers are written whole, never cut.
void AppendNumber(std::string& out, long long value, std::size_t width) {
  char digits[24] = {};
  // 24 characters hold every long long, so the conversion cannot fail.
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const char* begin = digits;
  if (*begin == '-') {
    out += '-';
    ++begin;
  }
  const auto count = static_cast<std::size_t>(end - begin);
  if (count < width) out.append(width - count, '0');
  out.append(begin, count);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

bool IsValidDate(CalendarDate date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

CalendarDate AddDays(CalendarDate date, long long days) {
  const long long start = DaysFromCivil(date.year, date.month, date.day);
  long long target = days > 0 ? (days > kLastDay - start ? kLastDay : start + days)
                              : (days < kFirstDay - start ? kFirstDay : start + days);
  if (target < kFirstDay) target = kFirstDay;
  if (target > kLastDay) target = kLastDay;
  const CivilDay civil = CivilFromDays(target);
  return {static_cast<int>(civil.year), civil.month, civil.day};
}

CalendarDate SameDayYearsEarlier(CalendarDate date, int years) {
  const int year = ClampToInt(static_cast<long long>(date.year) - years);
  int day = date.day;
  if (date.month == 2 && day == 29 && !IsLeapYear(year)) day = 28;
  return {year, date.month, day};
}

int DayOfWeek(CalendarDate date) {
  const long long days = DaysFromCivil(date.year, date.month, date.day);
  // Day 0 was a Thursday; the remainder is taken non-negative for days before it.
  const long long fromThursday = ((days % 7) + 7) % 7;
  return static_cast<int>((fromThursday + 4) % 7);
}

std::string DateText(CalendarDate date) {
  std::string text;
  AppendNumber(text, date.year, 4);
  text += texts::kYear;
  AppendNumber(text, date.month, 2);
  text += texts::kMonth;
  AppendNumber(text, date.day, 2);
  text += texts::kDay;
  return text;
}

std::string DayFileStem(CalendarDate date) {
  std::string stem;
  AppendNumber(stem, date.year, 4);
  AppendNumber(stem, date.month, 2);
  AppendNumber(stem, date.day, 2);
  return stem;
}

std::string DayFileName(std::string_view dataPath, CalendarDate date) {
  std::string name(dataPath);
  name += "data\\";
  name += DayFileStem(date);
  name += ".dat";
  return name;
}

}  // namespace trinoke
