#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/line_index.h"
#include "core/text_encoding.h"

namespace trinoke {

// The units a screen reader steps through a day by, found from any place
// with a short look around it: a step costs what it passes over, and a move
// by any count stops at the ends of the text. The text is code page 932 with
// CR LF line breaks, its lines as `lines` indexes them.
//
// - Characters: a double-byte character, a single byte or a CR LF; a lead
//   byte at the end of its line stands alone, as the text view shows it.
// - Words: a word starts where Ctrl+Left stops (StartsWord), at the start of
//   each line and at each CR LF, which is a word of its own; it runs to the
//   next start, so it holds the blanks after it. A word longer than
//   kWordPiece bytes is read in pieces: one starts at the first character
//   at or after each multiple of kWordPiece (counted from the start of the
//   text) that lies more than kWordPiece bytes after the word's start.
// - Paragraphs: the lines of the text, each with its CR LF.
//
// The units of one kind tile the text. Shift-JIS is read backward only as
// far as a byte that cannot be a lead byte: a step back costs the
// characters it passes over, not the line before them.
enum class ReadingUnit { Character, Word, Paragraph };

inline constexpr std::size_t kWordPiece = 4096;

// The start of the unit that holds offset: offset itself when one starts
// there, text.size() at or past the end.
std::size_t UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset);
// The same in text of the given encoding: UTF-8 text by its grapheme
// clusters and the view's words (core/utf8_reading_units.h).
std::size_t UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset,
                      TextEncoding encoding);

// Where the unit that starts at start ends, which is the next one's start;
// text.size() for the last.
std::size_t UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start);
std::size_t UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                    TextEncoding encoding);

// From a unit start by count units (backward when negative), stopping at the
// start and the end of the text; moved tells how many it went, negative
// backward. Costs the units passed over, whatever the count.
std::size_t MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                        std::int64_t count, std::int64_t& moved);
std::size_t MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                        std::int64_t count, std::int64_t& moved, TextEncoding encoding);

}  // namespace trinoke
