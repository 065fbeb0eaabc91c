#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace trinoke {

// How many of a screen reader's words (core/reading_units.h) of code page
// 932 text start in [from, to), two word starts (to may be the end of the
// text). fromStartsWord tells whether from starts a word rather than a piece
// of a long one. Reads 64 bytes at a time: the characters' starts follow
// from the parity of the runs of lead bytes (as core/character_count.h
// finds them), each character's kind from its bytes, and a word starts
// where the kind of a character and of the one before it say so, so a
// count of every word of a day costs a few scans of it rather than a walk.
//
// With every (a multiple of 64) and marks, it also marks each multiple of
// every in (from, to): the last word start at or before it, and the words
// that start in [from, that start).
struct WordMark {
  std::size_t multiple = 0;
  std::size_t at = 0;
  std::size_t before = 0;
};
std::size_t CountWords(std::string_view text, std::size_t from, std::size_t to, bool fromStartsWord,
                       std::size_t every = 0, std::vector<WordMark>* marks = nullptr);

}  // namespace trinoke
