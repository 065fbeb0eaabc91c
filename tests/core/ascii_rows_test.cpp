// Rows of ASCII words read a byte at a time must end where the Japanese
// rules end them, read a character at a time.
#include "core/ascii_rows.h"

#include <gtest/gtest.h>
#include <cctype>

#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "core/unicode_wrap.h"

namespace trinoke {
namespace {

void MeasureMixedFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? 2 + static_cast<int>(code % 5) : 12;
  }
}

// A font of fixed pitch, whose rows of ASCII words add no widths up, and
// one where a single digit is wider than the rest, whose rows must.
void MeasureFixedPitch(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i < 256 ? 6 : 12;
}
void MeasureWideSeven(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i == '7' ? 9 : firstCode + i < 256 ? 6 : 12;
}

// Any ASCII byte but a letter, a digit, a space and a line break: the
// quicker reading tells them apart from the letters by their ranges.
char AsciiSign(std::mt19937& random) {
  for (;;) {
    const auto byte = static_cast<char>(random() % 0x80);
    if (byte != ' ' && byte != '\r' && byte != '\n' && std::isalnum(static_cast<unsigned char>(byte)) == 0) return byte;
  }
}

// Lines of English words of every length, runs of blanks, digits, and now
// and then a byte the rules treat apart: a tab, a sign a token breaks
// after, punctuation, DEL, any other ASCII sign, a kanji, a lead byte alone at the end.
std::string RandomLine(std::mt19937& random, TextEncoding encoding) {
  static const char* const kShiftJisOthers[] = {"\t", "/", "-",    ".",    ",",        "(",
                                                ")",  "%", "\x7f", "\x01", "\x93\xfa", "\x81\x42"};
  // The same in UTF-8, with a combining mark and an emoji.
  static const char* const kUtf8Others[] = {
      "\t",   "/",   "-", ".", ",", "(", ")", "%", "\xcc\x81", "\xe6\x97\xa5", "\xe3\x80\x82", "\xf0\x9f\x98\x8a",
      "\x7f", "\x01"};
  const bool utf8 = encoding == TextEncoding::kUtf8;
  const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string line;
  const std::size_t length = 1 + below(400);
  while (line.size() < length) {
    const unsigned pick = below(20);
    if (pick < 10)
      line.append(1 + below(below(4) == 0 ? 40 : 9), static_cast<char>((below(2) == 0 ? 'a' : 'A') + below(26)));
    else if (pick < 16)
      line.append(1 + below(below(6) == 0 ? 30 : 2), ' ');
    else if (pick < 18)
      line.append(1 + below(5), static_cast<char>('0' + below(10)));
    else if (const unsigned other = below(6); other == 0)
      line += AsciiSign(random);
    else if (other == 1)
      line += utf8 ? kUtf8Others[below(std::size(kUtf8Others))] : kShiftJisOthers[below(std::size(kShiftJisOthers))];
  }
  if (!utf8 && below(8) == 0) line += '\x88';
  return line;
}

void MeasureMixedUnits(std::u16string_view units, std::span<int> extents) {
  int x = 0;
  for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i) extents[i] = x += 5 + units[i] % 7;
}

TEST(AsciiRowsTest, RowsEndWhereTheRulesEndThem) {
  struct Font {
    CharacterWidths::Measure measure;
    const char* name;
  };
  for (const Font& font :
       {Font{MeasureMixedFont, "mixed"}, Font{MeasureFixedPitch, "fixed pitch"}, Font{MeasureWideSeven, "a wide 7"}})
    for (const TextEncoding encoding : {TextEncoding::kShiftJis, TextEncoding::kUtf8}) {
      SCOPED_TRACE(font.name);
      std::mt19937 random(17);
      CharacterWidths widths(font.measure, 16, MeasureMixedUnits);
      for (int round = 0; round < 3000; ++round) {
        const std::string line = RandomLine(random, encoding);
        for (const int box : {1, 5, 13, 40, 95, 96, 97, 260}) {
          for (std::size_t from = 0; from < line.size();) {
            const std::size_t expected = encoding == TextEncoding::kUtf8
                                             ? Utf8DisplayLineEndByTheRules(line, from, line.size(), box, widths)
                                             : ShiftJisDisplayLineEndByTheRules(line, from, line.size(), box, widths);
            ASSERT_EQ(DisplayLineEnd(line, from, line.size(), box, widths, encoding), expected)
                << (encoding == TextEncoding::kUtf8 ? "UTF-8" : "Shift-JIS") << " line \"" << line << "\", box " << box
                << ", row at " << from;
            from = expected;
          }
        }
      }
    }
}

}  // namespace
}  // namespace trinoke
