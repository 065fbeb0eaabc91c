#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace trinoke
