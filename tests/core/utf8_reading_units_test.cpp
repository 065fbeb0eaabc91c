// A screen reader's characters and words in a UTF-8 day are the view's
// grapheme clusters and words: every offset's unit, the units tiling the
// text, and moves by any count both ways, against the list of unit starts
// read from the front.
#include "core/reading_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/line_index.h"
#include "core/text_navigation.h"
#include "core/utf8_characters.h"

namespace trinoke {
namespace {

std::vector<std::size_t> StartsFromTheFront(const std::string& text, const LineIndex& lines, ReadingUnit unit) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t start = lines.Start(line);
    const std::size_t end = lines.End(line);
    for (std::size_t at = start; at < end;) {
      starts.push_back(at);
      at = unit == ReadingUnit::Character ? at + ClusterLength(text, at, end)
                                          : NextWordStart(text, start, end, at, TextEncoding::kUtf8);
    }
    if (line + 1 < lines.Count()) starts.push_back(end);  // the CR LF
  }
  return starts;
}

struct Utf8Case {
  const char* name;
  std::string text;
};

TEST(Utf8ReadingUnitsTest, ClustersAndWordsTileTheTextAndMovesGoThroughThemInTurn) {
  const Utf8Case cases[] = {
      {"kana with a combining mark", "\xE3\x81\x8B\xE3\x82\x99\xE3\x81\x8D\r\n\xE3\x81\x8F"},
      {"emoji with a modifier and a ZWJ family",
       "ok \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBB \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!"},
      {"flags and a character beyond the BMP",
       "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6"},
      {"English words, a link and empty lines", "don't stop 3.14\r\n\r\nsee https://example.com/a/b now\r\n"},
      {"Japanese prose",
       "\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE6\x99\xB4\xE3\x82\x8C\xE3\x80\x82\xE6\x98\x8E\xE6\x97\xA5"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex lines;
    lines.Assign(c.text);
    for (ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
      SCOPED_TRACE(unit == ReadingUnit::Character ? "characters" : "words");
      const std::vector<std::size_t> starts = StartsFromTheFront(c.text, lines, unit);
      std::size_t expected = 0;
      std::size_t next = 0;
      for (std::size_t offset = 0; offset < c.text.size(); ++offset) {
        while (next < starts.size() && starts[next] <= offset) expected = starts[next++];
        ASSERT_EQ(UnitStart(c.text, lines, unit, offset, TextEncoding::kUtf8), expected) << "offset " << offset;
      }
      EXPECT_EQ(UnitStart(c.text, lines, unit, c.text.size(), TextEncoding::kUtf8), c.text.size());
      for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : c.text.size();
        ASSERT_EQ(UnitEnd(c.text, lines, unit, starts[i], TextEncoding::kUtf8), end) << "unit at " << starts[i];
      }

      // Every place a move may start from: the unit starts and the end.
      std::vector<std::size_t> places = starts;
      places.push_back(c.text.size());
      const auto last = static_cast<std::int64_t>(places.size()) - 1;
      for (std::int64_t from = 0; from <= last; ++from) {
        for (std::int64_t count :
             {std::int64_t{1}, std::int64_t{-1}, std::int64_t{2}, std::int64_t{-3}, last, -last,
              std::int64_t{std::numeric_limits<int>::max()}, std::int64_t{std::numeric_limits<int>::min()}}) {
          const std::int64_t to = std::clamp<std::int64_t>(from + count, 0, last);
          std::int64_t moved = 0;
          const std::size_t at = MoveByUnits(c.text, lines, unit, places[static_cast<std::size_t>(from)], count, moved,
                                             TextEncoding::kUtf8);
          ASSERT_EQ(at, places[static_cast<std::size_t>(to)]) << "from " << from << " by " << count;
          ASSERT_EQ(moved, to - from) << "from " << from << " by " << count;
        }
      }
    }
  }
}

}  // namespace
}  // namespace trinoke
