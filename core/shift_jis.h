#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trinoke {

// Shift-JIS as the system knows it: the code page of what the text boxes
// show (a Shift-JIS day file's bytes as they stand, a UTF-8 or UTF-16 day
// converted to it) and of the program's own texts, whatever the system's
// ANSI code page is.
inline constexpr unsigned kShiftJisCodePage = 932;

// Code page 932 lead bytes: 0x81-0x9F and 0xE0-0xFC. Inline: the text's
// walks ask it of every byte.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Offset of the first byte of the last character of text (npos when empty),
// walking double-byte characters from the start.
std::size_t LastCharacterStart(std::string_view text);

// The folder part of a path: everything up to and including the last "\"
// that is a character of its own and not the second byte of a double-byte
// character (as in ソ or 表). Empty when there is none.
std::string FolderOfPath(std::string_view path);

}  // namespace trinoke
