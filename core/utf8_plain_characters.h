#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trinoke {

// A stretch of UTF-8 text whose grapheme clusters are its code points and
// its line breaks: letters, kana, kanji, digits, punctuation and control
// bytes, nothing that joins to a neighbour (no mark, no joiner, no emoji,
// no Hangul jamo, no regional indicator, no prepended sign), and CR LF,
// which is one character, and a lone CR or LF, one each.
struct PlainCharacters {
  std::size_t last = 0;       // where the last character of the stretch starts
  std::uint64_t before = 0;   // the characters between the stretch's start and last
  bool reachesLimit = false;  // the stretch was read to limit
};

// The plain stretch from at, a cluster start, reading no byte at or past
// limit, over as many lines as it goes. Each of its code points starts a
// cluster (none before it joins on) but the LF of a CR LF, so the
// characters before `last` are those starts before `last`; the cluster at
// `last` itself may go on with what follows, for the caller's reading by
// the rules. `last` is at itself when the code point there is not plain.
// Costs about a nanosecond a code point, against the rules' walk of a
// cluster at a time: a screen reader's first count of a long day's
// characters reads most of it here, short lines and all.
PlainCharacters SkipPlainCharacters(std::string_view text, std::size_t at, std::size_t limit);

}  // namespace trinoke
