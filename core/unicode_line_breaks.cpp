/*
 * Decides before which characters of a Unicode text a row may or must start, following the line
 * breaking rules of UAX #14 (the LB numbers) with a few departures marked "ours". Characters are
 * first reduced to resolved classes; Rules then folds combining marks into their base and tests
 * each place against the rules in order, the first match deciding. LineBreakOpportunities does
 * this for a whole text. QuickLineBreakBefore settles common pairs from the classes alone and
 * returns nothing where they do not suffice. Both paths encode the same rules, so a change to one
 * has to be matched in the other.
 */
#include "core/unicode_line_breaks.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>

#include "core/unicode_tables.h"

namespace trinoke {

using unicode::LineBreakClass;
using enum LineBreakClass;

namespace {

// LB1 for the classes whose resolution needs nothing more than the class.
constexpr LineBreakClass ResolvedAlone(LineBreakClass c) {
  switch (c) {
    // Ambiguous, surrogate and unknown characters behave as letters, so no later rule has to test
    // for these three classes.
    case kAI:
    case kSG:
    case kXX:
      return kAL;
    // Small kana and the long vowel mark count as nonstarters, so LB21 keeps them from starting a
    // row.
    case kCJ:
      return kNS;
    default:
      return c;
  }
}

// Indexed by the class's number and sized by kSA, so kSA has to stay the highest class looked up
// here.
constexpr auto kResolvedAlone = [] {
  std::array<LineBreakClass, static_cast<std::size_t>(kSA) + 1> classes{};
  for (std::size_t c = 0; c < classes.size(); ++c) classes[c] = ResolvedAlone(static_cast<LineBreakClass>(c));
  return classes;
}();

}  // namespace

// The properties must be those of c: two classes need more than the class itself. Kinsoku-like
// treatment of the curly quotes comes from here, as the rules below see them as brackets.
LineBreakClass RuleClassOf(char32_t c, const unicode::CharacterProperties& properties) {
  switch (properties.lineBreak) {
    // Without a dictionary for these scripts, their characters pass as letters or marks, and LB28
    // keeps a run of them together.
    case kSA:
      return properties.combiningMark ? kCM : kAL;
    case kQU:
      // An opening quote then sticks to what follows and a closing one to what precedes, while
      // their outer sides may break: between two ideographs, U+201D allows a break after it, where
      // LB19 would forbid both sides. Other quotation marks keep QU.
      if (c == 0x2018 || c == 0x201C) return kOP;
      if (c == 0x2019 || c == 0x201D) return kCL;
      return kQU;
    default:
      return kResolvedAlone[static_cast<std::size_t>(properties.lineBreak)];
  }
}

// The result points at the table's entry instead of copying it. Its last field is true for a
// character with no grapheme property that is no pictograph either; between two such characters
// there is a cluster boundary.
RuleProperties RulePropertiesFromTheTables(char32_t c) {
  const unicode::CharacterProperties& properties = unicode::PropertiesOf(c);
  return {&properties, RuleClassOf(c, properties),
          properties.grapheme == unicode::GraphemeBreak::kOther && !properties.extendedPictographic};
}

// One looked-up entry stands for the ideographs, while ASCII and kana get one entry for each
// character, indexed by its distance from the start of its range.
RulePropertiesAtHand::RulePropertiesAtHand() noexcept
    : ascii(), kana(), ideograph(RulePropertiesFromTheTables(kIdeographsStart)) {
  for (char32_t c = 0; c < ascii.size(); ++c) ascii[c] = RulePropertiesFromTheTables(c);
  for (char32_t c = 0; c < kana.size(); ++c) kana[c] = RulePropertiesFromTheTables(kKanaStart + c);
}

// Built during static initialisation, whose order between source files the language leaves open,
// so another file's static initialiser must not rely on it.
const RulePropertiesAtHand kRulePropertiesAtHand;

namespace {

// Marks "no such character" in the backward and forward steps. At turns it into kXX, a class that
// resolution gives to no character, so rules that name a class simply do not match.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The same four characters that RuleClassOf turns into brackets; the two lists have to agree.
bool IsQuotationMark(char32_t c) { return c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D; }

LineBreakClass ResolvedClass(char32_t c) { return RuleClassOf(c, unicode::PropertiesOf(c)); }

bool IsEastAsian(char32_t c) {
  const unicode::EastAsianWidth width = unicode::PropertiesOf(c).width;
  return width == unicode::EastAsianWidth::kF || width == unicode::EastAsianWidth::kW ||
         width == unicode::EastAsianWidth::kH;
}

bool IsOneOf(LineBreakClass c, std::initializer_list<LineBreakClass> classes) {
  for (const LineBreakClass one : classes)
    if (c == one) return true;
  return false;
}

// Holds three views of each character: raw_ is its own class, class_ the class after marks are
// folded, base_ the index of the character its marks belong to. It keeps a view of the text, which
// must outlive it.
class Rules {
 public:
  explicit Rules(std::u32string_view text) : text_(text), raw_(text.size()), class_(text.size()), base_(text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      raw_[i] = ResolvedClass(text[i]);
      // LB9: a combining mark or ZWJ takes the class of the character it
      // follows; LB10: one that follows none is a letter.
      const bool combining = raw_[i] == kCM || raw_[i] == kZWJ;
      // Testing the raw class lets a second mark join the first: "a" with two accents gets AL
      // three times and base 0 three times. A mark after a space becomes a letter with its own
      // base, and marks after it join that one.
      if (combining && i > 0 && !IsOneOf(raw_[i - 1], {kBK, kCR, kLF, kNL, kSP, kZW})) {
        class_[i] = class_[i - 1];
        base_[i] = base_[i - 1];
      } else {
        class_[i] = combining ? kAL : raw_[i];
        base_[i] = i;
      }
    }
  }

  // Needs 0 < i < text.size(). It works on raw classes, since these first rules speak of direct
  // neighbours, and leaves the rest to Allows.
  LineBreakOpportunity Before(std::size_t i) const {
    const LineBreakClass left = raw_[i - 1];
    const LineBreakClass right = raw_[i];
    if (left == kBK) return LineBreakOpportunity::kMandatory;  // LB4
    // Has to precede the next test, which would otherwise force a break between CR and LF.
    if (left == kCR && right == kLF) return LineBreakOpportunity::kNone;
    if (left == kCR || left == kLF || left == kNL) return LineBreakOpportunity::kMandatory;  // LB5
    if (IsOneOf(right, {kBK, kCR, kLF, kNL, kSP, kZW})) return LineBreakOpportunity::kNone;  // LB6, LB7
    // Steps back over spaces, so a zero width space still allows a break when spaces follow it.
    std::size_t j = i - 1;
    while (j > 0 && raw_[j] == kSP) --j;
    if (raw_[j] == kZW) return LineBreakOpportunity::kAllowed;  // LB8
    // Asks the raw class, because folding has given the joiner the class of its base.
    if (left == kZWJ) return LineBreakOpportunity::kNone;       // LB8a
    if (base_[i] != i) return LineBreakOpportunity::kNone;      // LB9
    return Allows(i) ? LineBreakOpportunity::kAllowed : LineBreakOpportunity::kNone;
  }

 private:
  LineBreakClass At(std::size_t i) const { return i == kNone ? kXX : class_[i]; }
  // The character before the one (with its marks) that ends at i.
  std::size_t Previous(std::size_t i) const { return base_[i] == 0 ? kNone : base_[i] - 1; }
  // Skips the marks that belong to i and returns kNone at the end of the text.
  std::size_t Next(std::size_t i) const {
    for (++i; i < class_.size(); ++i)
      if (base_[i] == i) return i;
    return kNone;
  }
  // The last character before i that is no space, after any spaces.
  LineBreakClass BeforeSpaces(std::size_t i) const {
    // Moves by base, so the marks of a character are passed along with it. Nothing but spaces back
    // to the start gives kXX.
    std::size_t j = i - 1;
    while (j != kNone && class_[j] == kSP) j = Previous(j);
    return At(j);
  }
  // Whether the numbers of LB25 reach back from i: NU (NU | SY | IS)*.
  bool InNumber(std::size_t i) const {
    // In "1,2", starting at the comma finds the 1 and answers true; in "a,2" the letter stops the
    // walk and the answer is false.
    for (std::size_t j = i; j != kNone && IsOneOf(class_[j], {kNU, kSY, kIS}); j = Previous(j))
      if (class_[j] == kNU) return true;
    return false;
  }

  // The order of the tests is their precedence, so moving one can change answers. Here a is the
  // class directly before the place, which may be a space, and aCode is the base character, not a
  // mark on it.
  bool Allows(std::size_t i) const {
    const LineBreakClass a = class_[i - 1];
    const LineBreakClass b = class_[i];
    const char32_t aCode = text_[base_[i - 1]];
    if (a == kWJ || b == kWJ) return false;                      // LB11
    if (a == kGL) return false;                                  // LB12
    if (b == kGL && !IsOneOf(a, {kSP, kBA, kHY})) return false;  // LB12a
    // Stands before LB18, so a closing bracket or stop does not start a row even after spaces.
    if (IsOneOf(b, {kCL, kCP, kEX, kIS, kSY})) return false;     // LB13
    // Wider than the standard's number rules: "%" stays with whatever stands before it, even
    // across a space, and a sign such as "$" with whatever follows it directly.
    if (b == kPO || a == kPR) return false;                      // ours: units and signs
    // LB14 to LB17 look through spaces, so they must be settled before LB18 allows the break after
    // one.
    const LineBreakClass beforeSpaces = BeforeSpaces(i);
    if (beforeSpaces == kOP) return false;                                   // LB14
    if (beforeSpaces == kQU && b == kOP) return false;                       // LB15
    if (IsOneOf(beforeSpaces, {kCL, kCP}) && b == kNS) return false;         // LB16
    if (beforeSpaces == kB2 && b == kB2) return false;                       // LB17
    if (a == kSP) return true;                                               // LB18
    if (a == kQU || b == kQU) return false;                                  // LB19
    if (a == kCB || b == kCB) return true;                                   // LB20
    if (IsOneOf(b, {kBA, kHY, kNS}) || a == kBB) return false;               // LB21
    if (IsOneOf(a, {kHY, kBA}) && At(Previous(i - 1)) == kHL) return false;  // LB21a
    if (a == kSY && b == kHL) return false;                                  // LB21b
    // An ellipsis may therefore start a row after other characters, but a pair of them is not
    // split.
    if (b == kIN && a == kIN) return false;                                  // LB22, ours: only two together
    // Ours: a query breaks after & and = between letters or digits.
    if ((aCode == U'&' || aCode == U'=') && IsOneOf(At(Previous(i - 1)), {kAL, kHL, kNU}) &&
        IsOneOf(b, {kAL, kHL, kNU}))
      return true;
    // The query test has to come before this line and LB28: in "a=1" the "=" is a letter by class,
    // and LB23 would hold it to the digit.
    if ((IsOneOf(a, {kAL, kHL}) && b == kNU) || (a == kNU && IsOneOf(b, {kAL, kHL}))) return false;            // LB23
    if ((a == kPR && IsOneOf(b, {kID, kEB, kEM})) || (IsOneOf(a, {kID, kEB, kEM}) && b == kPO)) return false;  // LB23a
    if ((IsOneOf(a, {kPR, kPO}) && IsOneOf(b, {kAL, kHL})) || (IsOneOf(a, {kAL, kHL}) && IsOneOf(b, {kPR, kPO})))
      return false;  // LB24
    // LB25, as the regular expression of Example 7.
    if (IsOneOf(a, {kPR, kPO}) && (b == kNU || (IsOneOf(b, {kOP, kHY}) && At(Next(i)) == kNU))) return false;
    if (IsOneOf(a, {kOP, kHY}) && b == kNU) return false;
    if (IsOneOf(b, {kNU, kSY, kIS, kCL, kCP}) && InNumber(i - 1)) return false;
    // The second half looks behind a closing bracket: in "(5)$" the bracket is no part of the
    // number, but the 5 before it is, so "$" stays.
    if (IsOneOf(b, {kPO, kPR}) && (InNumber(i - 1) || (IsOneOf(a, {kCL, kCP}) && InNumber(Previous(i - 1)))))
      return false;
    // Leading, vowel and trailing jamo build one Korean syllable, so these three lines keep its
    // parts in one row.
    if (a == kJL && IsOneOf(b, {kJL, kJV, kH2, kH3})) return false;  // LB26
    if (IsOneOf(a, {kJV, kH2}) && IsOneOf(b, {kJV, kJT})) return false;
    if (IsOneOf(a, {kJT, kH3}) && b == kJT) return false;
    if (IsOneOf(a, {kJL, kJV, kJT, kH2, kH3}) && b == kPO) return false;  // LB27
    if (a == kPR && IsOneOf(b, {kJL, kJV, kJT, kH2, kH3})) return false;
    if (IsOneOf(a, {kAL, kHL}) && IsOneOf(b, {kAL, kHL})) return false;                   // LB28
    if (a == kIS && IsOneOf(b, {kAL, kHL})) return false;                                 // LB29
    // "f(" stays together, while a full-width bracket may start a row after a letter. text_[i] is
    // the bracket itself, as Before has already turned away marks.
    if (IsOneOf(a, {kAL, kHL, kNU}) && b == kOP && !IsEastAsian(text_[i])) return false;  // LB30
    if (a == kCP && !IsEastAsian(aCode) && IsOneOf(b, {kAL, kHL, kNU})) return false;
    if (a == kRI && b == kRI) {  // LB30a: regional indicators in pairs
      // Two indicators make one flag. Before the third of four the count is 2, so a break is
      // allowed; before the second and fourth it is odd.
      std::size_t count = 0;
      for (std::size_t j = i - 1; j != kNone && class_[j] == kRI; j = Previous(j)) ++count;
      return count % 2 == 0;
    }
    if (b == kEM && a == kEB) return false;  // LB30b
    if (b == kEM && unicode::PropertiesOf(aCode).extendedPictographic && unicode::PropertiesOf(aCode).unassigned)
      return false;
    return true;  // LB31
  }

  std::u32string_view text_;
  std::vector<LineBreakClass> raw_;
  std::vector<LineBreakClass> class_;  // after LB9 and LB10
  std::vector<std::size_t> base_;      // the character each one's marks go with
};

}  // namespace

// Entry i is the place before text[i], with one more for the end. "a b" gives none, none, allowed,
// mandatory; an empty text gives a single none.
void LineBreakOpportunities(std::u32string_view text, std::vector<LineBreakOpportunity>& opportunities) {
  opportunities.assign(text.size() + 1, LineBreakOpportunity::kNone);
  if (text.empty()) return;
  const Rules rules(text);
  for (std::size_t i = 1; i < text.size(); ++i) opportunities[i] = rules.Before(i);
  opportunities[text.size()] = LineBreakOpportunity::kMandatory;  // LB3
}

// Judges by which characters occur, not by the places they change, so it can name a tailoring that
// makes no difference: "5%" reports units, though LB25 keeps that pair together as well.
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
    // A unit matters for the place before it and a sign for the place after it, so one at that
    // edge of the text has no place to change.
    units = units || (lineBreak == kPO && !first) || (lineBreak == kPR && !last);
    ellipsis = ellipsis || (lineBreak == kIN && !first);
    queries = queries || ((text[i] == U'&' || text[i] == U'=') && !last);
  }
  std::vector<LineBreakTailoring> tailorings;
  if (quotes) tailorings.push_back(LineBreakTailoring::kQuotationMarksOpenAndClose);
  if (units) tailorings.push_back(LineBreakTailoring::kUnitsAndSignsStayWithTheirNumber);
  if (ellipsis) tailorings.push_back(LineBreakTailoring::kEllipsisMayStartARow);
  if (queries) tailorings.push_back(LineBreakTailoring::kQueriesBreakAfterAmpersandAndEquals);
  return tailorings;
}

namespace {

// The classes whose places the quick answer knows: those of running text in
// letters, digits, kana and kanji, and its brackets and stops.
bool IsQuickClass(LineBreakClass c) { return IsOneOf(c, {kAL, kID, kNS, kOP, kCL, kEX, kIN, kNU, kBA, kSP}); }

}  // namespace

// Takes resolved classes, with k at least 1 and before the character that classes[k - 1] belongs
// to. Two ideographs, for example, fall through every test to a yes.
std::optional<LineBreakOpportunity> QuickLineBreakBefore(std::span<const LineBreakClass> classes, std::size_t k,
                                                         char32_t before) {
  const LineBreakClass a = classes[k - 1];
  const LineBreakClass b = classes[k];
  // Marks, joiners and forced breaks are outside the quick classes, so no folding is needed here.
  if (!IsQuickClass(a) || !IsQuickClass(b)) return std::nullopt;
  constexpr auto kNo = LineBreakOpportunity::kNone;
  constexpr auto kYes = LineBreakOpportunity::kAllowed;
  if (b == kSP) return kNo;  // LB7
  if (a == kSP) {
    // What the spaces follow decides (LB8, LB14-LB17), then LB18.
    std::size_t j = k - 1;
    while (j > 0 && classes[j] == kSP) --j;
    // kXX now means that only spaces reach back to the start of the span, and LB18 then allows the
    // break.
    const LineBreakClass last = classes[j] == kSP ? kXX : classes[j];
    if (last != kXX && !IsQuickClass(last)) return std::nullopt;
    if (b == kCL || b == kEX) return kNo;  // LB13
    if (last == kOP || (last == kCL && b == kNS)) return kNo;
    return kYes;
  }
  if (b == kCL || b == kEX) return kNo;                                          // LB13
  // The query rule also needs the character before the sign, so the place is left undecided.
  if (before == U'&' || before == U'=') return std::nullopt;                     // ours: queries
  if (a == kOP) return kNo;                                                      // LB14
  if (b == kBA || b == kNS) return kNo;                                          // LB21
  // The class before the BA may be a Hebrew letter, which would forbid the break; any class
  // outside the quick ones is left undecided.
  if (a == kBA && k >= 2 && !IsQuickClass(classes[k - 2])) return std::nullopt;  // LB21a: none of HL
  if (a == kIN && b == kIN) return kNo;                                          // LB22, ours
  if ((a == kAL && b == kNU) || (a == kNU && b == kAL)) return kNo;              // LB23
  if (a == kNU && b == kNU) return kNo;                                          // LB25
  if (a == kAL && b == kAL) return kNo;                                          // LB28
  if ((a == kAL || a == kNU) && b == kOP) return std::nullopt;                   // LB30: by the bracket's width
  return kYes;                                                                   // LB31
}

}  // namespace trinoke
