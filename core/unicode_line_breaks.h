#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

}  // namespace trinoke
