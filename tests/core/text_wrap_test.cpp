/*
 * Checks how a line of Shift JIS bytes is cut into rows that fit a pixel width, where characters
 * are placed along a line, and how widths are asked of a font. Two tests go through WrapLine,
 * which hands a new FakeFont table to test::DisplayLines and gets the rows back as strings; the
 * placing test calls PlaceCharacters with the same font. The last test brings its own measuring
 * function, which records what it was asked. The tests share no state, as each builds its own
 * CharacterWidths.
 */
#include "core/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/shift_jis.h"
#include "tests/core/display_lines.h"

namespace trinoke {
namespace {

// A made-up proportional font: most single bytes 6 pixels, W and M 10, the
// blank 3, double-byte characters 12; tab stops every 24 pixels.
void MeasureFontWithWideWAndM(unsigned firstCode, std::span<int> widths) {
  // Codes run on from firstCode, and 256 parts single bytes from double-byte codes; the later
  // assignments override the first, so 'W' ends at 10 and the blank at 3.
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    int width = code < 256 ? 6 : 12;
    if (code == 'W' || code == 'M') width = 10;
    if (code == ' ') width = 3;
    widths[i] = width;
  }
}

CharacterWidths FakeFont() { return CharacterWidths(MeasureFontWithWideWAndM, 24); }

std::vector<std::string> WrapLine(const std::string& line, int maxWidth) {
  CharacterWidths widths = FakeFont();
  return test::DisplayLines(line, maxWidth, widths);
}

// The expected rows follow from the font's widths. In "ab cdef" at 30 pixels, "ab cd" takes 27 and
// the e would reach 33, so the row goes back and ends after the blank. "abcdefghijkl" has no blank
// and breaks after five letters: 5 x 6 = 30, and reaching the edge exactly still fits.
TEST(TextWrapTest, BreaksAfterBlanksBetweenJapaneseCharactersOrElseAtTheLastCharacterThatFits) {
  struct Row {
    const char* name;
    std::string line;
    int width;
    std::vector<std::string> rows;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"empty", "", 30, {""}},
      {"fits exactly", "abcde", 30, {"abcde"}},
      {"one pixel too few", "abcde", 29, {"abcd", "e"}},
      {"no blank: at the edge", "abcdefghijkl", 30, {"abcde", "fghij", "kl"}},
      {"at the blank", "ab cdef", 30, {"ab ", "cdef"}},
      {"at the last blank", "a b cdefg", 30, {"a b ", "cdefg"}},
      {"blank early, then too long a word", "a bcdefgh", 30, {"a ", "bcdef", "gh"}},
      {"blanks hang past the edge", "abc    de", 30, {"abc    ", "de"}},
      {"trailing blanks stay on the line", "abcde     ", 30, {"abcde     "}},
      {"leading blanks", "   abcdefgh", 30, {"   ", "abcde", "fgh"}},
      {"wide letters", "WWWa", 30, {"WWW", "a"}},
      {"wider than the box: one character a line", "abc", 5, {"a", "b", "c"}},
      {"Japanese without blanks", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6", 30,        // あいうえ
       {"\x82\xa0\x82\xa2", "\x82\xa4\x82\xa6"}},
      {"double-byte never split", "a\x82\xa0\x82\xa2\x82\xa4", 29,              // aあいう
       {"a\x82\xa0", "\x82\xa2\x82\xa4"}},
      {"trail byte in the lead range", "\x88\x9f\x88\x9f\x88\x9f", 30,          // 亜亜亜
       {"\x88\x9f\x88\x9f", "\x88\x9f"}},
      {"trail byte that is a letter", "\x83\x41\x83\x41\x83\x41", 30,           // アアア
       {"\x83\x41\x83\x41", "\x83\x41"}},
      {"lead bytes as trail bytes", "\x81\x81\x81\x81\x81\x81", 30,            // ＝＝＝
       {"\x81\x81\x81\x81", "\x81\x81"}},
      {"half-width katakana are single bytes", "\xb1\xb2\xb3\xb4\xb5\xb6", 30,  // ｱｲｳｴｵｶ
       {"\xb1\xb2\xb3\xb4\xb5", "\xb6"}},
      {"lone lead byte at the end", "abcd\x82", 30, {"abcd\x82"}},
      {"lone LF is a blank inside the line", "abc\ndefg", 30, {"abc\n", "defg"}},
      {"lone CR is a blank inside the line", "abc\rdefg", 30, {"abc\r", "defg"}},
      {"control byte is a blank", "ab\x01" "cd", 30, {"ab\x01" "cd"}},
      {"NUL is a blank", std::string("abc\0defg", 8), 30, {std::string("abc\0", 4), "defg"}},
      {"tab to the next stop", "a\tb", 30, {"a\tb"}},
      {"tab hangs like a blank", "abcde\tf", 30, {"abcde\t", "f"}},
      {"Japanese after a blank fills the row", "ab \x82\xa0\x82\xa2\x82\xa4", 30,  // ab あいう
       {"ab \x82\xa0", "\x82\xa2\x82\xa4"}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WrapLine(row.line, row.width), row.rows);
  }
}

TEST(TextWrapTest, NoDisplayLineStartsInsideADoubleByteCharacter) {
  // A long mix of single and double-byte characters at every box width.
  std::string line;
  // Fourteen single bytes and 26 pairs, 66 bytes in all. One pair's second byte lies in the
  // lead-byte range and the other's is ASCII '@', so a byte alone does not tell where a character
  // starts.
  for (int i = 0; i < 40; ++i) line += i % 3 == 0 ? "a" : (i % 3 == 1 ? "\x88\x9f" : "\x81\x40");
  for (int width = 1; width <= 70; ++width) {
    SCOPED_TRACE(width);
    std::size_t offset = 0;
    for (const std::string& row : WrapLine(line, width)) {
      offset += row.size();
      if (offset < line.size()) {
        // The last character before the cut must end exactly at the cut. Were the cut at 2 in
        // "a\x88\x9f", the lead byte at 1 would give 1 + 2 = 3, not 2.
        const std::size_t last = LastCharacterStart(line.substr(0, offset));
        EXPECT_EQ(last + (IsShiftJisLeadByte(static_cast<unsigned char>(line[last])) ? 2u : 1u), offset);
      }
    }
    EXPECT_EQ(offset, line.size());
  }
}

TEST(TextWrapTest, PlacesCharactersAtTheirPixels) {
  CharacterWidths widths = FakeFont();
  // The literal is in two parts because a hex escape takes in all hex digits that follow: "\xa0b"
  // would be read as one number.
  const std::string line =
      "a\t\x82\xa0"
      "b\x01W";  // a, tab, あ, b, control byte, W
  std::vector<PlacedCharacter> placed;
  PlaceCharacters(line, 0, line.size(), widths, placed);
  struct Expected {
    std::size_t offset;
    std::size_t length;
    int x;
    int width;
  };
  // Each x is the sum of the widths before it. The tab starts at 6 and reaches the stop at 24, so
  // it takes 18; the control byte takes the blank's 3, which puts W at 42 + 3 = 45.
  const std::vector<Expected> expected = {{0, 1, 0, 6},  {1, 1, 6, 18}, {2, 2, 24, 12},
                                          {4, 1, 36, 6}, {5, 1, 42, 3}, {6, 1, 45, 10}};
  ASSERT_EQ(placed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(placed[i].offset, expected[i].offset);
    EXPECT_EQ(placed[i].length, expected[i].length);
    EXPECT_EQ(placed[i].x, expected[i].x);
    EXPECT_EQ(placed[i].width, expected[i].width);
  }
  EXPECT_EQ(placed[2].code, 0x82a0u);
}

TEST(TextWrapTest, MeasuresSingleBytesAtOnceDoubleBytesSixteenAtATimeEachOnceAndControlBytesAsBlanks) {
  std::vector<std::pair<unsigned, std::size_t>> asked;
  CharacterWidths widths(
      [&asked](unsigned firstCode, std::span<int> out) {
        asked.emplace_back(firstCode, out.size());
        // Neighbouring codes get different widths, from 1 to 7, so a width read from the wrong
        // place in a block shows up.
        for (unsigned i = 0; i < out.size(); ++i) out[i] = static_cast<int>((firstCode + i) % 7) + 1;
      },
      8);
  EXPECT_EQ(widths.Width('a'), static_cast<int>('a' % 7) + 1);
  // By the formula a line feed would be 4 and the blank 5, so they are equal only if control bytes
  // borrow the blank's width.
  EXPECT_EQ(widths.Width('\n'), widths.Width(' '));
  EXPECT_EQ(widths.Width(0), widths.Width(' '));
  EXPECT_EQ(widths.Width(0x7F), widths.Width(' '));
  EXPECT_EQ(widths.Width(0xFF), static_cast<int>(0xFF % 7) + 1);
  EXPECT_EQ(widths.Width(0x82a0), static_cast<int>(0x82a0 % 7) + 1);
  EXPECT_EQ(widths.Width(0x82af), static_cast<int>(0x82af % 7) + 1);
  EXPECT_EQ(widths.Width(0x82b0), static_cast<int>(0x82b0 % 7) + 1);
  EXPECT_EQ(widths.Width(0x82a1), static_cast<int>(0x82a1 % 7) + 1);
  // The last code of its block: the font is asked from 0x8890, the code rounded down to a multiple
  // of 16.
  EXPECT_EQ(widths.Width(0x889f), static_cast<int>(0x889f % 7) + 1);
  EXPECT_EQ(widths.Advance('\t', 0), 8);
  EXPECT_EQ(widths.Advance('\t', 13), 3);
  // A second call for a block would lengthen asked and fail here, so this also checks that
  // measured widths are kept.
  const std::vector<std::pair<unsigned, std::size_t>> expected = {{0, 256}, {0x82a0, 16}, {0x82b0, 16}, {0x8890, 16}};
  EXPECT_EQ(asked, expected);
}

}  // namespace
}  // namespace trinoke
