#pragma once

#include <string>

namespace win {

// Text in the ANSI code page as UTF-16, for the system's wide-only calls.
// It is for file names: the program reads them through the system's ANSI
// calls (registry, settings file) and looks at the file with the ANSI calls
// (FileExists, GetFileAttributesExA), which all take the ANSI code page, so
// the wide form must come from that code page too, not from the text
// boxes' code page 932: where the two differ, the wide-only call would
// open another file than the one the ANSI calls found.
std::wstring Widen(const std::string& text);

}  // namespace win
