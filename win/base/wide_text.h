#pragma once

#include <string>

namespace win {

// Text in the ANSI code page as UTF-16, for the system's wide-only calls.
std::wstring Widen(const std::string& text);

}  // namespace win
