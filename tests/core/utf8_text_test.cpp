#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8_characters.h"

namespace trinoke {
namespace {

TEST(DecodeUtf8, GivesTheUnitsTheTextBoxesCanShow) {
  struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u16string units;
  };
  const DecodeCase cases[] = {
      {"ASCII", "a\r\n", u"a\r\n"},
      {"two-byte characters", "\xc2\xa5\xdf\xbf", u"\u00a5\u07ff"},
      {"three-byte characters", "\xe6\x97\xa5\xe0\xa0\x80\xed\x9f\xbf\xef\xbf\xbf", u"\u65e5\u0800\ud7ff\uffff"},
      {"half-width katakana", "\xef\xbd\xb1", u"\uff71"},
      {"a character beyond U+FFFF is one dot",
       "a\xf0\x9f\x98\x80"
       "b",
       u"a\u30fb"
       "b"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       u"a\u30fb"
       "b"},
      {"a cut three-byte character is one dot",
       "\xe6\x97"
       "a",
       u"\u30fb"
       "a"},
      {"a cut character at the end", "a\xe6\x97", u"a\u30fb"},
      {"overlong form: each byte a dot", "\xc0\xaf", u"\u30fb\u30fb"},
      {"overlong three-byte form: the lead, then the rest", "\xe0\x80\xaf", u"\u30fb\u30fb\u30fb"},
      {"surrogate: each byte a dot", "\xed\xa0\x80", u"\u30fb\u30fb\u30fb"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", u"\u30fb\u30fb\u30fb\u30fb"},
      {"F5 and FF", "\xf5\xff", u"\u30fb\u30fb"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char16_t> units(c.utf8.size());
    const std::size_t count = DecodeUtf8(c.utf8, units.data());
    EXPECT_EQ(std::u16string(units.data(), count), c.units);
  }
}

// The text a day keeps, read plainly: every byte that starts no valid
// sequence becomes "・", the rest stays as it is.
std::string PlainlyReplaced(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8CodePoint point = CodePointAt(text, at, text.size());
    if (point.value == kReplacementCharacter && point.length == 1)
      kept += "\xe3\x83\xbb";
    else
      kept.append(text.substr(at, point.length));
    at += point.length;
  }
  return kept;
}

// The quick runs of the day's check (eight ASCII bytes at a time, whole
// three-byte characters) must find the same bytes as the lead-byte rule:
// the edges of each run, the three-byte leads whose second byte is
// limited (E0, ED), sequences cut at the end.
TEST(ReplaceInvalidUtf8, KeepsWhatTheLeadByteRuleKeepsAndReplacesTheRest) {
  const std::string pieces[] = {"a",
                                "abcdefgh",
                                "\xe6\x97\xa5",
                                "\xe0\xa0\x80",
                                "\xe0\x80\x80",
                                "\xed\x9f\xbf",
                                "\xed\xa0\x80",
                                "\xef\xbf\xbf",
                                "\xef\xbf",
                                "\xe6",
                                "\xc2\xa5",
                                "\xf0\x9f\x98\x8a",
                                "\xf4\x90\x80\x80",
                                "\x80",
                                "\xff",
                                "\r\n"};
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 16; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned count = next() % 24;
    for (unsigned i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
    SCOPED_TRACE(testing::PrintToString(text));
    std::string replaced = text;
    const bool any = ReplaceInvalidUtf8(replaced);
    const std::string expected = PlainlyReplaced(text);
    EXPECT_EQ(replaced, expected);
    EXPECT_EQ(any, expected != text);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace trinoke
