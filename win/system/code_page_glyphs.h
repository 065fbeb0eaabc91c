#pragma once

#include "win/base/win32.h"

namespace win {

// The UTF-16 character that the text view draws for a code of code page 932:
// a byte, or lead * 256 + trail. Control bytes show as a blank, and bytes
// that are no character of the code page as "・". The table is built once
// for the process, a lead byte's block when first asked, and shared by every
// text view.
wchar_t GlyphOfCode(unsigned code);

}  // namespace win
