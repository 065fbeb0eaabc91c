#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/text_encoding.h"
#include "core/text_wrap.h"

namespace trinoke {

// Where the display line from `from` ends when it holds ASCII letters,
// digits and blanks ' ' alone up to its end, read a byte at a time without
// the rules' tables; nothing when another byte comes first, for the rules
// to read. Between those bytes both encodings' rules allow a row to end
// only after blanks (the Japanese rules as UAX #14's LB7, LB18, LB23, LB28
// and LB25), blanks hang past the edge, and a row with no blank is cut at
// the edge: so the end is the one DisplayLineEnd finds. In UTF-8 a byte
// that anything but ASCII follows (a mark may join it) is left to the
// rules too. A row of a long line of English or of one letter costs about
// a load a byte this way: its bytes' kinds are told sixteen at a time.
std::optional<std::size_t> AsciiWordsRowEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                            CharacterWidths& widths, TextEncoding encoding);

}  // namespace trinoke
