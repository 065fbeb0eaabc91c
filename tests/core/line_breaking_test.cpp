// The line-breaking rules, one row a rule, in a font of fixed widths so the
// rows can be counted: ASCII and half-width katakana 6 pixels, double-byte
// characters 12, tab stops every 48.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_wrap.h"
#include "tests/core/display_lines.h"
#include "tests/core/shift_jis_text.h"

namespace trinoke {
namespace {

using test::ShiftJis;
using test::Times;

// Answers for a run of codes at once: widths[i] belongs to the code firstCode + i. A double-byte
// code carries its lead byte above the low eight bits, so it is 256 or more and gets 12.
void MeasureFixedFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i < 256 ? 6 : 12;
}

// Takes and returns Shift-JIS bytes. The widths are built anew for each call, so nothing measured
// for one row of a table can affect the next.
std::vector<std::string> Wrap(const std::string& line, int maxWidth) {
  CharacterWidths widths(MeasureFixedFont, 48);
  return test::DisplayLines(line, maxWidth, widths);
}

// Blanks that hang at the end of a row are part of its text, so the rows of a case put together
// give the whole line again.
struct Case {
  const char* name;
  std::string line;  // UTF-8, written to the box as Shift-JIS
  int width;
  std::vector<std::string> rows;
};

// The expected rows are converted like the line, so the comparison is of bytes. A mismatch does
// not stop the table: the remaining cases still run.
void ExpectRows(const std::vector<Case>& cases) {
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> expected;
    for (const std::string& text : row.rows) expected.push_back(ShiftJis(text));
    EXPECT_EQ(Wrap(ShiftJis(row.line), row.width), expected);
  }
}

// 60 pixels: five double-byte characters or ten single bytes a row.
TEST(LineBreakingTest, JapaneseBreaksBetweenAnyTwoCharactersButNotAgainstTheLineStartAndEndRules) {
  // In "あいうえお。" five characters fill the 60 pixels exactly and 。 would come next, so the break
  // moves back before お. Where no earlier break is allowed, the row is cut where it is full, and a
  // box narrower than one character still gets one a row, so that wrapping moves on.
  ExpectRows({
      {"between any two", "あいうえおかき", 60, {"あいうえお", "かき"}},
      {"kanji and katakana", "漢字表カタカナ", 60, {"漢字表カタ", "カナ"}},
      {"full-width forms", "ＡＢＣ０１２", 60, {"ＡＢＣ０１", "２"}},
      {"。 never starts a row: the character before goes with it", "あいうえお。", 60, {"あいうえ", "お。"}},
      {"nor 、", "あいうえお、か", 60, {"あいうえ", "お、か"}},
      {"closing bracket", "あいうえお」", 60, {"あいうえ", "お」"}},
      {"two that may not start a row", "あいうえ。」か", 60, {"あいう", "え。」か"}},
      {"small kana", "あいうえおっ", 60, {"あいうえ", "おっ"}},
      {"small katakana", "アイウエオャ", 60, {"アイウエ", "オャ"}},
      {"prolonged sound mark", "アイウエオー", 60, {"アイウエ", "オー"}},
      {"iteration marks", "あいうえ日々", 60, {"あいうえ", "日々"}},
      {"full-width ？ and ！", "あいうえお？！", 60, {"あいうえ", "お？！"}},
      {"opening bracket never ends a row", "あいうえ「か」", 60, {"あいうえ", "「か」"}},
      {"nor ‘ or （", "あいう‘（か", 60, {"あいう", "‘（か"}},
      {"… and … stay together", "あいうえ……", 60, {"あいうえ", "……"}},
      {"‥ and ‥ stay together", "あいうえ‥‥", 60, {"あいうえ", "‥‥"}},
      {"a lone … may start a row", "あいうえお…", 60, {"あいうえお", "…"}},
      {"the full-width blank is a character, not a blank", "　あいうえお", 60, {"　あいうえ", "お"}},
      {"a row of nothing but 。 is cut where it is full", "。。。。。。。", 60, {"。。。。。", "。。"}},
      {"a character wider than the box fills a row", "あい", 5, {"あ", "い"}},
      {"one character and 。 in too small a box", "あ。", 12, {"あ", "。"}},
  });
}

TEST(LineBreakingTest, TheTwoEmDashStaysInOnePieceLikeTheEllipsis) {
  // The first ― after あいうえ ends at 60 and would fit, but the second would then start a row, so
  // both move down. With ―… the break between them is allowed and ― stays.
  ExpectRows({
      {"―― stays together", "あいうえ――", 60, {"あいうえ", "――"}},
      {"a run of ― too", "あいう――――", 60, {"あいう", "――――"}},
      {"a lone ― may start a row", "あいうえお―", 60, {"あいうえお", "―"}},
      {"― and … are not a pair", "あいうえ―…", 60, {"あいうえ―", "…"}},
  });
}

// A unit after its number never starts a row, a sign before its amount
// never ends one: the number moves with it.
TEST(LineBreakingTest, UnitsStayWithTheNumberBeforeThemAndSignsWithTheAmountAfter) {
  // The box is 52 wide so that the single-byte % crosses the edge too: it ends at 54, the
  // double-byte marks at 60. The number alone would fit, and moves only because of its unit.
  for (const char* mark : {"％", "℃", "°", "′", "″", "‰", "￠", "%"}) {
    SCOPED_TRACE(mark);
    // あいう30 fill 48 of the 52 pixels; the mark crosses the edge.
    EXPECT_EQ(Wrap(ShiftJis(std::string("あいう30") + mark + "です"), 52),
              (std::vector<std::string>{ShiftJis("あいう"), ShiftJis(std::string("30") + mark + "です")}));
  }
  // After あいうえ, 48 pixels, a full-width sign ends at 60 and a single-byte one at 54. Either would
  // fit at the end of the row, so it is the rule and not the width that sends it down.
  for (const char* mark : {"￥", "＄", "￡", "±", "№", "$", "\\", "+"}) {
    SCOPED_TRACE(mark);
    const std::string amount = std::string(mark) + "100";
    EXPECT_EQ(Wrap(ShiftJis("あいうえ" + amount + "です"), 60),
              (std::vector<std::string>{ShiftJis("あいうえ"), ShiftJis(amount + "です")}));
  }
  // Five single bytes fit in 30 pixels. The blank after $ parts it from what follows, so the break
  // after "ab$ " is allowed, and the eight letters left are cut after five.
  ExpectRows({
      {"a sign with blanks after it may end a row", "ab$ cdefghij", 30, {"ab$ ", "cdefg", "hij"}},
      {"a unit after Japanese moves with it too", "あいうえお％", 60, {"あいうえ", "お％"}},
  });
}

TEST(LineBreakingTest, HalfWidthKatakanaFollowTheSameRules) {
  // Ten of these fill a row. In the sound mark case ｶ is the tenth and ﾞ the eleventh, a byte of
  // its own, so the kana has to go down with its mark.
  ExpectRows({
      {"between any two", "ｱｲｳｴｵｶｷｸｹｺｻｼ", 60, {"ｱｲｳｴｵｶｷｸｹｺ", "ｻｼ"}},
      {"｡ never starts a row", "ｱｲｳｴｵｶｷｸｹｺ｡", 60, {"ｱｲｳｴｵｶｷｸｹ", "ｺ｡"}},
      {"nor ｣ ､ ･", "ｱｲｳｴｵｶｷｸｹｺ｣､･", 60, {"ｱｲｳｴｵｶｷｸｹ", "ｺ｣､･"}},
      {"nor ｰ", "ｱｲｳｴｵｶｷｸｹｺｰ", 60, {"ｱｲｳｴｵｶｷｸｹ", "ｺｰ"}},
      {"nor the small ｧ and ｯ", "ｱｲｳｴｵｶｷｸｹｺｧｯ", 60, {"ｱｲｳｴｵｶｷｸｹ", "ｺｧｯ"}},
      {"nor a sound mark, which belongs to its kana", "ｱｲｳｴｵｶｷｸｹｶﾞ", 60, {"ｱｲｳｴｵｶｷｸｹ", "ｶﾞ"}},
      {"｢ never ends a row", "ｱｲｳｴｵｶｷｸｹ｢ｺ｣", 60, {"ｱｲｳｴｵｶｷｸｹ", "｢ｺ｣"}},
  });
}

TEST(LineBreakingTest, AsciiBreaksAfterBlanksAndInsideATokenAfterPathAndQueryCharacters) {
  // The last allowed break that fits is taken: "x=1&y" fills 30 pixels, and the row ends after &
  // rather than after =. In "abc -12345678" the - would fit at the end of the row, but no break is
  // allowed between it and the digit, so the row ends at the blank and the number is cut after
  // "-1234".
  ExpectRows({
      {"at the blank", "ab cdefghijk", 60, {"ab ", "cdefghijk"}},
      {"blanks hang past the edge", "abcdefgh      ij", 60, {"abcdefgh      ", "ij"}},
      {"a run of blanks never starts a row", "abcdefghij      ", 60, {"abcdefghij      "}},
      {"after - / between letters", "very-long-path-segment/file", 60, {"very-long-", "path-", "segment/", "file"}},
      {"after ? & =", "page?x=1&y=2", 30, {"page?", "x=1&", "y=2"}},
      {"not after a - that starts a number", "abc -12345678", 30, {"abc ", "-1234", "5678"}},
      {"not between two slashes: cut where full", "http://ab", 36, {"http:/", "/ab"}},
      {"a token without a break is cut where full", "abcdefghijklmn", 60, {"abcdefghij", "klmn"}},
      {"the longest token, after a blank", "a bcdefghijklmn", 60, {"a ", "bcdefghijk", "lmn"}},
      {"before a run of Japanese", "Zandrek.exeが出来上がる", 72, {"Zandrek.exe", "が出来上がる"}},
      {"after a run of Japanese", "あいうえおPC", 60, {"あいうえお", "PC"}},
      {"an ASCII closing mark stays with the Japanese before it", "あいうえお)", 60, {"あいうえ", "お)"}},
      {"an ASCII opening bracket with the Japanese after it", "あいうえ(か)", 60, {"あいうえ", "(か)"}},
  });
}

TEST(LineBreakingTest, BlanksHangAndKeepTheRulesOfTheCharactersAroundThem) {
  // A blank does not hide the characters on either side of it. In "あいうえ 。" the blank ends at 54
  // and fits, but a break after it would put 。 first, so the row ends before え. A tab takes its
  // width from where it starts: after "ab" it runs from 12 to 48, which leaves room for one あ.
  ExpectRows({
      {"。 after a blank does not start a row either", "あいうえ 。", 54, {"あいう", "え 。"}},
      {"「 before a blank does not end one", "あいう「 か", 54, {"あいう", "「 か"}},
      {"blanks then 。 with no other break: cut", "あ   。", 12, {"あ   ", "。"}},
      {"leading blanks", "   abcdefghijk", 60, {"   ", "abcdefghij", "k"}},
      {"a tab reaches the next stop", "ab\tあいう", 60, {"ab\tあ", "いう"}},
      {"a tab hangs like a blank", "abcdefghi\tj", 60, {"abcdefghi\t", "j"}},
      {"tabs past the edge hang too", "abcdefghi\t\t\tj", 60, {"abcdefghi\t\t\t", "j"}},
  });
}

TEST(LineBreakingTest, DoubleByteCharactersAtTheEdge) {
  // A row must end between whole characters. 表 is 0x95 0x5C and 亜 is 0x88 0x9F, so a trail byte
  // read on its own would pass for a backslash or for the lead byte of another character.
  ExpectRows({
      {"after a double-byte character", "abcdeあい", 50, {"abcdeあ", "い"}},
      {"one pixel short of the second half", "abcdefghiあ", 65, {"abcdefghi", "あ"}},
      {"trail byte in the lead range", "亜亜亜亜亜亜", 60, {"亜亜亜亜亜", "亜"}},
      {"trail byte that is a letter", "アアアアアア", 60, {"アアアアア", "ア"}},
      {"trail byte that is a backslash", "表表表表表表", 60, {"表表表表表", "表"}},
      {"trail bytes that are ASCII brackets", "云厭云厭云厭", 60, {"云厭云厭云", "厭"}},
  });
  // A lead byte with no partner at the end of the line stands alone.
  EXPECT_EQ(Wrap("abcdefghi\x82", 60), (std::vector<std::string>{"abcdefghi\x82"}));
  // The lone byte is measured as the code 0x82, 6 pixels wide. After nine letters it ends at 60
  // and fits; after ten it would end at 66.
  EXPECT_EQ(Wrap("abcdefghij\x82", 60), (std::vector<std::string>{"abcdefghij", "\x82"}));
}

// The rows a user saw wrong, in a box of 528 pixels: 44 double-byte
// characters.
TEST(LineBreakingTest, TheRowsOfProseThatOnceWrappedAtTheirOnlyBlank) {
  // The blanks inside these lines must not draw the break to them, since Japanese may break later.
  // "A " takes 12 pixels and 43 あ take 516, 528 together. The sentence with PC takes 180, which
  // leaves 348 for 29 あ.
  ExpectRows({
      {"\"A \" and as many あ as fit", "A " + Times("あ", 50), 528, {"A " + Times("あ", 43), Times("あ", 7)}},
      {"a sentence with a Latin word, then あ",
       "「今日は PC で日記を書いた。」" + Times("あ", 40),
       528,
       {"「今日は PC で日記を書いた。」" + Times("あ", 29), Times("あ", 11)}},
      {"44 あ then 。", Times("あ", 44) + "。", 528, {Times("あ", 43), "あ。"}},
      {"prose with digits, a file name and a blank",
       "を実行すると、約3分30秒でZandrek.exeが出来上がる。Wine で実行すると" + Times("あ", 20),
       528,
       {"を実行すると、約3分30秒でZandrek.exeが出来上がる。Wine で実行すると" + Times("あ", 10), Times("あ", 10)}},
  });
}

TEST(LineBreakingTest, AMegabyteOfBlanksIsOneRow) {
  const std::string line = "ab" + std::string(1 << 20, ' ') + "cd";
  const std::vector<std::string> rows = Wrap(line, 30);
  ASSERT_EQ(rows.size(), 2u);
  // Everything but "cd" is in the first row: "ab" and the 1048576 blanks, which hang however far
  // they run past the 30 pixels.
  EXPECT_EQ(rows[0].size(), line.size() - 2);
  EXPECT_EQ(rows[1], "cd");
}

TEST(LineBreakingTest, PlacesOnlyTheCharactersThatStartLeftOfTheEdge) {
  CharacterWidths widths(MeasureFixedFont, 48);
  const std::string line = "ab" + std::string(100000, ' ') + ShiftJis("あ");
  std::vector<PlacedCharacter> placed;
  // The last argument is the edge. Characters start at 0, 6, 12 and 18, and the next would start
  // at 24, past 20.
  PlaceCharacters(line, 0, line.size(), widths, placed, 20);
  ASSERT_EQ(placed.size(), 4u);  // a b and two blanks; the fourth starts at 18
  EXPECT_EQ(placed[3].x, 18);
  // The edge itself is outside: a character that starts at 18 is not left of 18. The count falls
  // from four to three, so the call replaces what the vector held.
  PlaceCharacters(line, 0, line.size(), widths, placed, 18);
  EXPECT_EQ(placed.size(), 3u);
  // Without an edge the whole line is placed: 2 letters, 100000 blanks and あ. The last one starts
  // after 100002 characters of 6 pixels, at 600012, and is two bytes long.
  PlaceCharacters(line, 0, line.size(), widths, placed);
  ASSERT_EQ(placed.size(), 100003u);
  EXPECT_EQ(placed.back().x, 600012);
  EXPECT_EQ(placed.back().length, 2u);
}

}  // namespace
}  // namespace trinoke
