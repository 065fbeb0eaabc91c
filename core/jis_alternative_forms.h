#pragma once

namespace trinoke {

// Characters of JIS X 0208 that code page 932 holds under another code
// point than the one the JIS mapping tables (and so the editors of most other
// systems) give them. A UTF-8 or UTF-16 day written elsewhere carries the
// JIS code point: the wave dash of a time range "10時〜12時", the minus of
// "−5℃", the em dash. Code page 932 has each of these characters, under the
// code point on the right, so the text boxes show it in that form rather
// than as a character the code page lacks.
struct JisAlternativeForm {
  char16_t character;          // as the JIS tables map it
  char16_t codePageCharacter;  // the same character as code page 932 maps it
};

inline constexpr JisAlternativeForm kJisAlternativeForms[] = {
    {u'\u301c', u'\uff5e'},  // 〜 wave dash: ～ (81 60)
    {u'\u2016', u'\u2225'},  // ‖ double vertical line: ∥ (81 61)
    {u'\u2212', u'\uff0d'},  // − minus sign: － (81 7C)
    {u'\u2014', u'\u2015'},  // — em dash: ― (81 5C)
    {u'\u00a2', u'\uffe0'},  // ¢ cent sign: ￠ (81 91)
    {u'\u00a3', u'\uffe1'},  // £ pound sign: ￡ (81 92)
    {u'\u00ac', u'\uffe2'},  // ¬ not sign: ￢ (81 CA)
};

}  // namespace trinoke
