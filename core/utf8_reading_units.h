#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/line_index.h"
#include "core/reading_units.h"

namespace trinoke {

// The characters and words a screen reader steps through a UTF-8 day by:
// the grapheme clusters and the words of Ctrl+arrows, as the text view
// shows and walks them, and each CR LF a unit of its own. The rules start
// afresh at each line; a word is a word with up to kLongestWord characters
// of the blanks after it, a run of more than kLongestWord characters comes
// in pieces of that many, a link in parts after each run of '/', and an
// ASCII word longer than 16 KB is cut where its start's 16 KB cell after
// next begins. Paragraphs are the lines, as in any text.
//
// Every unit is found walking forward from a unit start known before it:
// its line's start, a character after two ASCII bytes, a word at an ASCII
// character after an ASCII blank, or in a long line a checkpoint of the
// text's tally (core/unit_tally.h), one each 16 KB, found the first time
// someone walks or counts that far and kept until the text changes. A call
// costs what it passes over plus at most a block; a move that would pass
// more than two blocks either way is counted from the
// checkpoints instead.
std::size_t Utf8UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset);
std::size_t Utf8UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start);
// From a unit start by magnitude units forward or back, stopping at the
// ends of the text; steps tells how many it went.
std::size_t Utf8MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                            bool forward, std::uint64_t magnitude, std::uint64_t& steps);

// Whether characters (grapheme clusters, CR LF) start at places asked in an
// order that never goes back, as a search meets its matches: each answer
// walks on from the last place asked, or afresh from before the place when
// the last lies far behind it, so the answers together cost about the text
// between the first place and the last.
class Utf8CharacterStarts {
 public:
  Utf8CharacterStarts(std::string_view text, const LineIndex& lines) : text_(text), lines_(lines) {}
  bool StartsAt(std::size_t at);

 private:
  std::string_view text_;
  const LineIndex& lines_;
  std::size_t at_ = 0;
  std::size_t lineEnd_ = 0;
  bool placed_ = false;
};

}  // namespace trinoke
