#pragma once

#include <cstddef>

#include "core/text_navigation.h"
#include "core/wrapped_text.h"

namespace trinoke {

// Where the caret of a wrapped text goes, by character and by word. They
// only read the text and its display lines (laying out what they ask for);
// what a word is comes from text_navigation.h. A CR LF is one character,
// and the end of the text is a place of its own.

// The start of the character that holds offset: an offset inside a
// double-byte character or inside a CR LF goes before it.
std::size_t SnapToCharacter(WrappedText& wrapped, std::size_t offset);
// Where Left and Right go from a character start: one character, with the
// CR LF between two lines as one.
std::size_t PreviousCharacter(WrappedText& wrapped, std::size_t offset);
std::size_t NextCharacter(WrappedText& wrapped, std::size_t offset);

// Where Ctrl+Left and Ctrl+Right go: word starts within the line, and from
// a line's start or end on to the line before or after it.
std::size_t PreviousWordStart(WrappedText& wrapped, std::size_t offset);
std::size_t NextWordStart(WrappedText& wrapped, std::size_t offset);
// The word a double-click at offset selects; empty at offset when there is
// none (at the end of a line).
TextRange WordAround(WrappedText& wrapped, std::size_t offset);

// A character boundary some display lines before offset in its text line,
// from where the word rules may read: a word longer than that is cut at
// its start, so a word walk costs what a few rows hold.
std::size_t WordBoundaryBefore(WrappedText& wrapped, std::size_t offset);
inline constexpr std::size_t kWordRows = 32;

}  // namespace trinoke
