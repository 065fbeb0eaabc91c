// Whether a cluster is drawn in pieces, answered from what the font was
// asked before: the answer kept must be the font's own.
#include "win/text_view/cluster_glyphs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/texts.h"
#include "win/base/handle.h"
#include "win/base/scoped_calls.h"

namespace {

// The order of the cases matters, because one ClusterGlyphs serves them all: asking about U+00E9
// is what makes U+00E8, the last case, known beforehand.
TEST(ClusterGlyphs, TheAnswersKeptAreTheFontsAndNeedNoFontOnceAsked) {
  const win::OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  // A negative height asks for a character height of 12 pixels rather than a cell height.
  const win::OwnedFont font(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                        trinoke::texts::kWindowFontFace));
  ASSERT_TRUE(font);
  // Declared after the DC and the font, so it is destroyed before either of them.
  const win::SelectedObject selected(dc.Get(), font.Get());
  const struct {
    const char* name;
    std::u16string units;
    bool knownBeforeAsking;
  } cases[] = {
      {"ASCII", u"a", true},
      {"kana, the Japanese fonts' own", u"\u3042", true},
      {"a full-width form", u"\uff21", true},
      {"a character beyond the Basic Multilingual Plane", u"\U0001f60a", true},
      {"a variation selector", u"\u2764\ufe0f", true},
      {"a zero-width joiner", u"a\u200db", true},
      {"a Latin letter with its accent", u"\u00e9", false},
      {"a Thai letter", u"\u0e01", false},
      {"kana and a letter not asked yet", u"\u3042\u0416", false},
      {"a letter of a block asked before", u"\u00e8", true},
  };
  win::ClusterGlyphs glyphs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before NeedsPieces, which would itself make the answer known. In the mixed case
    // the kana alone is known, but one unasked letter leaves the whole cluster without an answer.
    const std::optional<bool> before = glyphs.KnownNeedsPieces(c.units);
    EXPECT_EQ(before.has_value(), c.knownBeforeAsking);
    const bool asked = glyphs.NeedsPieces(dc.Get(), c.units);
    if (before) {
      // An answer given without the font must match the one given with it.
      EXPECT_EQ(*before, asked);
    }
    EXPECT_EQ(glyphs.KnownNeedsPieces(c.units), std::optional<bool>(asked));
  }
}

}  // namespace
