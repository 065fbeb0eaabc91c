#pragma once

#include <string_view>

#include "win/base/win32.h"

namespace win {

// Puts text of code page 932 on the clipboard, as the system's edit control
// does: the bytes (CF_TEXT), the same text in UTF-16 (CF_UNICODETEXT,
// converted from code page 932 whatever the system's ANSI code page is) and
// the locale that reads the bytes (CF_LOCALE). All three or nothing: the
// clipboard is left as it was when it cannot be opened or the memory cannot
// be had, and left empty when it refuses a format part way.
void PutTextOnClipboard(HWND owner, std::string_view codePageText);
// The same for text of all of Unicode: its UTF-16 units as they are, and
// its form in code page 932 for CF_TEXT.
void PutTextOnClipboard(HWND owner, std::wstring_view unicode, std::string_view codePageText);

}  // namespace win
