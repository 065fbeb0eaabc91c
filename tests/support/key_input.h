#pragma once

#include "win/base/win32.h"

namespace test_support {

// One key going down or up, as SendInput takes it; the keys of the
// navigation block are marked extended, as a real keyboard sends them.
INPUT KeyInput(WORD virtualKey, bool up);

}  // namespace test_support
