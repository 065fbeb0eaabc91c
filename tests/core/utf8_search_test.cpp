// A screen reader's search in a UTF-8 day finds whole clusters only, the
// first one forward and the last one backward, inside the range searched.
#include "core/utf8_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/line_index.h"

namespace trinoke {
namespace {

TEST(Utf8SearchTest, FindsWholeClustersInTheRangeEitherWay) {
  // "café e" + U+0301 " 🍣 Sushi 🍣 sushi"
  const std::string text = "caf\xc3\xa9 e\xcc\x81 \xf0\x9f\x8d\xa3 Sushi\r\n\xf0\x9f\x8d\xa3 sushi";
  LineIndex lines;
  lines.Assign(text);
  const std::size_t secondSushi = text.rfind("sushi");
  const struct {
    const char* name;
    std::string needle;
    bool backward;
    bool ignoreCase;
    std::size_t from;
    std::size_t to;
    std::optional<TextRange> found;
  } cases[] = {
      {"the first emoji reading forward", "\xf0\x9f\x8d\xa3", false, false, 0, text.size(), TextRange{10, 14}},
      {"the last emoji reading backward", "\xf0\x9f\x8d\xa3", true, false, 0, text.size(),
       TextRange{text.rfind("\xf0\x9f\x8d\xa3"), text.rfind("\xf0\x9f\x8d\xa3") + 4}},
      {"case kept apart", "sushi", false, false, 0, text.size(), TextRange{secondSushi, secondSushi + 5}},
      {"case ignored", "sushi", false, true, 0, text.size(), TextRange{15, 20}},
      {"a base letter without its combining mark is no match", "e", false, false, 0, text.size(), std::nullopt},
      {"the base letter with its mark is", "e\xcc\x81", false, false, 0, text.size(), TextRange{6, 9}},
      {"across the line break", "Sushi\r\n\xf0\x9f\x8d\xa3", false, false, 0, text.size(), TextRange{15, 15 + 11}},
      {"nothing outside the range", "caf", false, false, 1, text.size(), std::nullopt},
      {"the range's end bounds a backward search", "sushi", true, true, 0, secondSushi + 4, TextRange{15, 20}},
      {"nowhere", "tempura", false, true, 0, text.size(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindUtf8(text, lines, c.from, c.to, c.needle, c.backward, c.ignoreCase), c.found);
  }
}

}  // namespace
}  // namespace trinoke
