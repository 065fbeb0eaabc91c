#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/display_line_starts.h"
#include "core/text_encoding.h"
#include "core/text_wrap.h"

namespace trinoke {

// The start of every display line of the text line [from, lineEnd), as
// DisplayLineEnd cuts them one after another from `from`, with the line
// shared among `parts` threads side by side.
//
// Each thread but the first lays out its share from a character start
// inside it, not knowing where the row before ends; the rows it finds are
// right from the first start the true rows also reach, since a row's end
// depends only on where it starts. Joining the shares, the true rows are
// laid out afresh from the end of the share before until they meet one of
// the share's own; word-wrapped text meets within a row or two. Text that
// never meets (one letter repeated: every row the same length, at a
// different phase) but whose first rows repeat has the rest of its rows
// guessed from them, each guessed row checked side by side; up to the first
// that ends elsewhere they are true, and the rest is laid out as it comes.
// Text that neither meets nor repeats is laid out on the calling thread,
// which costs what laying it out alone would.
std::vector<std::size_t> LongLineRowStarts(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                           CharacterWidths& widths, TextEncoding encoding, std::size_t parts);

// The same rows after the row start that ends `starts` (the rows a caller
// laid out before), appended to them: millions of rows are not copied to
// join the few. When it fails, starts is as it was.
void AppendLongLineRowStarts(std::string_view text, std::size_t lineEnd, int maxWidth, CharacterWidths& widths,
                             TextEncoding encoding, std::size_t parts, DisplayLineStarts& starts);

}  // namespace trinoke
