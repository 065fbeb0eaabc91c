#include "core/unicode_line_breaks.h"

#include <cstddef>
#include <initializer_list>

#include "core/unicode_tables.h"

namespace trinoke {
namespace {

using unicode::LineBreakClass;
using enum LineBreakClass;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsQuotationMark(char32_t c) { return c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D; }

// The class a code point has for the rules (LB1, with the quotation marks
// of Japanese text).
LineBreakClass ResolvedClass(char32_t c) {
  const unicode::CharacterProperties& properties = unicode::PropertiesOf(c);
  switch (properties.lineBreak) {
    case AI:
    case SG:
    case XX:
      return AL;
    case SA:
      return properties.combiningMark ? CM : AL;
    case CJ:
      return NS;
    case QU:
      if (c == 0x2018 || c == 0x201C) return OP;
      if (c == 0x2019 || c == 0x201D) return CL;
      return QU;
    default:
      return properties.lineBreak;
  }
}

bool IsEastAsian(char32_t c) {
  const unicode::EastAsianWidth width = unicode::PropertiesOf(c).width;
  return width == unicode::EastAsianWidth::F || width == unicode::EastAsianWidth::W ||
         width == unicode::EastAsianWidth::H;
}

bool IsOneOf(LineBreakClass c, std::initializer_list<LineBreakClass> classes) {
  for (const LineBreakClass one : classes)
    if (c == one) return true;
  return false;
}

class Rules {
 public:
  explicit Rules(std::u32string_view text) : text_(text), raw_(text.size()), class_(text.size()), base_(text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      raw_[i] = ResolvedClass(text[i]);
      // LB9: a combining mark or ZWJ takes the class of the character it
      // follows; LB10: one that follows none is a letter.
      const bool combining = raw_[i] == CM || raw_[i] == ZWJ;
      if (combining && i > 0 && !IsOneOf(raw_[i - 1], {BK, CR, LF, NL, SP, ZW})) {
        class_[i] = class_[i - 1];
        base_[i] = base_[i - 1];
      } else {
        class_[i] = combining ? AL : raw_[i];
        base_[i] = i;
      }
    }
  }

  LineBreakOpportunity Before(std::size_t i) const {
    const LineBreakClass left = raw_[i - 1];
    const LineBreakClass right = raw_[i];
    if (left == BK) return LineBreakOpportunity::kMandatory;  // LB4
    if (left == CR && right == LF) return LineBreakOpportunity::kNone;
    if (left == CR || left == LF || left == NL) return LineBreakOpportunity::kMandatory;  // LB5
    if (IsOneOf(right, {BK, CR, LF, NL, SP, ZW})) return LineBreakOpportunity::kNone;     // LB6, LB7
    std::size_t j = i - 1;
    while (j > 0 && raw_[j] == SP) --j;
    if (raw_[j] == ZW) return LineBreakOpportunity::kAllowed;  // LB8
    if (left == ZWJ) return LineBreakOpportunity::kNone;       // LB8a
    if (base_[i] != i) return LineBreakOpportunity::kNone;     // LB9
    return Allows(i) ? LineBreakOpportunity::kAllowed : LineBreakOpportunity::kNone;
  }

 private:
  LineBreakClass At(std::size_t i) const { return i == kNone ? XX : class_[i]; }
  // The character before the one (with its marks) that ends at i.
  std::size_t Previous(std::size_t i) const { return base_[i] == 0 ? kNone : base_[i] - 1; }
  std::size_t Next(std::size_t i) const {
    for (++i; i < class_.size(); ++i)
      if (base_[i] == i) return i;
    return kNone;
  }
  // The last character before i that is no space, after any spaces.
  LineBreakClass BeforeSpaces(std::size_t i) const {
    std::size_t j = i - 1;
    while (j != kNone && class_[j] == SP) j = Previous(j);
    return At(j);
  }
  // Whether the numbers of LB25 reach back from i: NU (NU | SY | IS)*.
  bool InNumber(std::size_t i) const {
    for (std::size_t j = i; j != kNone && IsOneOf(class_[j], {NU, SY, IS}); j = Previous(j))
      if (class_[j] == NU) return true;
    return false;
  }

  bool Allows(std::size_t i) const {
    const LineBreakClass a = class_[i - 1];
    const LineBreakClass b = class_[i];
    const char32_t aCode = text_[base_[i - 1]];
    if (a == WJ || b == WJ) return false;                    // LB11
    if (a == GL) return false;                               // LB12
    if (b == GL && !IsOneOf(a, {SP, BA, HY})) return false;  // LB12a
    if (IsOneOf(b, {CL, CP, EX, IS, SY})) return false;      // LB13
    if (b == PO || a == PR) return false;                    // ours: units and signs
    const LineBreakClass beforeSpaces = BeforeSpaces(i);
    if (beforeSpaces == OP) return false;                                 // LB14
    if (beforeSpaces == QU && b == OP) return false;                      // LB15
    if (IsOneOf(beforeSpaces, {CL, CP}) && b == NS) return false;         // LB16
    if (beforeSpaces == B2 && b == B2) return false;                      // LB17
    if (a == SP) return true;                                             // LB18
    if (a == QU || b == QU) return false;                                 // LB19
    if (a == CB || b == CB) return true;                                  // LB20
    if (IsOneOf(b, {BA, HY, NS}) || a == BB) return false;                // LB21
    if (IsOneOf(a, {HY, BA}) && At(Previous(i - 1)) == HL) return false;  // LB21a
    if (a == SY && b == HL) return false;                                 // LB21b
    if (b == IN && a == IN) return false;                                 // LB22, ours: only two together
    // Ours: a query breaks after & and = between letters or digits.
    if ((aCode == U'&' || aCode == U'=') && IsOneOf(At(Previous(i - 1)), {AL, HL, NU}) && IsOneOf(b, {AL, HL, NU}))
      return true;
    if ((IsOneOf(a, {AL, HL}) && b == NU) || (a == NU && IsOneOf(b, {AL, HL}))) return false;          // LB23
    if ((a == PR && IsOneOf(b, {ID, EB, EM})) || (IsOneOf(a, {ID, EB, EM}) && b == PO)) return false;  // LB23a
    if ((IsOneOf(a, {PR, PO}) && IsOneOf(b, {AL, HL})) || (IsOneOf(a, {AL, HL}) && IsOneOf(b, {PR, PO})))
      return false;  // LB24
    // LB25, as the regular expression of Example 7.
    if (IsOneOf(a, {PR, PO}) && (b == NU || (IsOneOf(b, {OP, HY}) && At(Next(i)) == NU))) return false;
    if (IsOneOf(a, {OP, HY}) && b == NU) return false;
    if (IsOneOf(b, {NU, SY, IS, CL, CP}) && InNumber(i - 1)) return false;
    if (IsOneOf(b, {PO, PR}) && (InNumber(i - 1) || (IsOneOf(a, {CL, CP}) && InNumber(Previous(i - 1))))) return false;
    if (a == JL && IsOneOf(b, {JL, JV, H2, H3})) return false;  // LB26
    if (IsOneOf(a, {JV, H2}) && IsOneOf(b, {JV, JT})) return false;
    if (IsOneOf(a, {JT, H3}) && b == JT) return false;
    if (IsOneOf(a, {JL, JV, JT, H2, H3}) && b == PO) return false;  // LB27
    if (a == PR && IsOneOf(b, {JL, JV, JT, H2, H3})) return false;
    if (IsOneOf(a, {AL, HL}) && IsOneOf(b, {AL, HL})) return false;                   // LB28
    if (a == IS && IsOneOf(b, {AL, HL})) return false;                                // LB29
    if (IsOneOf(a, {AL, HL, NU}) && b == OP && !IsEastAsian(text_[i])) return false;  // LB30
    if (a == CP && !IsEastAsian(aCode) && IsOneOf(b, {AL, HL, NU})) return false;
    if (a == RI && b == RI) {  // LB30a: regional indicators in pairs
      std::size_t count = 0;
      for (std::size_t j = i - 1; j != kNone && class_[j] == RI; j = Previous(j)) ++count;
      return count % 2 == 0;
    }
    if (b == EM && a == EB) return false;  // LB30b
    if (b == EM && unicode::PropertiesOf(aCode).extendedPictographic && unicode::PropertiesOf(aCode).unassigned)
      return false;
    return true;  // LB31
  }

  std::u32string_view text_;
  std::vector<LineBreakClass> raw_;
  std::vector<LineBreakClass> class_;  // after LB9 and LB10
  std::vector<std::size_t> base_;      // the character each one's marks go with
};

}  // namespace

void LineBreakOpportunities(std::u32string_view text, std::vector<LineBreakOpportunity>& opportunities) {
  opportunities.assign(text.size() + 1, LineBreakOpportunity::kNone);
  if (text.empty()) return;
  const Rules rules(text);
  for (std::size_t i = 1; i < text.size(); ++i) opportunities[i] = rules.Before(i);
  opportunities[text.size()] = LineBreakOpportunity::kMandatory;  // LB3
}

std::vector<LineBreakTailoring> LineBreakTailoringsFor(std::u32string_view text) {
  // Each changes only the place before or after one kind of character.
  bool quotes = false;
  bool units = false;
  bool ellipsis = false;
  bool queries = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LineBreakClass lineBreak = unicode::PropertiesOf(text[i]).lineBreak;
    const bool first = i == 0;
    const bool last = i + 1 == text.size();
    quotes = quotes || IsQuotationMark(text[i]);
    units = units || (lineBreak == PO && !first) || (lineBreak == PR && !last);
    ellipsis = ellipsis || (lineBreak == IN && !first);
    queries = queries || ((text[i] == U'&' || text[i] == U'=') && !last);
  }
  std::vector<LineBreakTailoring> tailorings;
  if (quotes) tailorings.push_back(LineBreakTailoring::kQuotationMarksOpenAndClose);
  if (units) tailorings.push_back(LineBreakTailoring::kUnitsAndSignsStayWithTheirNumber);
  if (ellipsis) tailorings.push_back(LineBreakTailoring::kEllipsisMayStartARow);
  if (queries) tailorings.push_back(LineBreakTailoring::kQueriesBreakAfterAmpersandAndEquals);
  return tailorings;
}

}  // namespace trinoke
