#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trinoke {

// Code page 932 lead bytes: 0x81-0x9F and 0xE0-0xFC.
bool IsShiftJisLeadByte(unsigned char byte);

// Offset of the first byte of the last character of text (npos when empty),
// walking double-byte characters from the start.
std::size_t LastCharacterStart(std::string_view text);

// The folder part of a path: everything up to and including the last "\"
// that is a character of its own and not the second byte of a double-byte
// character (as in ソ or 表). Empty when there is none.
std::string FolderOfPath(std::string_view path);

}  // namespace trinoke
