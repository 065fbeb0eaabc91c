#pragma once

#include <array>
#include <string>

namespace win {

// The long weekday names of the thread's locale, index 0 = Sunday, as the
// system gave them the first time they were asked for; English names where
// the system gives none.
const std::array<std::string, 7>& LongDayNames();

}  // namespace win
