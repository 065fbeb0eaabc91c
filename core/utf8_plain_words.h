#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trinoke {

// The word units of a stretch of a line of UTF-8 text whose characters are
// all plain (core/utf8_plain_characters.h: each code point a cluster) and
// none of an ASCII word: kanji, kana, punctuation, blanks and the letters
// of other scripts, as Ctrl+Right steps them (a run of one kind of up to
// kLongestWord characters, or one punctuation mark, with up to kLongestWord
// blanks after it).
struct PlainWords {
  std::size_t last = 0;      // where the last unit the stretch starts begins
  std::uint64_t before = 0;  // the units between the stretch's start and last
};

// The plain stretch of words from at, a word unit start outside any ASCII
// word, reading no byte at or past limit. The unit at `last` may go on
// past the stretch, for the caller's reading by the rules (an ASCII word
// that starts there always does); `last` is at itself when the stretch
// holds no whole unit. A screen reader's first
// count of a Japanese day's words reads most of it here.
PlainWords SkipPlainWords(std::string_view text, std::size_t at, std::size_t limit);

}  // namespace trinoke
