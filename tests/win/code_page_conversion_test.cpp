// Day files in UTF-8 and UTF-16 through the system's own conversion to code
// page 932: what the text boxes get for each kind of character.
#include "win/system/code_page_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/jis_alternative_forms.h"

namespace {

using namespace std::string_literals;

std::string TextOf(std::string_view file) {
  const win::SystemCodePageConversion conversion;
  trinoke::DayFileText text(conversion);
  text.Feed(file);
  text.Finish();
  return text.TakeText();
}

constexpr const char* kUtf8Mark = "\xef\xbb\xbf";
constexpr const char* kUtf16LeMark = "\xff\xfe";

TEST(SystemCodePageConversion, ShowsEachCharacterInCodePage932) {
  struct CharacterCase {
    const char* name;
    std::string file;
    std::string shown;
  };
  const CharacterCase cases[] = {
      // 日記、ｱ: kanji, a full-width comma, a half-width katakana.
      {"Japanese", "\xe6\x97\xa5\xe8\xa8\x98\xe3\x80\x81\xef\xbd\xb1", "\x93\xfa\x8b\x4c\x81\x41\xb1"},
      // ― (U+2015) has 5C as its second byte in Shift-JIS.
      {"second byte 5C", "\xe2\x80\x95\xe8\xa1\xa8", "\x81\x5c\x95\x5c"},
      // ～ as Windows types it (U+FF5E) and the wave dash 〜 (U+301C) that
      // other systems' editors write are both 81 60.
      {"full-width tilde and wave dash", "\xef\xbd\x9e\xe3\x80\x9c\xe6\x97\xa5", "\x81\x60\x81\x60\x93\xfa"},
      // 10時〜12時、−5℃——晴れ☀: the wave dash, the minus and the em dash as
      // JIS maps them show in their code page 932 forms; the sun, which code
      // page 932 lacks, stays "・".
      {"a day written on another system",
       "10\xe6\x99\x82\xe3\x80\x9c"
       "12\xe6\x99\x82\xe3\x80\x81\xe2\x88\x92"
       "5\xe2\x84\x83\xe2\x80\x94\xe2\x80\x94\xe6\x99\xb4\xe3\x82\x8c\xe2\x98\x80",
       "10\x8e\x9e\x81\x60"
       "12\x8e\x9e\x81\x41\x81\x7c"
       "5\x81\x8e\x81\x5c\x81\x5c\x90\xb0\x82\xea\x81\x45"},
      // ‖ ¢ £ ¬ as JIS maps them: ∥ ￠ ￡ ￢.
      {"the other JIS code points", "\xe2\x80\x96\xc2\xa2\xc2\xa3\xc2\xac", "\x81\x61\x81\x91\x81\x92\x81\xca"},
      // No best fit: ¥ (U+00A5) and € stay "・", never "\" or "E".
      {"no look-alikes", "\xc2\xa5\xe2\x82\xac\xe6\x97\xa5", "\x81\x45\x81\x45\x93\xfa"},
      {"a character beyond U+FFFF is one ・",
       "a\xf0\x9f\x98\x80"
       "b\xe6\x97\xa5",
       "a\x81\x45"
       "b\x93\xfa"},
      {"UTF-16 lone surrogate",
       kUtf16LeMark + "a\0\x00\xd8"
                      "b\0"s,
       "a\x81\x45"
       "b"},
      {"UTF-16 surrogate pair",
       kUtf16LeMark + "\x3d\xd8\x00\xde"
                      "a\0"s,
       "\x81\x45"
       "a"},
      {"UTF-16 Japanese", kUtf16LeMark + "\xe5\x65\x18\x8a\r\0\n\0\x71\xff"s, "\x93\xfa\x8b\x4c\r\n\xb1"},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf(c.file), c.shown);
  }
}

// Nothing is dropped: each run of bytes that is not UTF-8 keeps its place.
TEST(SystemCodePageConversion, BytesThatAreNotUtf8AfterAMarkAreShownAsDots) {
  EXPECT_EQ(TextOf(kUtf8Mark + "a\xff"
                               "b\xe6\x97"
                               "c"s),
            "a\x81\x45"
            "b\x81\x45"
            "c");
}

// The forms are looked up, once asked of the system for every character:
// the whole plane, in one text, comes out as the system itself gives it, but
// for the JIS code points of characters code page 932 holds under others,
// which come out as those others do.
TEST(SystemCodePageConversion, GivesWhatTheSystemGivesForEveryCharacter) {
  std::u16string units;
  std::u16string asTheSystemKnowsThem;
  for (char32_t unit = 0; unit <= 0xffff; ++unit) {
    if (unit >= 0xd800 && unit <= 0xdfff) continue;
    units += static_cast<char16_t>(unit);
    char16_t known = static_cast<char16_t>(unit);
    for (const trinoke::JisAlternativeForm& alternative : trinoke::kJisAlternativeForms)
      if (alternative.character == unit) known = alternative.codePageCharacter;
    asTheSystemKnowsThem += known;
  }
  std::string bytes(2 * units.size(), '\0');
  bytes.resize(win::SystemCodePageConversion().Utf16ToCodePage(units, bytes.data()));
  EXPECT_TRUE(bytes == win::SystemWideCharToMultiByte(asTheSystemKnowsThem));
}

// Long text is converted a chunk at a time over its own bytes.
TEST(SystemCodePageConversion, LongUtf8TextIsTheSameAsItsShiftJis) {
  std::string utf8;
  std::string shiftJis;
  for (int line = 0; line < 20000; ++line) {
    if (line > 0) shiftJis += "\r\n";
    utf8 += "\xe6\x97\xa5\xe8\xa8\x98 " + std::to_string(line) + " \xf0\x9f\x98\x80\r\n";
    shiftJis += "\x93\xfa\x8b\x4c " + std::to_string(line) + " \x81\x45";
  }
  EXPECT_TRUE(TextOf(utf8) == shiftJis);  // not EXPECT_EQ: a failure would print megabytes
}

}  // namespace
