#pragma once

#include <string>

namespace test_support {

// What the clipboard holds as CF_TEXT and as CF_UNICODETEXT; empty when it
// holds no such format, "(clipboard busy)" when another window has it open.
std::string ClipboardText();
std::wstring ClipboardUnicode();
// Leaves the clipboard empty.
void EmptyTheClipboard();

}  // namespace test_support
