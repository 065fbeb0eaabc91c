/*
 * Reads the seven weekday names on the first request and keeps them for the life of the process.
 */
#include "win/system/locale_names.h"

#include "core/texts.h"
#include "win/base/win32.h"

namespace win {
namespace {

// The system counts from Monday and the result from Sunday, so index 0 asks for LOCALE_SDAYNAME7.
std::array<std::string, 7> ReadLongDayNames() {
  // LOCALE_SDAYNAME1 is Monday; LOCALE_SDAYNAME7 is Sunday.
  constexpr LCTYPE kByDayOfWeek[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                      LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
  const LCID locale = GetThreadLocale();
  std::array<std::string, 7> names;
  for (int day = 0; day < 7; ++day) {
    char buffer[256] = {};
    const int length = GetLocaleInfoA(locale, kByDayOfWeek[day], buffer, static_cast<int>(sizeof buffer));
    // The length counts the closing zero: 0 is a failure and 1 an empty name, and both take the
    // English name.
    names[day] = length > 1 ? std::string(buffer) : std::string(trinoke::texts::kEnglishDayNames[day]);
  }
  return names;
}

}  // namespace

const std::array<std::string, 7>& LongDayNames() {
  static const std::array<std::string, 7> names = ReadLongDayNames();
  return names;
}

}  // namespace win
