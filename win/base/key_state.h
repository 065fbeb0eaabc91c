#pragma once

#include "win/base/win32.h"

namespace win {

// Whether the key was down when the message being handled was sent.
inline bool KeyHeld(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace win
