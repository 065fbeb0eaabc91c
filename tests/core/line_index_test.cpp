/*
 * Checks how a text is split into lines, given as start and end offsets that leave out the CR LF.
 * One table of texts serves two tests: one indexes the text whole, the other indexes a prefix and
 * then extends it, and both cut the lines back out of the text to compare them. The last test asks
 * which line an offset lies in.
 */
#include "core/line_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trinoke {
namespace {

std::vector<std::string> IndexedLinesOf(const LineIndex& index, const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t line = 0; line < index.Count(); ++line)
    lines.push_back(text.substr(index.Start(line), index.End(line) - index.Start(line)));
  return lines;
}

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

// clang-format off
const std::vector<LineCase> kLineCases = {
    {"empty", "", {""}},
    {"one line", "a", {"a"}},
    {"two lines", "a\r\nb", {"a", "b"}},
    {"ending in CR LF", "a\r\n", {"a", ""}},
    {"only line ends", "\r\n\r\n", {"", "", ""}},
    {"lone LF stays in the line", "a\nb\nc", {"a\nb\nc"}},
    {"lone CR stays in the line", "a\rb", {"a\rb"}},
    {"CR before CR LF", "a\r\r\nb", {"a\r", "b"}},
    {"LF CR is no line end", "a\n\rb", {"a\n\rb"}},
    {"CR at the very end", "a\r", {"a\r"}},
    {"lead byte before CR LF", "\x82\r\nx", {"\x82", "x"}},
    {"Japanese lines", "\x90\xb0\x82\xea\r\n\x89J", {"\x90\xb0\x82\xea", "\x89J"}},  // 晴れ / 雨
};
// clang-format on

TEST(LineIndexTest, SplitsAtCrLfOnly) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    LineIndex index;
    index.Assign(c.text);
    EXPECT_EQ(IndexedLinesOf(index, c.text), c.lines);
  }
}

TEST(LineIndexTest, ExtendingGivesTheSameLinesWhereverTheTextWasCut) {
  for (const LineCase& c : kLineCases) {
    // The cuts include the one between CR and LF: "a\r" is a single line until the LF arrives, so
    // Extend has to look at the byte before the cut too.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
      LineIndex index;
      index.Assign(c.text.substr(0, cut));
      index.Extend(c.text, cut);
      EXPECT_EQ(IndexedLinesOf(index, c.text), c.lines);
    }
  }
}

TEST(LineIndexTest, LineOfAnOffset) {
  const std::string text = "ab\r\ncd\r\n";
  LineIndex index;
  index.Assign(text);
  // The CR and LF belong to the line they end.
  const std::vector<std::size_t> lines = {0, 0, 0, 0, 1, 1, 1, 1, 2};
  // Offset 8 is the size of the text, one past its last byte, and lies in the empty line after the
  // last CR LF.
  for (std::size_t offset = 0; offset < lines.size(); ++offset) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(index.LineOf(offset), lines[offset]);
  }
}

}  // namespace
}  // namespace trinoke
