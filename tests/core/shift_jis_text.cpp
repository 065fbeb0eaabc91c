/*
 * Turns readable UTF-8 literals into the Shift-JIS bytes the tests feed to the code. ShiftJis
 * decodes one code point at a time, CodeOf maps it to a number by block arithmetic or the table,
 * and ShiftJis writes that number as one or two bytes. A character with no mapping fails the
 * running test but does not stop the conversion.
 */
#include "tests/core/shift_jis_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace trinoke::test {
namespace {

// Characters that no block formula below covers.
constexpr std::pair<char32_t, unsigned> kTable[] = {
    {U'　', 0x8140}, {U'、', 0x8141}, {U'。', 0x8142}, {U'，', 0x8143}, {U'．', 0x8144}, {U'・', 0x8145},
    {U'：', 0x8146}, {U'；', 0x8147}, {U'？', 0x8148}, {U'！', 0x8149}, {U'ヽ', 0x8152}, {U'ヾ', 0x8153},
    {U'ゝ', 0x8154}, {U'ゞ', 0x8155}, {U'仝', 0x8157}, {U'々', 0x8158}, {U'〆', 0x8159}, {U'〇', 0x815A},
    {U'ー', 0x815B}, {U'…', 0x8163},  {U'‥', 0x8164},  {U'‘', 0x8165},  {U'’', 0x8166},  {U'“', 0x8167},
    {U'”', 0x8168},  {U'（', 0x8169}, {U'）', 0x816A}, {U'〔', 0x816B}, {U'〕', 0x816C}, {U'［', 0x816D},
    {U'］', 0x816E}, {U'｛', 0x816F}, {U'｝', 0x8170}, {U'〈', 0x8171}, {U'〉', 0x8172}, {U'《', 0x8173},
    {U'》', 0x8174}, {U'「', 0x8175}, {U'」', 0x8176}, {U'『', 0x8177}, {U'』', 0x8178}, {U'【', 0x8179},
    {U'】', 0x817A}, {U'○', 0x819B},  {U'※', 0x81A6},  {U'Α', 0x839F},  {U'Я', 0x8460},  {U'今', 0x8DA1},
    {U'日', 0x93FA}, {U'晴', 0x90B0}, {U'図', 0x907D}, {U'書', 0x8F91}, {U'館', 0x8AD9}, {U'本', 0x967B},
    {U'借', 0x8ED8}, {U'言', 0x8CBE}, {U'約', 0x96F1}, {U'分', 0x95AA}, {U'秒', 0x9562}, {U'出', 0x8F6F},
    {U'来', 0x9788}, {U'上', 0x8FE3}, {U'実', 0x8EC0}, {U'行', 0x8D73}, {U'記', 0x8B4C}, {U'字', 0x8E9A},
    {U'漢', 0x8ABF}, {U'亜', 0x889F}, {U'表', 0x955C}, {U'能', 0x945C}, {U'切', 0x90D8}, {U'云', 0x895D},
    {U'厭', 0x897D}, {U'円', 0x897E}, {U'―', 0x815C},  {U'±', 0x817D},  {U'°', 0x818B},  {U'′', 0x818C},
    {U'″', 0x818D},  {U'℃', 0x818E},  {U'￥', 0x818F}, {U'＄', 0x8190}, {U'￠', 0x8191}, {U'￡', 0x8192},
    {U'％', 0x8193}, {U'‰', 0x81F1},  {U'№', 0x8782},
};

unsigned CodeOf(char32_t c) {
  if (c < 0x80) return static_cast<unsigned>(c);
  if (c >= U'ぁ' && c <= U'ん') return 0x829F + (c - U'ぁ');
  if (c >= U'ァ' && c <= U'ヶ') {
    // The offset runs straight through the block, but the codes skip 0x837F: ミ gets 0x837E, and ム,
    // computed as 0x837F, moves up to 0x8380.
    const unsigned code = 0x8340 + (c - U'ァ');
    return code >= 0x837F ? code + 1 : code;  // 0x837F is no character
  }
  // Half-width katakana keep single-byte codes, so ｱ, 16 places after ｡, becomes 0xB1.
  if (c >= U'｡' && c <= U'ﾟ') return 0xA1 + (c - U'｡');
  if (c >= U'０' && c <= U'９') return 0x824F + (c - U'０');
  if (c >= U'Ａ' && c <= U'Ｚ') return 0x8260 + (c - U'Ａ');
  if (c >= U'ａ' && c <= U'ｚ') return 0x8281 + (c - U'ａ');
  for (const auto& [character, code] : kTable)
    if (character == c) return code;
  ADD_FAILURE() << "no Shift-JIS code known for U+" << std::hex << static_cast<std::uint32_t>(c);
  return '?';
}

}  // namespace

std::string ShiftJis(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto first = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    // The shift leaves just the payload bits of the first byte: 0x1F, 0x0F or 0x07 for lengths 2,
    // 3 and 4. For 表, E8 A1 A8, it keeps 8, and the two following bytes extend that to U+8868.
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    // The second condition keeps a sequence cut off at the end from reading past the text.
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    const unsigned code = CodeOf(c);
    // Only codes above 0xFF have a lead byte, written first: 0x955C gives 95 5C.
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

std::string Times(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

}  // namespace trinoke::test
