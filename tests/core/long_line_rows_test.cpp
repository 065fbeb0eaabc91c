// One long line shared among threads: its rows must be those laid out one
// after another from its start, whatever the shares and wherever they cut.
#include "core/long_line_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/utf8_characters.h"

namespace trinoke {
namespace {

constexpr int kRowWidth = 90;

void MeasureLetterFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? 3 + static_cast<int>(code % 4) : 11;
  }
}

void MeasureMarkedUnits(std::u16string_view units, std::span<int> extents) {
  int x = 0;
  for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i)
    extents[i] = x += units[i] >= 0x300 && units[i] < 0x370 ? 0 : 7 + units[i] % 5;
}

std::vector<std::size_t> OneAfterAnother(std::string_view text, TextEncoding encoding, CharacterWidths& widths) {
  std::vector<std::size_t> starts;
  std::size_t at = 0;
  do {
    starts.push_back(at);
    at = DisplayLineEnd(text, at, text.size(), kRowWidth, widths, encoding);
  } while (at < text.size());
  return starts;
}

struct Shape {
  const char* name;
  TextEncoding encoding;
  std::function<void(std::mt19937&, std::string&)> piece;
};

std::string Repeat(const Shape& shape, std::size_t bytes) {
  std::mt19937 random(11);
  std::string text;
  while (text.size() < bytes) shape.piece(random, text);
  return text;
}

unsigned Below(std::mt19937& random, unsigned n) { return static_cast<unsigned>(random() % n); }

const Shape kShapes[] = {
    {"words", TextEncoding::kShiftJis,
     [](std::mt19937& random, std::string& text) {
       text.append(1 + Below(random, 12), static_cast<char>('a' + Below(random, 26)));
       text += ' ';
     }},
    // Every row as long as the next: shares that start elsewhere never meet
    // the true rows.
    {"one letter", TextEncoding::kShiftJis, [](std::mt19937&, std::string& text) { text += 'a'; }},
    // Blanks that hang past the edge for longer than a share.
    {"hanging blanks", TextEncoding::kShiftJis,
     [](std::mt19937& random, std::string& text) {
       text += "word";
       text.append(Below(random, 8) == 0 ? 3000 : 1 + Below(random, 3), ' ');
     }},
    // Nothing below 0x40: no share finds a place where a character surely
    // starts.
    {"kanji alone", TextEncoding::kShiftJis,
     [](std::mt19937& random, std::string& text) {
       text += static_cast<char>(0x88 + Below(random, 8));
       text += static_cast<char>(0x9F + Below(random, 0x5D));
     }},
    {"kanji and digits", TextEncoding::kShiftJis,
     [](std::mt19937& random, std::string& text) {
       text += Below(random, 5) == 0 ? static_cast<char>('0' + Below(random, 10)) : static_cast<char>(0x93);
       text += static_cast<char>(0x40 + Below(random, 0x3F));
     }},
    {"marks and emoji", TextEncoding::kUtf8,
     [](std::mt19937& random, std::string& text) {
       static constexpr char32_t kPieces[] = {U'か', 0x3099, U'日', U' ', U'a', 0x301, 0x1F468, 0x200D, 0x1F467, U'、'};
       AppendUtf8(kPieces[Below(random, 10)], text);
     }},
};

TEST(LongLineRowStartsTest, EveryShareCutGivesTheRowsLaidOutOneAfterAnother) {
  for (const Shape& shape : kShapes) {
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{700}, std::size_t{20'000}}) {
      const std::string text = Repeat(shape, bytes);
      CharacterWidths plain(MeasureLetterFont, 24, MeasureMarkedUnits);
      const std::vector<std::size_t> expected = OneAfterAnother(text, shape.encoding, plain);
      for (std::size_t parts = 1; parts <= 7; ++parts) {
        SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(bytes) + " bytes, " + std::to_string(parts) +
                     " parts");
        CharacterWidths widths(MeasureLetterFont, 24, MeasureMarkedUnits);
        EXPECT_EQ(LongLineRowStarts(text, 0, text.size(), kRowWidth, widths, shape.encoding, parts), expected);
      }
    }
  }
}

// Rows that meet where the line starts, so the line is shared, and never
// meet after: the later shares are laid out again as they are joined.
TEST(LongLineRowStartsTest, SharesWhoseRowsNeverMeetAreLaidOutAgain) {
  std::mt19937 random(4);
  std::string text;
  while (text.size() < 70'000) {
    text.append(1 + Below(random, 12), static_cast<char>('a' + Below(random, 26)));
    text += ' ';
  }
  text.append(130'000, 'a');
  CharacterWidths widths(MeasureLetterFont, 24, MeasureMarkedUnits);
  const std::vector<std::size_t> expected = OneAfterAnother(text, TextEncoding::kShiftJis, widths);
  for (std::size_t parts = 2; parts <= 5; ++parts) {
    SCOPED_TRACE(parts);
    EXPECT_EQ(LongLineRowStarts(text, 0, text.size(), kRowWidth, widths, TextEncoding::kShiftJis, parts), expected);
  }
}

// Lines longer than the probe of their start whose rows repeat, so the rest
// of their rows is guessed and checked side by side: where the repetition
// holds to the end, and where it breaks off (early, late, in the last row)
// and the rest is laid out as it comes.
TEST(LongLineRowStartsTest, RowsThatRepeatAreGuessedOnlyAsFarAsTheyHold) {
  const auto times = [](std::string_view piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  struct Line {
    const char* name;
    std::string text;
  };
  const std::vector<Line> lines = {
      {"one letter", times("a", 300'000)},
      {"the same words", times("walk in the park ", 300'000)},
      {"words of three lengths", times("a bb ccc ", 250'000)},
      {"one letter, then words", times("a", 100'000) + times("walk in the park ", 100'000)},
      {"one letter, then another", times("a", 200'000) + times("b", 99'000)},
      {"one letter, a blank near the end", times("a", 299'950) + " " + times("a", 40)},
      {"words, then hanging blanks", times("walk in the park ", 150'000) + std::string(100'000, ' ') + "end"},
      {"kanji", times("\x93\xfa\x8bL", 200'000)},
      // Rows of 22 letters; the last of them too wide for the last row
      // guessed, which must end at the line's end.
      {"one letter, wide letters in the last row", times("a", 300'007) + "WWWWWWW"},
      // A blank ten letters into a row ends it after the blank, and the
      // rows shift by eleven letters; one more eleven letters on shifts them
      // back, so that the guess holds again after the row it failed; and a
      // blank once more in a later share.
      {"one letter, blanks that shift its rows and back",
       [] {
         std::string text(300'000, 'a');
         for (const std::size_t blank : {22 * 3200 + 10, 22 * 3200 + 21, 22 * 13'000 + 10}) text[blank] = ' ';
         return text;
       }()},
  };
  for (const Line& line : lines) {
    CharacterWidths plain(MeasureLetterFont, 24, MeasureMarkedUnits);
    const std::vector<std::size_t> expected = OneAfterAnother(line.text, TextEncoding::kShiftJis, plain);
    for (std::size_t parts = 2; parts <= 5; ++parts) {
      SCOPED_TRACE(std::string(line.name) + ", " + std::to_string(parts) + " parts");
      CharacterWidths widths(MeasureLetterFont, 24, MeasureMarkedUnits);
      EXPECT_EQ(LongLineRowStarts(line.text, 0, line.text.size(), kRowWidth, widths, TextEncoding::kShiftJis, parts),
                expected);
    }
  }
}

// A share whose rows, when it takes room for them, already reach past its
// end: the room is for none more.
TEST(LongLineRowStartsTest, AShareOfJustTheRowsItTakesRoomAt) {
  CharacterWidths widths(MeasureLetterFont, 24, MeasureMarkedUnits);
  const std::string words = Repeat(kShapes[0], 20'000);
  const std::vector<std::size_t> rows = OneAfterAnother(words, TextEncoding::kShiftJis, widths);
  ASSERT_GT(rows.size(), 300u);
  // Two shares, the first ending a byte before the start of row 257: 256
  // rows after the first.
  const std::string text = words.substr(0, 2 * (rows[257] - 1));
  const std::vector<std::size_t> expected = OneAfterAnother(text, TextEncoding::kShiftJis, widths);
  EXPECT_EQ(LongLineRowStarts(text, 0, text.size(), kRowWidth, widths, TextEncoding::kShiftJis, 2), expected);
}

// A font that fails on the kanji near the end of a line of one letter, past
// the probe: the rows guessed and not yet checked go with the failure, and
// the rows known before stay as they were.
TEST(LongLineRowStartsTest, AFailureLeavesTheKnownRowsAsTheyWere) {
  std::string text(300'000, 'a');
  text.replace(250'000, 2, "\x93\xfa");
  CharacterWidths widths(
      [](unsigned firstCode, std::span<int> runWidths) {
        if (firstCode >= 0x100) throw std::bad_alloc();
        MeasureLetterFont(firstCode, runWidths);
      },
      24, MeasureMarkedUnits);
  const DisplayLineStarts known = {0, 22, 44};
  DisplayLineStarts starts = known;
  EXPECT_THROW(AppendLongLineRowStarts(text, text.size(), kRowWidth, widths, TextEncoding::kShiftJis, 4, starts),
               std::bad_alloc);
  EXPECT_EQ(starts, known);
}

TEST(LongLineRowStartsTest, TheRestOfALineFromARowStart) {
  const std::string text = Repeat(kShapes[0], 5000) + "\r\n" + Repeat(kShapes[0], 100);
  const std::size_t lineEnd = text.find('\r');
  CharacterWidths widths(MeasureLetterFont, 24, MeasureMarkedUnits);
  const std::vector<std::size_t> whole = OneAfterAnother(text.substr(0, lineEnd), TextEncoding::kShiftJis, widths);
  const std::vector<std::size_t> rest(whole.begin() + 10, whole.end());
  EXPECT_EQ(LongLineRowStarts(text, whole[10], lineEnd, kRowWidth, widths, TextEncoding::kShiftJis, 4), rest);
}

}  // namespace
}  // namespace trinoke
