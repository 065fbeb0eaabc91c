#pragma once

#include "core/calendar_date.h"

namespace win {

// Today's local date, the time of day dropped.
trinoke::CalendarDate LocalToday();

}  // namespace win
