#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/unicode_tables.h"

namespace trinoke {

enum class LineBreakOpportunity : std::uint8_t {
  kNone,       // the two characters stay on one row
  kAllowed,    // a row may end here
  kMandatory,  // a row ends here: after a line break
};

// Where a row may end in text of any script: the line breaking of UAX #14
// over code points, with its classes from the Unicode Character Database
// and the numbers of its Example 7 (as its conformance test has them), and
// with today's rules of Japanese text on top where the two differ; each of
// them has a name, so the conformance test can skip what it changes:
enum class LineBreakTailoring : std::uint8_t {
  // ‘ and “ open, ’ and ” close, as Japanese brackets do: a row may end
  // before “ and after ”, never after “ nor before ”. (UAX #14 keeps a
  // quotation mark with both its neighbours.)
  kQuotationMarksOpenAndClose,
  // A unit after its number (％ ℃ ° ‰, class PO) never starts a row, and a
  // sign before its amount (￥ ＄ ￡, class PR) never ends one, whatever is
  // next to them.
  kUnitsAndSignsStayWithTheirNumber,
  // Only two … or ‥ in a row stay together: a lone one may start a row.
  // (UAX #14 never breaks before one.)
  kEllipsisMayStartARow,
  // A query or a path breaks after & and = between letters or digits, as
  // the Latin rules of Shift-JIS text do.
  kQueriesBreakAfterAmpersandAndEquals,
};

// Fills opportunities[i] for the place before text[i], i from 0 to
// text.size(): kNone at the start, kMandatory at the end.
void LineBreakOpportunities(std::u32string_view text, std::vector<LineBreakOpportunity>& opportunities);

// The tailorings above that can change an answer for the text.
std::vector<LineBreakTailoring> LineBreakTailoringsFor(std::u32string_view text);

// The class a code point takes in the rules: its Line_Break class as LB1
// resolves it, with ‘ “ opening and ’ ” closing.
unicode::LineBreakClass RuleClassOf(char32_t codePoint, const unicode::CharacterProperties& properties);

// A code point's properties with its class in the rules.
struct RuleProperties {
  const unicode::CharacterProperties* properties;
  unicode::LineBreakClass lineBreak;  // RuleClassOf
  // Grapheme_Cluster_Break Other and not Extended_Pictographic: a character
  // that joins nothing to itself (GraphemeBreaker::BreaksBeforePlain).
  bool plain;
};

// The same from the tables: PropertiesOf and RuleClassOf.
RuleProperties RulePropertiesFromTheTables(char32_t codePoint);

// The code points that RulePropertiesOf keeps at hand: ASCII, and the CJK
// symbols and punctuation, hiragana and katakana U+3000-U+30FF; the unified
// ideographs U+4E00-U+9FFF all share one record.
struct RulePropertiesAtHand {
  static constexpr char32_t kKanaStart = 0x3000;
  static constexpr char32_t kKanaCount = 0x100;
  static constexpr char32_t kIdeographsStart = 0x4e00;
  static constexpr char32_t kIdeographsLast = 0x9fff;

  RulePropertiesAtHand() noexcept;

  std::array<RuleProperties, 0x80> ascii;
  std::array<RuleProperties, kKanaCount> kana;
  RuleProperties ideograph;
};
extern const RulePropertiesAtHand kRulePropertiesAtHand;

// The same, for the code points of everyday Japanese text without the
// tables' two stages.
inline RuleProperties RulePropertiesOf(char32_t c) {
  using AtHand = RulePropertiesAtHand;
  if (c < 0x80) return kRulePropertiesAtHand.ascii[c];
  if (c - AtHand::kKanaStart < AtHand::kKanaCount) return kRulePropertiesAtHand.kana[c - AtHand::kKanaStart];
  if (c - AtHand::kIdeographsStart <= AtHand::kIdeographsLast - AtHand::kIdeographsStart)
    return kRulePropertiesAtHand.ideograph;
  return RulePropertiesFromTheTables(c);
}

// The answer of LineBreakOpportunities before classes[k] (k >= 1) of a text
// whose code points take these classes of RuleClassOf, where the classes
// of the two, and of what comes before the spaces that the first may be,
// decide it alone: most places of running text in letters, digits, kana and
// kanji. before is the code point at k - 1. std::nullopt where only the
// whole rules can answer (marks, numbers with their signs, quotation marks,
// queries, ...), for they look further or at more than the classes.
std::optional<LineBreakOpportunity> QuickLineBreakBefore(std::span<const unicode::LineBreakClass> classes,
                                                         std::size_t k, char32_t before);

}  // namespace trinoke
