#pragma once

#include <cstddef>
#include <string_view>

namespace trinoke {

// How many characters of code page 932 text lie in [from, to), counted as
// the text view reads them: a double-byte character, a single byte or a
// CR LF, and a lead byte before a CR LF or at the end of the text on its
// own. from and to start characters. Reads 64 bytes at a time: a byte that
// cannot be a lead byte ends a character, so a character's first byte is
// told from the parity of the run of lead bytes before it, found for a
// whole block at once (a screen reader's count of every character of a
// day costs what a scan for line breaks does).
std::size_t CountCharacters(std::string_view text, std::size_t from, std::size_t to);

}  // namespace trinoke
