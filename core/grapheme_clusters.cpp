#include "core/grapheme_clusters.h"

namespace trinoke {
namespace {

using unicode::GraphemeBreak;

bool IsControl(GraphemeBreak property) {
  return property == GraphemeBreak::kControl || property == GraphemeBreak::kCR || property == GraphemeBreak::kLF;
}

// The rules GB3-GB13 between two code points, with the state the sequences
// before them leave.
bool Breaks(GraphemeBreak before, GraphemeBreak after, bool afterIsPictographic, int emoji, bool oddIndicators) {
  using enum GraphemeBreak;
  if (before == kCR && after == kLF) return false;                                                  // GB3
  if (IsControl(before) || IsControl(after)) return true;                                           // GB4, GB5
  if (before == kL && (after == kL || after == kV || after == kLV || after == kLVT)) return false;  // GB6
  if ((before == kLV || before == kV) && (after == kV || after == kT)) return false;                // GB7
  if ((before == kLVT || before == kT) && after == kT) return false;                                // GB8
  if (after == kExtend || after == kZWJ || after == kSpacingMark) return false;                     // GB9, GB9a
  if (before == kPrepend) return false;                                                             // GB9b
  if (emoji == 2 && before == kZWJ && afterIsPictographic) return false;                            // GB11
  if (before == kRegionalIndicator && after == kRegionalIndicator) return !oddIndicators;           // GB12, GB13
  return true;                                                                                      // GB999
}

}  // namespace

bool GraphemeBreaker::BreaksBefore(char32_t codePoint) {
  // Printable ASCII after a character of no rule of its own (most of Latin
  // text): a break, and nothing for the rules to remember.
  if (codePoint >= 0x20 && codePoint < 0x7F && started_ && previous_ == GraphemeBreak::kOther) {
    emoji_ = 0;
    oddRegionalIndicators_ = false;
    return true;
  }
  return BreaksBefore(unicode::PropertiesOf(codePoint));
}

bool GraphemeBreaker::BreaksBeforeByTheRules(const unicode::CharacterProperties& properties) {
  const GraphemeBreak property = properties.grapheme;
  const bool breaks =
      !started_ || Breaks(previous_, property, properties.extendedPictographic, emoji_, oddRegionalIndicators_);
  started_ = true;
  if (properties.extendedPictographic)
    emoji_ = 1;
  else if (emoji_ == 1 && property == GraphemeBreak::kZWJ)
    emoji_ = 2;
  else if (!(emoji_ == 1 && property == GraphemeBreak::kExtend))
    emoji_ = 0;
  oddRegionalIndicators_ = property == GraphemeBreak::kRegionalIndicator && !oddRegionalIndicators_;
  previous_ = property;
  return breaks;
}

std::size_t GraphemeClusterEnd(std::u32string_view text, std::size_t start) {
  if (start >= text.size()) return text.size();
  GraphemeBreaker breaker;
  breaker.BreaksBefore(text[start]);
  std::size_t end = start + 1;
  while (end < text.size() && !breaker.BreaksBefore(text[end])) ++end;
  return end;
}

}  // namespace trinoke
