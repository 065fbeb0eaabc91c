#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trinoke {

// A stretch of a line of UTF-8 text whose grapheme clusters are its code
// points: letters, kana, kanji, digits, punctuation and control bytes,
// nothing that joins to a neighbour (no mark, no joiner, no emoji, no
// Hangul jamo, no regional indicator, no prepended sign) and no CR or LF.
struct PlainCharacters {
  std::size_t last = 0;       // where the last code point of the stretch starts
  std::uint64_t before = 0;   // the characters between the stretch's start and last
  bool reachesLimit = false;  // the code point at last is plain and ends at limit
};

// The plain stretch from at, a cluster start, reading no byte at or past
// limit. Each of its code points starts a cluster (none before it joins on),
// so the characters before `last` are its code points before `last`; the
// cluster at `last` itself may go on with what follows, for the caller's
// reading by the rules. `last` is at itself when the code point there is not
// plain. When the stretch reaches limit and limit is the line's end, the
// cluster at `last` ends there too. Costs about a nanosecond a code point, against the rules' walk of a
// cluster at a time: a screen reader's first count of a long day's
// characters reads most of it here.
PlainCharacters SkipPlainCharacters(std::string_view text, std::size_t at, std::size_t limit);

}  // namespace trinoke
