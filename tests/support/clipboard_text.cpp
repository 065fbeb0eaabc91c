/*
 * Reads the clipboard for the tests in either text format through one template, and describes its
 * state for failure messages. Each reading opens and closes the clipboard itself, so it is held
 * only briefly.
 */
#include "tests/support/clipboard_text.h"

#include <string>

#include "win/base/win32.h"

namespace test_support {
namespace {

template <typename Character>
std::basic_string<Character> ClipboardAs(UINT format, const Character* busy) {
  std::basic_string<Character> text;
  // The busy text differs from the empty one left when the format is absent; ClipboardHoldsText
  // relies on that.
  if (!OpenClipboard(nullptr)) return busy;
  if (HANDLE data = GetClipboardData(format)) {
    if (const auto* characters = static_cast<const Character*>(GlobalLock(data))) {
      // Copied up to the first NUL while still locked. The handle stays the clipboard's, so it is
      // not freed.
      text = characters;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

std::string WindowOfWhom(HWND window) {
  if (window == nullptr) return "no window";
  char name[128] = "";
  GetClassNameA(window, name, sizeof name);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return std::string("a \"") + name + "\" window of process " + std::to_string(process);
}

}  // namespace

std::string ClipboardText() { return ClipboardAs<char>(CF_TEXT, kClipboardBusy); }

std::wstring ClipboardUnicode() { return ClipboardAs<wchar_t>(CF_UNICODETEXT, kClipboardBusyUnicode); }

bool ClipboardHoldsText() {
  const std::string text = ClipboardText();
  return !text.empty() && text != kClipboardBusy;
}

std::string ClipboardStateSince(unsigned long sequenceNumber) {
  // The unsigned difference stays right when the sequence number wraps.
  return "the clipboard changed " + std::to_string(GetClipboardSequenceNumber() - sequenceNumber) +
         " times since; its owner is " + WindowOfWhom(GetClipboardOwner()) + ", it is held open by " +
         WindowOfWhom(GetOpenClipboardWindow());
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace test_support
