#pragma once

#include <cstddef>
#include <string_view>

#include "core/unicode_tables.h"

namespace trinoke {

// Where the extended grapheme clusters of UAX #29 part, read forward one
// code point at a time: what a user takes for one character (a base with
// its combining marks and variation selectors, an emoji with its modifier
// or a ZWJ sequence of emoji, a flag of two regional indicators, a Hangul
// syllable of jamo) is one cluster, which the caret, the selection and a
// row break never split. No tailoring.
class GraphemeBreaker {
 public:
  // Whether a cluster ends before the code point, given those fed before
  // it; true for the first one.
  bool BreaksBefore(char32_t codePoint);
  // The same, for a code point whose properties are already at hand.
  bool BreaksBefore(const unicode::CharacterProperties& properties) {
    return properties.grapheme == unicode::GraphemeBreak::kOther && !properties.extendedPictographic
               ? BreaksBeforePlain(properties)
               : BreaksBeforeByTheRules(properties);
  }
  // The same for a character of no rule of its own (Other and not
  // Extended_Pictographic: a letter, a kana, a kanji): after one that joins
  // nothing to what follows, a break, and nothing for the rules to
  // remember.
  bool BreaksBeforePlain(const unicode::CharacterProperties& properties) {
    if (!started_ || previous_ == unicode::GraphemeBreak::kPrepend) return BreaksBeforeByTheRules(properties);
    previous_ = unicode::GraphemeBreak::kOther;
    emoji_ = 0;
    oddRegionalIndicators_ = false;
    return true;
  }

 private:
  bool BreaksBeforeByTheRules(const unicode::CharacterProperties& properties);

  bool started_ = false;
  unicode::GraphemeBreak previous_ = unicode::GraphemeBreak::kOther;
  // An Extended_Pictographic then Extend*: 1; and then a ZWJ: 2 (GB11).
  int emoji_ = 0;
  bool oddRegionalIndicators_ = false;  // GB12, GB13
};

// The end of the cluster that starts at `start`.
std::size_t GraphemeClusterEnd(std::u32string_view text, std::size_t start);

}  // namespace trinoke
