/*
 * Asks for the length first, then converts into a string of that size; empty text makes both calls
 * fail and comes back empty.
 */
#include "win/base/wide_text.h"

#include "win/base/win32.h"

namespace win {

std::wstring Widen(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace win
