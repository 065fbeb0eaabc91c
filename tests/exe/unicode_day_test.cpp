// Days written by other editors, in UTF-8 and UTF-16, with characters beyond
// code page 932: what leaves the boxes is the day's own text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/exe/program_driver.h"
#include "tests/support/clipboard_text.h"
#include "win/base/win32.h"

namespace {

using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;

// Everyday diary text of phones and today's editors: the JIS forms of a
// time range, a temperature and dashes, symbols, emoji with a variation
// selector and a modifier, kanji beyond the Basic Multilingual Plane, a
// combining sound mark and a no-break space.
constexpr std::u16string_view kDay =
    u"10\u6642\u301c12\u6642\u306b\u4f1a\u8b70\u3002\u6c17\u6e29\u306f\u22125\u2103\u3001\u98a8\u304c\u5f37\u3044"
    u"\u2014\u2014\u660e\u65e5\u306f\u6674\u308c\u2600\u304b\u306a\u2661\r\n"
    u"\U0001f60a\U0001f363\u2764\ufe0f\U0001f44d\U0001f3fb \u2661\u2600\u2601\u2602\u2713\u20ac\u00e9 "
    u"\U00020bb7\U00029e3d \u304b\u3099 a\u00a0b \u2016\u00a2\u00a3\u00ac";

// The same in code page 932, as the ANSI messages give it: the JIS
// characters in their code page forms (81 60, 81 7C, 81 5C, 81 61, 81 91,
// 81 92, 81 CA), か with its combining sound mark as が (82 AA), "・" (81 45)
// for each code point the code page lacks, one for a character beyond the
// Basic Multilingual Plane.
constexpr std::string_view kDayInCodePage =
    "\x31\x30\x8e\x9e\x81\x60\x31\x32\x8e\x9e\x82\xc9\x89\xef\x8b\x63\x81\x42\x8b\x43\x89\xb7\x82\xcd\x81\x7c\x35"
    "\x81\x8e\x81\x41\x95\x97\x82\xaa\x8b\xad\x82\xa2\x81\x5c\x81\x5c\x96\xbe\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81"
    "\x45\x82\xa9\x82\xc8\x81\x45\x0d\x0a\x81\x45\x81\x45\x81\x45\x81\x45\x81\x45\x81\x45\x20\x81\x45\x81\x45\x81"
    "\x45\x81\x45\x81\x45\x81\x45\x81\x45\x20\x81\x45\x81\x45\x20\x82\xaa\x20\x61\x81\x45\x62\x20\x81\x61"
    "\x81\x91\x81\x92\x81\xca";

std::string Utf8Of(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.size())
      code = 0x10000 + ((code - 0xd800) << 10) + (text[++i] - 0xdc00);
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xc0 | code >> 6);
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xe0 | code >> 12);
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      bytes += static_cast<char>(0xf0 | code >> 18);
      bytes += static_cast<char>(0x80 | (code >> 12 & 0x3f));
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  return bytes;
}

std::string Utf16LittleEndianOf(std::u16string_view text) {
  std::string bytes = "\xff\xfe";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xff);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(UnicodeDay, ItsBoxesCopyEveryCharacterAndAnswerInTheCodePage) {
  const exe_test::Day today = exe_test::Today();
  if (today.IsLeapDay()) GTEST_SKIP() << "the earlier rows have no day file name of their own on 29 February";
  Sandbox sandbox;
  sandbox.WriteDayFile(today, Utf8Of(kDay));
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 1), Utf16LittleEndianOf(kDay));
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  program.Activate();
  const struct {
    const char* encoding;
    HWND box;
  } rows[] = {{"UTF-8", main.memo1}, {"UTF-16", main.memo2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.encoding);
    EXPECT_EQ(TextOf(row.box), kDayInCodePage);
    exe_test::ClickAt(exe_test::CentreOnScreen(row.box));
    ASSERT_TRUE(program.FocusComesTo(row.box));
    test_support::EmptyTheClipboard();
    exe_test::PressKey('A', exe_test::kControl);
    exe_test::PressKey('C', exe_test::kControl);
    ASSERT_TRUE(WaitUntil([] { return !test_support::ClipboardUnicode().empty(); }));
    EXPECT_EQ(test_support::ClipboardUnicode(), Wide(kDay));
    EXPECT_EQ(test_support::ClipboardText(), kDayInCodePage);
    // The selection's ends as EDIT answers them: places in the code page's
    // text.
    const auto selection = static_cast<DWORD>(SendMessageA(row.box, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(selection), 0u);
    EXPECT_EQ(HIWORD(selection), kDayInCodePage.size());
  }
}

}  // namespace
