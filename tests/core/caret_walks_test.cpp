// The caret's walks over a wrapped text: by character (a double-byte
// character and a CR LF are one step, a wrap point is none) and by word
// (inside a line as text_navigation says, from line to line at its ends).
#include "core/caret_walks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/shift_jis_text.h"

namespace trinoke {
namespace {

// A blank is 3 wide, any other code below 256 is 6 and the rest are 12, so a row of 30 holds five
// letters or two double-byte characters.
void MeasureFakeFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? (code == ' ' ? 3 : 6) : 12;
  }
}

// Five single-byte letters a display line.
class CaretWalksTest : public testing::Test {
 protected:
  // Each call replaces the text of the fixture's one WrappedText, so a reference kept from an
  // earlier call shows the new text.
  WrappedText& Show(const std::string& text) {
    wrapped_.SetText(text);
    wrapped_.SetLayout(&widths_, 30, 6);
    return wrapped_;
  }

  // Declared before wrapped_, which is handed its address, so that it is destroyed after it.
  CharacterWidths widths_{MeasureFakeFont, 24};
  WrappedText wrapped_;
};

// Where each character starts, read plainly: a lead byte takes the byte
// after it unless the line ends there, and CR LF is one character.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  // For "a\x82\r\n\x82" the result is 0, 1, 2, 4, 5: neither lead byte has a partner, and the CR
  // LF at 2 counts once.
  std::vector<std::size_t> starts;
  std::size_t at = 0;
  while (at < text.size()) {
    starts.push_back(at);
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    // At the last byte compare sees one character only and cannot match CR LF, and the size check
    // keeps a lead byte there from reading past the text.
    if (text.compare(at, 2, "\r\n") == 0 || (lead && at + 1 < text.size() && text[at + 1] != '\r'))
      at += 2;
    else
      ++at;
  }
  // The end of the text is a caret position too. It also gives an empty text one entry, so the
  // callers' starts.size() - 1 never goes below zero.
  starts.push_back(text.size());
  return starts;
}

TEST_F(CaretWalksTest, StepsOneCharacterEitherWayAndSnapsInsideOneToItsStart) {
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"empty", ""},
      {"a double-byte character and a CR LF",
       "a\x82\xa0"
       "b\r\nc"},
      {"a wrapped line", "abcdefghij"},
      {"double-byte characters across the wrap, an empty line",
       "ab\x88\x9f\x88\x9f\x88\x9f"
       "cd\r\n\r\nxy"},
      {"a lead byte at the end", "abc\x82"},
      {"lead bytes that end lines", "a\x82\r\n\x82"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WrappedText& wrapped = Show(row.text);
    const std::vector<std::size_t> starts = CharacterStarts(row.text);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      SCOPED_TRACE("character " + std::to_string(i));
      // At the text's end the next character is the end itself, and at 0 the previous one is 0:
      // the walks stay put there.
      EXPECT_EQ(NextCharacter(wrapped, starts[i]), starts[std::min(i + 1, starts.size() - 1)]);
      EXPECT_EQ(PreviousCharacter(wrapped, starts[i]), starts[i > 0 ? i - 1 : 0]);
    }
    // Only moves forward as offset grows, and always names the last start not after it. In
    // "a\x82\xa0b\r\nc" offset 2 snaps to 1 and offset 5 to 4; the offsets past the end snap to 7,
    // the text's size.
    std::size_t character = 0;
    for (std::size_t offset = 0; offset <= row.text.size() + 2; ++offset) {
      SCOPED_TRACE("offset " + std::to_string(offset));
      while (character + 1 < starts.size() && starts[character + 1] <= offset) ++character;
      EXPECT_EQ(SnapToCharacter(wrapped, offset), starts[character]);
    }
  }
}

TEST_F(CaretWalksTest, CtrlArrowsStepWordsInsideALineAndGoOnAcrossItsEnds) {
  // see words / next line, wrapped at five letters.
  WrappedText& wrapped = Show("see words\r\nnext line");
  // 9 is the end of the first line, before its CR LF, and 11 the start of the next, so crossing a
  // line break takes a stop on each side. The repeated 20 checks that the walk stays at the end.
  const std::vector<std::size_t> forward = {0, 4, 9, 11, 16, 20, 20};
  for (std::size_t i = 0; i + 1 < forward.size(); ++i) {
    SCOPED_TRACE("Ctrl+Right from " + std::to_string(forward[i]));
    EXPECT_EQ(NextWordStart(wrapped, forward[i]), forward[i + 1]);
  }
  const std::vector<std::size_t> back = {20, 16, 11, 9, 4, 0, 0};
  for (std::size_t i = 0; i + 1 < back.size(); ++i) {
    SCOPED_TRACE("Ctrl+Left from " + std::to_string(back[i]));
    EXPECT_EQ(PreviousWordStart(wrapped, back[i]), back[i + 1]);
  }
}

TEST_F(CaretWalksTest, DoubleClickTakesTheWordAroundTheOffset) {
  // Two bytes a character: the first three kanji fill 0 to 6, the hiragana 6 to 8 and the last
  // kanji 8 to 10. Offset 7 is therefore inside a character, and its whole word is still found.
  const std::string kanji = test::ShiftJis("図書館で本");
  const struct {
    const char* name;
    std::string text;
    std::size_t offset;
    TextRange word;
  } rows[] = {
      {"an ASCII word with its blank, on its second row", "see words\r\nnext", 6, {4, 9}},
      {"kanji across the wrap", kanji, 2, {0, 6}},
      {"one hiragana between kanji", kanji, 7, {6, 8}},
      {"at a line's end: none", "see words\r\nnext", 9, {9, 9}},
      {"at the text's end: none", "see", 3, {3, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WordAround(Show(row.text), row.offset), row.word);
  }
}

TEST_F(CaretWalksTest, AWordLongerThanTheRowsTheRulesReadBackIsCutThere) {
  // Two lines of 200 letters, 40 display lines each.
  const std::string letters(200, 'a');
  WrappedText& wrapped = Show(letters + "\r\n" + letters);
  const std::size_t second = letters.size() + 2;
  const std::size_t lastRow = 39 * 5;
  // The last row is number 39, counted from 0, and the reading goes back kWordRows rows from it.
  // kWordRows has to stay below 39, or this line is too short to show a cut.
  const std::size_t cut = (39 - kWordRows) * 5;
  EXPECT_EQ(WordBoundaryBefore(wrapped, 10), 0u);
  EXPECT_EQ(WordBoundaryBefore(wrapped, lastRow + 2), cut);
  EXPECT_EQ(WordBoundaryBefore(wrapped, second + 10), second) << "never before the line's start";
  EXPECT_EQ(WordBoundaryBefore(wrapped, second + lastRow), second + cut);

  // Only the start is cut. The end is found at 200 even from offset 10, many rows before it.
  EXPECT_EQ(WordAround(wrapped, lastRow + 2), (TextRange{cut, letters.size()}));
  EXPECT_EQ(WordAround(wrapped, 10), (TextRange{0, letters.size()}));
  EXPECT_EQ(PreviousWordStart(wrapped, lastRow + 2), cut);
  EXPECT_EQ(NextWordStart(wrapped, second + lastRow), wrapped.Text().size());
}

}  // namespace
}  // namespace trinoke
