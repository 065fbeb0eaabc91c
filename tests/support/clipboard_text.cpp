#include "tests/support/clipboard_text.h"

#include "win/base/win32.h"

namespace test_support {
namespace {

template <typename Character>
std::basic_string<Character> ClipboardAs(UINT format, const Character* busy) {
  std::basic_string<Character> text;
  if (!OpenClipboard(nullptr)) return busy;
  if (HANDLE data = GetClipboardData(format)) {
    if (const auto* characters = static_cast<const Character*>(GlobalLock(data))) {
      text = characters;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

std::string ClipboardText() { return ClipboardAs<char>(CF_TEXT, kClipboardBusy); }

std::wstring ClipboardUnicode() { return ClipboardAs<wchar_t>(CF_UNICODETEXT, kClipboardBusyUnicode); }

bool ClipboardHoldsText() {
  const std::string text = ClipboardText();
  return !text.empty() && text != kClipboardBusy;
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace test_support
