#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trinoke {

// The word units of a stretch of a line of UTF-8 text whose characters are
// all plain (core/utf8_plain_characters.h: each code point a cluster):
// kanji, kana, punctuation, blanks, the letters of other scripts and short
// ASCII words of letters and digits before a blank, as Ctrl+Right steps
// them (a run of one kind of up to kLongestWord characters, one punctuation
// mark or one ASCII word, with up to kLongestWord blanks after it).
struct PlainWords {
  std::size_t last = 0;       // where the last unit the stretch starts begins
  std::uint64_t before = 0;   // the units between the stretch's start and last
  bool reachesLimit = false;  // the unit at last holds everything up to limit
};

// The plain stretch of words from at, a word unit start outside any ASCII
// word, reading no byte at or past limit. The unit at `last` may go on
// past the stretch, for the caller's reading by the rules (an ASCII token
// with marks in it or a Latin letter that starts there always does);
// `last` is at itself when the stretch holds no whole unit. When limit is
// the end of the line (lineEndsAtLimit), a short ASCII word may end there
// too, and a stretch that reaches it has its last unit end there. A screen
// reader's first count of a Japanese day's words reads most of it here.
PlainWords SkipPlainWords(std::string_view text, std::size_t at, std::size_t limit, bool lineEndsAtLimit);

}  // namespace trinoke
