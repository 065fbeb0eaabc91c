// A long day's lines counted all at once, shared among threads: the counts,
// moves and rows must be those of laying the lines out one after another,
// and the font must never be asked by two threads together.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/side_by_side.h"
#include "core/text_wrap.h"
#include "core/utf8_characters.h"
#include "core/wrapped_text.h"

namespace trinoke {
namespace {

constexpr int kBoxWidth = 90;
constexpr int kAverageByteWidth = 6;
// More than the layout counts on one thread.
constexpr std::size_t kDayBytes = 6 * 1024 * 1024;

std::atomic<int> measuring{0};
std::atomic<bool> measuredTogether{false};

// Holds the font a while, so that two threads asking at once would meet.
void Busy() {
  volatile int spin = 0;
  for (int i = 0; i < 2000; ++i) spin = spin + i;
}

void MeasureFont(unsigned firstCode, std::span<int> widths) {
  if (measuring.fetch_add(1) != 0) measuredTogether = true;
  Busy();
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? 4 + static_cast<int>(code % 5) : 10 + static_cast<int>(code % 7);
  }
  measuring.fetch_sub(1);
}

void MeasureUnits(std::u16string_view units, std::span<int> extents) {
  if (measuring.fetch_add(1) != 0) measuredTogether = true;
  Busy();
  int x = 0;
  for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i) extents[i] = x += 6 + units[i] % 9;
  measuring.fetch_sub(1);
}

// Lines of every length a day has: empty ones, short ones that fit a row,
// sentences that wrap, long lines of words, blanks that hang at the edge.
std::string RandomDay(TextEncoding encoding, unsigned seed) {
  std::mt19937 random(seed);
  const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  const auto wide = [&](std::string& text) {
    if (encoding == TextEncoding::kShiftJis) {
      text += static_cast<char>(0x88 + below(0x10));
      text += static_cast<char>(0x40 + below(0x3C));
    } else {
      // Kanji, Hangul, Latin with marks, and now and then an emoji: each
      // sixteen code points a measure of their own.
      static constexpr char32_t kBlocks[] = {0x4E00, 0xAC00, 0x0100, 0x3040};
      const char32_t base = kBlocks[below(4)];
      AppendUtf8(
          below(50) == 0 ? static_cast<char32_t>(0x1F600 + below(64)) : static_cast<char32_t>(base + below(2048)),
          text);
    }
  };
  std::string text;
  while (text.size() < kDayBytes) {
    const unsigned kind = below(6);
    const std::size_t length = kind == 0 ? 0 : kind == 1 ? below(12) : kind < 4 ? below(200) : below(3000);
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned pick = below(10);
      if (kind == 5 && pick < 4)
        text += ' ';
      else if (pick < 3)
        wide(text);
      else if (pick == 3)
        text += ' ';
      else
        text += static_cast<char>('a' + below(26));
    }
    text += "\r\n";
  }
  return text;
}

// Each line's display lines, laid out one after another from its start.
std::vector<std::vector<std::size_t>> RowStartsOneByOne(const std::string& text, TextEncoding encoding,
                                                        CharacterWidths& widths) {
  LineIndex lines;
  lines.Assign(text);
  std::vector<std::vector<std::size_t>> starts(lines.Count());
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    std::size_t from = lines.Start(line);
    do {
      starts[line].push_back(from);
      from = DisplayLineEnd(text, from, lines.End(line), kBoxWidth, widths, encoding);
    } while (from < lines.End(line));
  }
  return starts;
}

class WrappedTextSideBySideTest : public testing::TestWithParam<TextEncoding> {
 protected:
  void SetUp() override {
    if (SideBySideThreads() < 2) GTEST_SKIP() << "one processor here: the lines are counted on one thread";
    text_ = RandomDay(GetParam(), 7);
    CharacterWidths plain(MeasureFont, 24, MeasureUnits);
    starts_ = RowStartsOneByOne(text_, GetParam(), plain);
    for (const std::vector<std::size_t>& line : starts_) {
      before_.push_back(rows_);
      rows_ += line.size();
    }
    measuredTogether = false;
    wrapped_.SetText(text_, GetParam());
    wrapped_.SetLayout(&widths_, kBoxWidth, kAverageByteWidth);
  }

  // The position of the display line at that index, one after another.
  RowPosition At(std::size_t index) const {
    const auto after = std::upper_bound(before_.begin(), before_.end(), index);
    const auto line = static_cast<std::size_t>(after - before_.begin()) - 1;
    return {line, index - before_[line]};
  }

  std::string text_;
  std::vector<std::vector<std::size_t>> starts_;
  std::vector<std::size_t> before_;  // display lines before each text line
  std::size_t rows_ = 0;
  CharacterWidths widths_{MeasureFont, 24, MeasureUnits};
  WrappedText wrapped_;
};

TEST_P(WrappedTextSideBySideTest, AMoveToTheEndAndBackCountsEveryRow) {
  std::ptrdiff_t moved = 0;
  const RowPosition last = wrapped_.Move(wrapped_.First(), std::numeric_limits<std::ptrdiff_t>::max(), &moved);
  EXPECT_EQ(last, At(rows_ - 1));
  EXPECT_EQ(static_cast<std::size_t>(moved), rows_ - 1);
  EXPECT_EQ(wrapped_.ExactRows(), rows_);
  EXPECT_FALSE(measuredTogether) << "two threads measured at once";
  EXPECT_EQ(wrapped_.Move(last, std::numeric_limits<std::ptrdiff_t>::min(), &moved), wrapped_.First());
  EXPECT_EQ(static_cast<std::size_t>(-moved), rows_ - 1);
  // The lines counted side by side give the rows of the one-by-one layout
  // when they are laid out afterwards, and their indexes.
  for (std::size_t index = 0; index < rows_; index += 997) {
    const RowPosition row = At(index);
    SCOPED_TRACE(index);
    EXPECT_EQ(wrapped_.ExactIndex(row), index);
    EXPECT_EQ(wrapped_.RowStart(row), starts_[row.line][row.row]);
    EXPECT_EQ(wrapped_.RowOf(starts_[row.line][row.row]), row);
  }
}

TEST_P(WrappedTextSideBySideTest, TheExactCountComesFirst) {
  EXPECT_EQ(wrapped_.ExactRows(), rows_);
  EXPECT_FALSE(measuredTogether) << "two threads measured at once";
  EXPECT_EQ(wrapped_.ExactIndex(At(rows_ / 2)), rows_ / 2);
}

TEST_P(WrappedTextSideBySideTest, LongMovesFromTheMiddleLandOnTheirRow) {
  // Before anything is counted, from a row in the middle that the view has
  // laid out, and again once the lines after it are counted.
  const std::size_t from = rows_ / 3;
  const RowPosition start = wrapped_.RowOf(starts_[At(from).line][At(from).row]);
  ASSERT_EQ(start, At(from));
  for (const std::size_t by : {rows_ / 2, std::size_t{5000}, rows_}) {
    SCOPED_TRACE(by);
    std::ptrdiff_t moved = 0;
    const std::size_t to = std::min(from + by, rows_ - 1);
    EXPECT_EQ(wrapped_.Move(start, static_cast<std::ptrdiff_t>(by), &moved), At(to));
    EXPECT_EQ(static_cast<std::size_t>(moved), to - from);
  }
  EXPECT_EQ(wrapped_.ExactIndex(At(rows_ - 1)), rows_ - 1);
}

// A line longer than a share is laid out side by side itself.
TEST(WrappedTextLongLineTest, ALineOfManySharesHasTheRowsOfOneAfterAnother) {
  if (SideBySideThreads() < 2) GTEST_SKIP() << "one processor here: the line is laid out on one thread";
  std::mt19937 random(3);
  std::string text = "short\r\n\r\n";
  while (text.size() < kDayBytes) {
    text.append(1 + random() % 12, static_cast<char>('a' + random() % 26));
    text += random() % 9 == 0 ? "  " : " ";
  }
  text += "\r\nlast";
  CharacterWidths plain(MeasureFont, 24, MeasureUnits);
  const std::vector<std::vector<std::size_t>> starts = RowStartsOneByOne(text, TextEncoding::kShiftJis, plain);
  ASSERT_EQ(starts.size(), 4u);
  CharacterWidths widths(MeasureFont, 24, MeasureUnits);
  WrappedText wrapped;
  wrapped.SetText(text);
  wrapped.SetLayout(&widths, kBoxWidth, kAverageByteWidth);
  const std::size_t rows = 3 + starts[2].size();
  std::ptrdiff_t moved = 0;
  EXPECT_EQ(wrapped.Move(wrapped.First(), std::numeric_limits<std::ptrdiff_t>::max(), &moved), (RowPosition{3, 0}));
  EXPECT_EQ(static_cast<std::size_t>(moved), rows - 1);
  EXPECT_EQ(wrapped.ExactRows(), rows);
  for (std::size_t row = 0; row < starts[2].size(); row += 499) {
    SCOPED_TRACE(row);
    EXPECT_EQ(wrapped.RowStart({2, row}), starts[2][row]);
  }
  EXPECT_EQ(wrapped.RowOf(starts[2].back()), (RowPosition{2, starts[2].size() - 1}));
}

// A place far into a long line that was never laid out: the rows up to it
// are laid out side by side, and are the ones of one after another.
TEST(WrappedTextLongLineTest, APlaceAtTheEndOfALongLineFindsItsRow) {
  if (SideBySideThreads() < 2) GTEST_SKIP() << "one processor here: the line is laid out on one thread";
  std::mt19937 random(8);
  std::string text;
  while (text.size() < kDayBytes) {
    text.append(1 + random() % 9, static_cast<char>('a' + random() % 26));
    text += ' ';
  }
  CharacterWidths plain(MeasureFont, 24, MeasureUnits);
  const std::vector<std::size_t> starts = RowStartsOneByOne(text, TextEncoding::kShiftJis, plain)[0];
  CharacterWidths widths(MeasureFont, 24, MeasureUnits);
  WrappedText wrapped;
  wrapped.SetText(text);
  wrapped.SetLayout(&widths, kBoxWidth, kAverageByteWidth);
  EXPECT_EQ(wrapped.RowOf(text.size() - 3), (RowPosition{0, starts.size() - 1}));
  EXPECT_EQ(wrapped.RowOf(starts[starts.size() / 2] + 1), (RowPosition{0, starts.size() / 2}));
  EXPECT_EQ(wrapped.RowStart({0, starts.size() * 3 / 4}), starts[starts.size() * 3 / 4]);
  EXPECT_EQ(wrapped.RowCount(0), starts.size());
}

// A font with one wide double-byte code, E040, that the day's layout never
// asked before its count, a wide letter and a wide tab stop.
void MeasureWideCodes(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code == 0xE040 ? 31 : code == 'W' ? 9 : code < 256 ? 5 : 12;
  }
}

// A short Shift-JIS line fits its row by its widest bytes, once the count has
// every double-byte code measured, only where its characters' widths do: the
// widest double-byte code counts half (rounded up) a byte, and a tab is never
// taken as a byte's width.
TEST(WrappedTextShortLinesTest, FitARowByTheirWidestBytesOnlyWhereTheirCharactersDo) {
  constexpr int kBox = 61;
  struct Line {
    const char* text;
    std::size_t rows;
  };
  const std::vector<Line> lines = {
      {"\xE0\x40\xE0\x40", 2},  // 62 pixels: 4 bytes at 16, not at 15
      {"\ta", 2},               // the tab alone reaches 100
      {"aaaa", 1},
      {"\x88\x9F\x88\x9F", 1},
      {"WWWWWWW", 2},
      {"a\xE0", 1},  // a lead byte alone at the line's end
  };
  std::string text;
  std::size_t rows = 0;
  while (text.size() < kDayBytes)
    for (const Line& line : lines) {
      text += line.text;
      text += "\r\n";
      rows += line.rows;
    }
  text += "end";
  ++rows;
  CharacterWidths widths(MeasureWideCodes, 100);
  // What a day of the largest sizes has done before its count.
  widths.MeasureEveryDoubleByte();
  WrappedText wrapped;
  wrapped.SetText(text);
  wrapped.SetLayout(&widths, kBox, kAverageByteWidth);
  EXPECT_EQ(wrapped.ExactRows(), rows);
  std::size_t before = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    SCOPED_TRACE(lines[line].text);
    EXPECT_EQ(wrapped.ExactIndex({line, 0}), before);
    before += lines[line].rows;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WrappedTextSideBySideTest,
                         testing::Values(TextEncoding::kShiftJis, TextEncoding::kUtf8),
                         [](const testing::TestParamInfo<TextEncoding>& each) {
                           return each.param == TextEncoding::kShiftJis ? "ShiftJis" : "Utf8";
                         });

}  // namespace
}  // namespace trinoke
