// Kana written with a combining sound mark become the precomposed kana of
// code page 932; everything else stays as it was.
#include "core/kana_voicing.h"

#include <gtest/gtest.h>

#include <string>

namespace trinoke {
namespace {

// The mark is a code unit of its own: U+3099 for voiced, U+309A for semi-voiced. U+304B with
// U+3099 becomes the one unit U+304C, while U+304B with U+309A has no composed form and keeps both
// units.
TEST(KanaVoicingTest, ComposesTheKanaThatHaveAPrecomposedForm) {
  const struct {
    const char* name;
    std::u16string decomposed;
    std::u16string composed;
  } cases[] = {
      {"voiced hiragana", u"\u304b\u3099\u3057\u3099\u3064\u3099\u306f\u3099", u"\u304c\u3058\u3065\u3070"},
      {"semi-voiced hiragana and katakana", u"\u307b\u309a\u30cf\u309a\u30d8\u309a", u"\u307d\u30d1\u30da"},
      {"voiced katakana and the iteration marks", u"\u30ab\u3099\u30c8\u3099\u30a6\u3099\u309d\u3099\u30fd\u3099",
       u"\u30ac\u30c9\u30f4\u309e\u30fe"},
      {"kana that take no mark keep it", u"\u3042\u3099\u304b\u309a\u30f3\u3099",
       u"\u3042\u3099\u304b\u309a\u30f3\u3099"},
      {"a second mark stays", u"\u304b\u3099\u3099", u"\u304c\u3099"},
      {"a mark at the start and text without marks", u"\u3099abc\u304b", u"\u3099abc\u304b"},
      {"already precomposed", u"\u304c\u3071", u"\u304c\u3071"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string units = c.decomposed;
    // The call composes inside the buffer and returns the new length. The first case goes from
    // eight units to four, so without the cut the old tail would still be compared.
    units.resize(ComposeKanaVoicing(units.data(), units.size()));
    EXPECT_EQ(units, c.composed);
  }
}

}  // namespace
}  // namespace trinoke
