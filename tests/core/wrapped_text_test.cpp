#include "core/wrapped_text.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace trinoke {
namespace {

void MeasureHalfWidthAsciiFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? (code == ' ' ? 3 : 6) : 12;
  }
}

constexpr int kWrapWidth = 30;  // five single-byte letters
constexpr int kAverageWidth = 6;

// Every display line of a text in order, cut one after the other from the
// start of each text line: what the lazy layout must agree with, however it
// is asked.
struct FlatRow {
  RowPosition position;
  std::size_t start;
  std::size_t end;
};

std::vector<FlatRow> FlatLayout(const std::string& text, CharacterWidths& widths,
                                TextEncoding encoding = TextEncoding::kShiftJis) {
  LineIndex lines;
  lines.Assign(text);
  std::vector<FlatRow> rows;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    std::size_t from = lines.Start(line);
    std::size_t row = 0;
    do {
      const std::size_t end = DisplayLineEnd(text, from, lines.End(line), kWrapWidth, widths, encoding);
      rows.push_back({{line, row++}, from, end});
      from = end;
    } while (from < lines.End(line));
  }
  return rows;
}

std::vector<FlatRow> FlatLayout(const std::string& text) {
  CharacterWidths widths(MeasureHalfWidthAsciiFont, 24);
  return FlatLayout(text, widths);
}

class WrappedTextTest : public testing::Test {
 protected:
  void Show(const std::string& text) {
    wrapped_.SetText(text);
    wrapped_.SetLayout(&widths_, kWrapWidth, kAverageWidth);
  }

  CharacterWidths widths_{MeasureHalfWidthAsciiFont, 24};
  WrappedText wrapped_;
};

const std::string kSmallText =
    "abcdefghij\r\n"      // abcde / fghij
    "xy\r\n"              // xy
    "\r\n"                // (empty)
    "abcde fghij klmno";  // abcde  / fghij  / klmno

TEST_F(WrappedTextTest, MovesByDisplayLinesFromEveryRowInEitherDirection) {
  const std::vector<FlatRow> flat = FlatLayout(kSmallText);
  ASSERT_EQ(flat.size(), 7u);
  const auto count = static_cast<std::ptrdiff_t>(flat.size());
  for (std::ptrdiff_t from = 0; from < count; ++from) {
    for (std::ptrdiff_t by = -9; by <= 9; ++by) {
      SCOPED_TRACE("from row " + std::to_string(from) + " by " + std::to_string(by));
      Show(kSmallText);  // afresh, so each move starts from nothing laid out
      const RowPosition start = flat[static_cast<std::size_t>(from)].position;
      std::ptrdiff_t moved = 0;
      const RowPosition to = wrapped_.Move(start, by, &moved);
      const std::ptrdiff_t expected = std::clamp<std::ptrdiff_t>(from + by, 0, count - 1);
      EXPECT_EQ(to, flat[static_cast<std::size_t>(expected)].position);
      EXPECT_EQ(moved, expected - from);
    }
  }
}

TEST_F(WrappedTextTest, RowsStartAndEndWhereTheFlatLayoutCutsThem) {
  const std::vector<FlatRow> flat = FlatLayout(kSmallText);
  Show(kSmallText);
  for (std::size_t i = 0; i < flat.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wrapped_.RowStart(flat[i].position), flat[i].start);
    EXPECT_EQ(wrapped_.RowEnd(flat[i].position), flat[i].end);
    EXPECT_EQ(wrapped_.IsLastRowOfLine(flat[i].position),
              i + 1 == flat.size() || flat[i + 1].position.line != flat[i].position.line);
  }
  EXPECT_EQ(wrapped_.Last(), flat.back().position);
  EXPECT_EQ(wrapped_.ExactRows(), flat.size());
}

TEST_F(WrappedTextTest, RowOfAnOffset) {
  Show(kSmallText);
  struct Row {
    std::size_t offset;
    RowPosition row;
  };
  const std::vector<Row> rows = {
      {0, {0, 0}},  {4, {0, 0}},  {5, {0, 1}},  // a wrap point starts the next row
      {10, {0, 1}}, {11, {0, 1}},               // the line's end and inside its CR LF
      {12, {1, 0}}, {14, {1, 0}}, {16, {2, 0}}, {18, {3, 0}},  {23, {3, 0}},
      {24, {3, 1}}, {30, {3, 2}}, {35, {3, 2}}, {999, {3, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.offset);
    EXPECT_EQ(wrapped_.RowOf(row.offset), row.row);
  }
}

TEST_F(WrappedTextTest, ExactIndexesBothWays) {
  const std::vector<FlatRow> flat = FlatLayout(kSmallText);
  for (std::size_t i = 0; i < flat.size(); ++i) {
    SCOPED_TRACE(i);
    Show(kSmallText);
    EXPECT_EQ(wrapped_.ExactIndex(flat[i].position), i);
    RowPosition position;
    ASSERT_TRUE(wrapped_.AtExactIndex(i, position));
    EXPECT_EQ(position, flat[i].position);
  }
  RowPosition past;
  EXPECT_FALSE(wrapped_.AtExactIndex(flat.size(), past));
}

// A text of random lines (letters, blanks, Japanese, lone LFs, tabs, some
// very long) checked row by row against the flat layout, with the
// questions asked in an order that lays lines out piecemeal.
std::string RandomText(unsigned seed, std::size_t lines) {
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"a", "bc", " ", "  ", "\x82\xa0", "\x88\x9f", "\n", "\t", "W", "xyz"};
  std::string text;
  for (std::size_t line = 0; line < lines; ++line) {
    if (line > 0) text += "\r\n";
    const std::size_t length = random() % 10 == 0 ? random() % 400 : random() % 12;
    for (std::size_t i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
  }
  return text;
}

TEST_F(WrappedTextTest, AgreesWithTheFlatLayoutHoweverItIsAsked) {
  for (unsigned seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string text = RandomText(seed, 300);
    const std::vector<FlatRow> flat = FlatLayout(text);
    Show(text);

    // From the end backward, one row at a time.
    RowPosition position = wrapped_.Last();
    for (std::size_t i = flat.size(); i-- > 0;) {
      ASSERT_EQ(position, flat[i].position) << "row " << i;
      ASSERT_EQ(wrapped_.RowStart(position), flat[i].start) << "row " << i;
      position = wrapped_.Move(position, -1);
    }

    // Jumps of every size from afresh, then every row's offsets.
    Show(text);
    std::mt19937 random(seed);
    std::size_t at = 0;
    position = wrapped_.First();
    for (int jump = 0; jump < 200; ++jump) {
      const auto by = static_cast<std::ptrdiff_t>(random() % 61) - 30;
      const auto target = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
          static_cast<std::ptrdiff_t>(at) + by, 0, static_cast<std::ptrdiff_t>(flat.size()) - 1));
      position = wrapped_.Move(position, by);
      at = target;
      ASSERT_EQ(position, flat[at].position) << "jump " << jump;
    }
    Show(text);
    for (std::size_t i = 0; i < flat.size(); i += 7) {
      ASSERT_EQ(wrapped_.RowOf(flat[i].start), flat[i].position) << "row " << i;
      ASSERT_EQ(wrapped_.RowEnd(flat[i].position), flat[i].end) << "row " << i;
    }
    EXPECT_EQ(wrapped_.ExactRows(), flat.size());
  }
}

// UTF-8 lines of every width, some of plain characters alone that fit the
// box (one row each, known without looking for a break), some just too
// wide, some with marks, emoji, tabs or broken bytes: every row where the
// flat layout cuts it, whether the whole text is counted first or a row at
// a time. Each character of the Basic Multilingual Plane has a width of its
// own, so the sums come out near the box's width.
TEST_F(WrappedTextTest, Utf8LinesHaveTheRowsOfTheFlatLayout) {
  const std::vector<std::string> pieces = {"a",
                                           "bc",
                                           " ",
                                           "\t",
                                           "\xe3\x81\x8b",
                                           "\xe4\xbb\x8a\xe6\x97\xa5",
                                           "\xc3\xa9",
                                           "\xef\xbd\xb1",
                                           "\xe3\x80\x82",
                                           "\xe3\x82\x99",
                                           "\xf0\x9f\x91\x8d",
                                           "\n",
                                           "\xff",
                                           "W"};
  std::mt19937 random(8);
  // First a line whose code points' widths add up to the box's (か is 6
  // pixels wide, the box 30) while its last cluster, か and the mark, is
  // wider: two rows.
  std::string text = "\xe3\x81\x8b\xe3\x81\x8b\xe3\x81\x8b\xe3\x81\x8b\xe3\x81\x8b\xe3\x82\x99";
  for (std::size_t line = 0; line < 400; ++line) {
    text += "\r\n";
    const std::size_t length = random() % 10 == 0 ? random() % 60 : random() % 6;
    // Most lines of the characters a line that fits may hold.
    const std::size_t kinds = random() % 3 == 0 ? pieces.size() : 9;
    for (std::size_t i = 0; i < length; ++i) text += pieces[random() % kinds];
  }
  // The voiced sound mark takes no room of its own but widens the kana it
  // joins, as a font may draw the pair: a cluster is wider than its code
  // points' widths added up.
  CharacterWidths widths(MeasureHalfWidthAsciiFont, 24, [](std::u16string_view units, std::span<int> extents) {
    int x = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
      const bool joined = i > 0 && units[i - 1] >= 0x3041 && units[i - 1] <= 0x3096;
      extents[i] = x += units[i] == 0x3099 ? (joined ? 9 : 0) : 3 + units[i] % 8;
    }
  });
  const std::vector<FlatRow> flat = FlatLayout(text, widths, TextEncoding::kUtf8);
  for (const bool countedFirst : {true, false}) {
    SCOPED_TRACE(countedFirst ? "the whole text counted first" : "a row at a time");
    WrappedText wrapped;
    wrapped.SetText(text, TextEncoding::kUtf8);
    wrapped.SetLayout(&widths, kWrapWidth, kAverageWidth);
    if (countedFirst) {
      std::ptrdiff_t moved = 0;
      EXPECT_EQ(wrapped.Move(wrapped.First(), std::numeric_limits<std::ptrdiff_t>::max(), &moved),
                flat.back().position);
      EXPECT_EQ(static_cast<std::size_t>(moved) + 1, flat.size());
    }
    RowPosition position = wrapped.First();
    for (std::size_t i = 0; i < flat.size(); ++i) {
      ASSERT_EQ(position, flat[i].position) << "row " << i;
      ASSERT_EQ(wrapped.RowStart(position), flat[i].start) << "row " << i;
      ASSERT_EQ(wrapped.RowEnd(position), flat[i].end) << "row " << i;
      position = wrapped.Move(position, 1);
    }
    EXPECT_EQ(wrapped.ExactRows(), flat.size());
  }
}

// After a move that counted the rows of some lines exactly (to the end of
// the text, or part way), moves through those lines go by their counts.
TEST_F(WrappedTextTest, MovesThroughLinesCountedBeforeAreThoseOfTheFlatLayout) {
  const std::string text = RandomText(3, 40);
  const std::vector<FlatRow> flat = FlatLayout(text);
  const auto count = static_cast<std::ptrdiff_t>(flat.size());
  constexpr std::ptrdiff_t kHuge = std::numeric_limits<std::ptrdiff_t>::max();
  for (const std::ptrdiff_t counted : {count / 3, count - 1, kHuge}) {
    for (std::ptrdiff_t from = 0; from < count; from += 3) {
      for (const std::ptrdiff_t by : {std::ptrdiff_t{-50}, std::ptrdiff_t{-1}, std::ptrdiff_t{1}, std::ptrdiff_t{7},
                                      count - from - 1, count - from, -from, -kHuge, kHuge}) {
        SCOPED_TRACE("counted " + std::to_string(counted) + ", from row " + std::to_string(from) + " by " +
                     std::to_string(by));
        Show(text);
        wrapped_.Move(wrapped_.First(), counted);
        std::ptrdiff_t moved = 0;
        const RowPosition to = wrapped_.Move(flat[static_cast<std::size_t>(from)].position, by, &moved);
        const std::ptrdiff_t expected = by > 0 ? std::min(count - 1, from + std::min(by, count))
                                               : std::max<std::ptrdiff_t>(0, from + std::max(by, -count));
        ASSERT_EQ(to, flat[static_cast<std::size_t>(expected)].position);
        ASSERT_EQ(moved, expected - from);
      }
    }
  }
}

TEST_F(WrappedTextTest, EstimateIsExactAtTheTopAndAtTheBottom) {
  // A long text never laid out as a whole: the scroll bar's first and last
  // page must still be reachable exactly.
  const std::string text = RandomText(7, 20000);
  Show(text);
  constexpr std::ptrdiff_t kPage = 5;
  EXPECT_EQ(wrapped_.EstimatedIndex(wrapped_.First()), 0u);
  const RowPosition lastPage = wrapped_.Move(wrapped_.Last(), -(kPage - 1));
  EXPECT_EQ(wrapped_.EstimatedIndex(lastPage) + kPage, wrapped_.EstimatedRows());
  EXPECT_EQ(wrapped_.AtEstimatedIndex(0), wrapped_.First());
  EXPECT_EQ(wrapped_.AtEstimatedIndex(wrapped_.EstimatedRows() - 1), wrapped_.Last());
  EXPECT_EQ(wrapped_.AtEstimatedIndex(wrapped_.EstimatedRows() + 100), wrapped_.Last());

  // Once all is laid out the estimate is the count.
  const std::size_t exact = wrapped_.ExactRows();
  EXPECT_EQ(wrapped_.EstimatedRows(), exact);
  EXPECT_EQ(exact, FlatLayout(text).size());
}

TEST_F(WrappedTextTest, OneHugeLineIsLaidOutOnlyAsFarAsAsked) {
  // "ab ab " fills a display line: 50000 of them, where the average width
  // guesses 60000.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "ab ";
  Show(text);
  EXPECT_EQ(wrapped_.EstimatedRows(), 60000u);
  const RowPosition tenth = wrapped_.Move(wrapped_.First(), 10);
  EXPECT_EQ(tenth, (RowPosition{0, 10}));
  EXPECT_EQ(wrapped_.RowStart(tenth), 60u);
  // Still an estimate beyond what was laid out.
  EXPECT_GT(wrapped_.EstimatedRows(), 59000u);
  EXPECT_EQ(wrapped_.AtEstimatedIndex(20000), (RowPosition{0, 20000}));
  EXPECT_EQ(wrapped_.RowStart({0, 20000}), 120000u);
  // The end is exact, and with it the count.
  EXPECT_EQ(wrapped_.Last(), (RowPosition{0, 49999}));
  EXPECT_EQ(wrapped_.EstimatedRows(), 50000u);
  EXPECT_EQ(wrapped_.RowOf(text.size() - 1), (RowPosition{0, 49999}));
}

TEST_F(WrappedTextTest, ForgottenLinesAreLaidOutAgainAlike) {
  // More lines of two display lines than are kept at once.
  std::string text;
  for (int line = 0; line < 9000; ++line) text += "abcdefgh\r\n";
  Show(text);
  EXPECT_EQ(wrapped_.ExactRows(), 9001u * 2 - 1);
  EXPECT_EQ(wrapped_.RowStart({0, 1}), 5u);
  EXPECT_EQ(wrapped_.Move(wrapped_.First(), 17999), (RowPosition{8999, 1}));
  EXPECT_EQ(wrapped_.Move(wrapped_.Last(), -18000), wrapped_.First());
  EXPECT_EQ(wrapped_.RowEnd({4500, 0}), 4500u * 10 + 5);
}

TEST_F(WrappedTextTest, ExactCountsStayWhenForgottenLinesAreLaidOutAgainInPart) {
  // 6,000 lines of ten display lines each, where the average width guesses
  // twelve: once all are counted, lines forgotten far from where the view
  // looks and then laid out only in part must not turn back into estimates
  // under an exact count.
  std::string line;
  for (int i = 0; i < 20; ++i) line += "ab ";
  std::string text;
  for (int i = 0; i < 6000; ++i) text += (i > 0 ? "\r\n" : "") + line;
  const std::vector<FlatRow> flat = FlatLayout(text);
  ASSERT_EQ(flat.size(), 60000u);
  Show(text);
  ASSERT_EQ(wrapped_.ExactRows(), 60000u);
  std::mt19937 random(11);
  for (int ask = 0; ask < 300; ++ask) {
    const FlatRow& row = flat[random() % flat.size()];
    SCOPED_TRACE("ask " + std::to_string(ask) + " at row " + std::to_string(&row - flat.data()));
    switch (ask % 4) {
      case 0:
        ASSERT_EQ(wrapped_.RowStart(row.position), row.start);
        break;
      case 1:
        ASSERT_EQ(wrapped_.RowOf(row.start), row.position);
        break;
      case 2:
        ASSERT_EQ(wrapped_.RowEnd(row.position), row.end);
        break;
      default:
        ASSERT_EQ(wrapped_.Move(wrapped_.First(), &row - flat.data()), row.position);
        break;
    }
    ASSERT_EQ(wrapped_.ExactRows(), 60000u);
    ASSERT_EQ(wrapped_.EstimatedRows(), 60000u);
    ASSERT_EQ(wrapped_.ExactIndex({2000, 0}), 20000u);
    RowPosition position;
    ASSERT_TRUE(wrapped_.AtExactIndex(19999, position));
    ASSERT_EQ(position, (RowPosition{1999, 9}));
  }
}

TEST_F(WrappedTextTest, AppendingIsLikeSettingTheWholeText) {
  struct Row {
    const char* name;
    std::string first;
    std::string more;
  };
  const std::vector<Row> rows = {
      {"into the last line", "abc", "defghijkl"},
      {"new lines", "abcdefg", "\r\nxy\r\nabcdefghijk"},
      {"CR LF cut in two", "abcdefg\r", "\nabcdefghijk"},
      {"after a CR LF", "abcdefg\r\n", "abcdefghijk"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Show(row.first);
    wrapped_.Last();  // the old last line laid out before it grows
    wrapped_.Append(row.more);
    const std::string whole = row.first + row.more;
    EXPECT_EQ(wrapped_.Text(), whole);
    const std::vector<FlatRow> flat = FlatLayout(whole);
    ASSERT_EQ(wrapped_.ExactRows(), flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(wrapped_.RowStart(flat[i].position), flat[i].start);
      EXPECT_EQ(wrapped_.RowEnd(flat[i].position), flat[i].end);
    }
  }
}

}  // namespace
}  // namespace trinoke
