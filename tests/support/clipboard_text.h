#pragma once

#include <string>

namespace test_support {

// What the clipboard holds as CF_TEXT and as CF_UNICODETEXT; empty when it
// holds no such format, kClipboardBusy when another window has it open (as
// the program does while it puts a copy there).
inline constexpr char kClipboardBusy[] = "(clipboard busy)";
inline constexpr wchar_t kClipboardBusyUnicode[] = L"(clipboard busy)";
std::string ClipboardText();
std::wstring ClipboardUnicode();
// Whether the clipboard holds text and can be read: what a test waits for
// after a copy.
bool ClipboardHoldsText();
// Leaves the clipboard empty.
void EmptyTheClipboard();
// For a failure's message: how often the clipboard changed since it had the
// sequence number given, and whose windows own it and hold it open.
std::string ClipboardStateSince(unsigned long sequenceNumber);

}  // namespace test_support
