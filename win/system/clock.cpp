/*
 * Asks the system for the local time and keeps only its date.
 */
#include "win/system/clock.h"

#include "win/base/win32.h"

namespace win {

trinoke::CalendarDate LocalToday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return trinoke::CalendarDate{now.wYear, now.wMonth, now.wDay};
}

}  // namespace win
