/*
 * Finds where words part by testing each place between two characters against the UAX #29 rules,
 * with runs of hiragana and of kanji joined on top. The word property of each code point is looked
 * up once, up front, and the rules then read those properties around a place, stepping over marks
 * that belong to an earlier character. Places are visited from left to right, because the pairing
 * of regional indicators depends on a count carried from one place to the next.
 */
#include "core/unicode_words.h"

#include <cstddef>

#include "core/unicode_tables.h"

namespace trinoke {
namespace {

using unicode::WordBreak;

bool IsHiragana(char32_t c) { return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F); }

// Planes 2 and 3 are taken whole, assigned or not.
bool IsKanji(char32_t c) {
  return (c >= 0x3005 && c <= 0x3007) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Extend, Format and ZWJ go with the character before them (WB4).
bool IsIgnored(WordBreak property) {
  return property == WordBreak::kExtend || property == WordBreak::kFormat || property == WordBreak::kZWJ;
}

bool IsNewline(WordBreak property) {
  return property == WordBreak::kNewline || property == WordBreak::kCR || property == WordBreak::kLF;
}

bool IsAHLetter(WordBreak property) { return property == WordBreak::kALetter || property == WordBreak::kHebrewLetter; }

bool IsMidLetterQ(WordBreak property) {
  return property == WordBreak::kMidLetter || property == WordBreak::kMidNumLet || property == WordBreak::kSingleQuote;
}

// A full stop or an apostrophe can sit inside both words and numbers, but a comma only inside
// numbers: "1,000" stays whole while "a,b" parts.
bool IsMidNumQ(WordBreak property) {
  return property == WordBreak::kMidNum || property == WordBreak::kMidNumLet || property == WordBreak::kSingleQuote;
}

// Stands for a neighbour past either end of the text. At and CodeAt turn it into values that match
// no joining rule, so the rules need no bounds checks.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Holds a view, so the text must outlive the object.
class Rules {
 public:
  explicit Rules(std::u32string_view text) : text_(text), properties_(text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) properties_[i] = unicode::PropertiesOf(text[i]).word;
  }

  WordBreak At(std::size_t i) const { return i == kNone ? WordBreak::kOther : properties_[i]; }
  char32_t CodeAt(std::size_t i) const { return i == kNone ? 0 : text_[i]; }

  // The character that the one at i goes with under WB4.
  std::size_t Base(std::size_t i) const {
    while (i > 0 && IsIgnored(properties_[i]) && !IsNewline(properties_[i - 1])) --i;
    // An ignored character at the start of the text or right after a newline has nothing to go
    // with and is its own base.
    return i;
  }
  std::size_t Before(std::size_t base) const { return base == 0 ? kNone : Base(base - 1); }
  std::size_t After(std::size_t i) const {
    ++i;
    while (i < properties_.size() && IsIgnored(properties_[i])) ++i;
    return i < properties_.size() ? i : kNone;
  }

  // Needs 1 <= i < text size, and the count of regional indicators in the run ending at i - 1. The
  // first rule that matches decides, so their order matters.
  bool Breaks(std::size_t i, std::size_t regionalIndicators) const {
    const WordBreak left = properties_[i - 1];
    const WordBreak right = properties_[i];
    if (left == WordBreak::kCR && right == WordBreak::kLF) return false;                                // WB3
    if (IsNewline(left) || IsNewline(right)) return true;                                               // WB3a, WB3b
    // Reads the direct neighbour, since Base below would step over the joiner.
    if (left == WordBreak::kZWJ && unicode::PropertiesOf(text_[i]).extendedPictographic) return false;  // WB3c
    if (left == WordBreak::kWSegSpace && right == WordBreak::kWSegSpace) return false;                  // WB3d
    // Comes after the newline test, so a mark that follows a newline is still parted from it.
    if (IsIgnored(right)) return false;                                                                 // WB4
    const std::size_t a = Base(i - 1);
    const WordBreak before = At(a);
    const WordBreak beforeThat = At(Before(a));
    const WordBreak after = At(After(i));
    using enum WordBreak;
    if (IsAHLetter(before) && IsAHLetter(right)) return false;                                          // WB5
    // In "can't" this keeps the apostrophe with the n because a t follows, and WB7 then keeps the
    // t.
    if (IsAHLetter(before) && IsMidLetterQ(right) && IsAHLetter(after)) return false;                   // WB6
    if (IsAHLetter(beforeThat) && IsMidLetterQ(before) && IsAHLetter(right)) return false;              // WB7
    if (before == kHebrewLetter && right == kSingleQuote) return false;                                 // WB7a
    if (before == kHebrewLetter && right == kDoubleQuote && after == kHebrewLetter) return false;       // WB7b
    if (beforeThat == kHebrewLetter && before == kDoubleQuote && right == kHebrewLetter) return false;  // WB7c
    if (before == kNumeric && right == kNumeric) return false;                                          // WB8
    if (IsAHLetter(before) && right == kNumeric) return false;                                          // WB9
    if (before == kNumeric && IsAHLetter(right)) return false;                                          // WB10
    if (beforeThat == kNumeric && IsMidNumQ(before) && right == kNumeric) return false;                 // WB11
    if (before == kNumeric && IsMidNumQ(right) && after == kNumeric) return false;                      // WB12
    if (before == kKatakana && right == kKatakana) return false;                                        // WB13
    const bool joins = IsAHLetter(before) || before == kNumeric || before == kKatakana || before == kExtendNumLet;
    if (joins && right == kExtendNumLet) return false;  // WB13a
    if (before == kExtendNumLet && (IsAHLetter(right) || right == kNumeric || right == kKatakana))
      return false;  // WB13b
    // An odd count means the indicator before is still unpaired: of four in a row, only the middle
    // place parts.
    if (before == kRegionalIndicator && right == kRegionalIndicator && regionalIndicators % 2 == 1)
      return false;  // WB15, WB16
    // Our own: runs of hiragana and of kanji.
    const char32_t beforeCode = CodeAt(a);
    return !((IsHiragana(beforeCode) && IsHiragana(text_[i])) || (IsKanji(beforeCode) && IsKanji(text_[i])));
  }

 private:
  std::u32string_view text_;
  std::vector<WordBreak> properties_;
};

}  // namespace

void WordBoundaries(std::u32string_view text, std::vector<bool>& boundaries) {
  boundaries.assign(text.size() + 1, true);
  if (text.empty()) return;
  const Rules rules(text);
  // The regional indicators in a row up to the character before each
  // place, counted as the places go by (WB15, WB16).
  std::size_t regionalIndicators = rules.At(0) == WordBreak::kRegionalIndicator ? 1 : 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // Asked before the count takes in character i, as Breaks expects.
    boundaries[i] = rules.Breaks(i, regionalIndicators);
    const WordBreak property = rules.At(i);
    if (property == WordBreak::kRegionalIndicator)
      ++regionalIndicators;
    else if (!(IsIgnored(property) && !boundaries[i]))
      regionalIndicators = 0;
  }
}

// One such character is enough, so this is also true where no boundary changes.
bool HasJapaneseScriptRuns(std::u32string_view text) {
  for (const char32_t c : text)
    if (IsHiragana(c) || IsKanji(c)) return true;
  return false;
}

}  // namespace trinoke
