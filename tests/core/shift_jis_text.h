#pragma once

#include <string>
#include <string_view>

namespace trinoke::test {

// The Shift-JIS bytes of a UTF-8 text, so that the tables of cases can be
// written in readable Japanese. It knows ASCII, the kana (full and half
// width), the full-width letters and digits, the punctuation of the 0x81
// row and the kanji the tests use; any other character fails the test.
std::string ShiftJis(std::string_view utf8);

// A text repeated count times.
std::string Times(std::string_view text, std::size_t count);

}  // namespace trinoke::test
