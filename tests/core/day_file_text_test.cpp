#include "core/day_file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tests/core/feedings.h"

namespace trinoke {
namespace {

using namespace std::string_literals;

// The system's conversion for the characters these tests use, with its rule:
// a character code page 932 has no form for is "・". The real one is tested
// under Windows.
class TableConversion final : public CodePageConversion {
 public:
  std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const override {
    static const std::map<char16_t, std::string> kShiftJis = {
        {u'日', "\x93\xfa"}, {u'記', "\x8b\x4c"}, {u'晴', "\x90\xb0"}, {u'れ', "\x82\xea"},
        {u'ｱ', "\xb1"},      {u'・', "\x81\x45"}, {u'ぁ', "\x82\x9f"},
    };
    std::size_t written = 0;
    for (const char16_t unit : units) {
      EXPECT_FALSE(unit >= 0xd800 && unit <= 0xdfff) << "a surrogate reached the code page";
      const auto found = kShiftJis.find(unit);
      const std::string form = unit < 0x80                ? std::string(1, static_cast<char>(unit))
                               : found != kShiftJis.end() ? found->second
                                                          : "\x81\x45";
      form.copy(bytes + written, form.size());
      written += form.size();
    }
    return written;
  }
};

// 日記 / 晴れ, the same two lines in each encoding.
const std::string kUtf8 = "\xe6\x97\xa5\xe8\xa8\x98\r\n\xe6\x99\xb4\xe3\x82\x8c";
const std::string kUtf16Le = "\xe5\x65\x18\x8a\r\0\n\0\x74\x66\x8c\x30"s;
const std::string kUtf16Be = "\x65\xe5\x8a\x18\0\r\0\n\x66\x74\x30\x8c"s;
const std::string kShiftJis = "\x93\xfa\x8b\x4c\r\n\x90\xb0\x82\xea";
const std::string kUtf8Mark = "\xef\xbb\xbf";
const std::string kUtf16LeMark = "\xff\xfe";
const std::string kUtf16BeMark = "\xfe\xff";
constexpr const char* kNoForm = "\x81\x45";  // ・

// ASCII text as UTF-16 in either byte order.
std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string bytes;
  for (const char c : ascii) bytes += bigEndian ? "\0"s + c : c + "\0"s;
  return bytes;
}

struct TextCase {
  const char* name;
  std::string bytes;
  // Nothing where the text reads the same either way and the reading may
  // stop before the byte that decides.
  std::optional<DayFileEncoding> encoding;
  std::string shown;
};

const TextCase kTextCases[] = {
    {"Shift-JIS", kShiftJis, DayFileEncoding::kAnsi, kShiftJis},
    {"UTF-8 without a mark", kUtf8, DayFileEncoding::kUtf8, kShiftJis},
    {"UTF-8 with a mark", kUtf8Mark + kUtf8, DayFileEncoding::kUtf8, kShiftJis},
    {"UTF-16LE", kUtf16LeMark + kUtf16Le, DayFileEncoding::kUtf16LittleEndian, kShiftJis},
    {"UTF-16BE", kUtf16BeMark + kUtf16Be, DayFileEncoding::kUtf16BigEndian, kShiftJis},

    // Marks alone, and marks before the end mark.
    {"UTF-8 mark alone", kUtf8Mark, DayFileEncoding::kUtf8, ""},
    {"UTF-16LE mark alone", kUtf16LeMark, DayFileEncoding::kUtf16LittleEndian, ""},
    {"UTF-16BE mark alone", kUtf16BeMark, DayFileEncoding::kUtf16BigEndian, ""},
    {"UTF-8 mark then ---", kUtf8Mark + "---\r\n" + kUtf8, DayFileEncoding::kUtf8, ""},
    {"UTF-16LE mark then ---", kUtf16LeMark + Utf16("---\r\nx", false), DayFileEncoding::kUtf16LittleEndian, ""},
    {"UTF-16BE mark then ---", kUtf16BeMark + Utf16("---", true), DayFileEncoding::kUtf16BigEndian, ""},
    {"first two bytes of the UTF-8 mark only", "\xef\xbb", DayFileEncoding::kAnsi, "\xef\xbb"},

    // The line rules over the decoded text.
    {"UTF-8 comment and end mark", "//" + kUtf8 + "\r\n---\r\n" + kUtf8, DayFileEncoding::kUtf8, "\x90\xb0\x82\xea"},
    {"UTF-8 CR-only lines", "\xe6\x97\xa5\r\xe6\x97\xa5\r", DayFileEncoding::kUtf8, "\x93\xfa\r\n\x93\xfa"},
    {"UTF-8 Ctrl+Z and NUL", "\xe6\x97\xa5\0a\x1a\xe6\x97\xa5"s, DayFileEncoding::kUtf8, "\x93\xfa a"},
    {"UTF-8 after an ASCII end mark", "abc\r\n---\r\n" + kUtf8, std::nullopt, "abc"},
    {"UTF-16 comment, CR-only lines, end mark", kUtf16LeMark + Utf16("//x\ra\rb\r---\rc", false),
     DayFileEncoding::kUtf16LittleEndian, "a\r\nb"},
    {"UTF-16 lone LF stays in the line", kUtf16BeMark + Utf16("a\nb\r\nc", true), DayFileEncoding::kUtf16BigEndian,
     "a\nb\r\nc"},
    {"UTF-16 Ctrl+Z",
     kUtf16LeMark + Utf16("a\r\nb\x1a"
                          "c",
                          false),
     DayFileEncoding::kUtf16LittleEndian, "a\r\nb"},
    {"UTF-16 NUL", kUtf16LeMark + Utf16("a\0b"s, false), DayFileEncoding::kUtf16LittleEndian, "a b"},

    // What the code page cannot show keeps its place as "・".
    {"UTF-8 character beyond U+FFFF", "a\xf0\x9f\x98\x80\xe6\x97\xa5", DayFileEncoding::kUtf8,
     "a"s + kNoForm + "\x93\xfa"},
    {"UTF-8 character without a form", "\xe2\x82\xac\xe6\x97\xa5", DayFileEncoding::kUtf8, kNoForm + "\x93\xfa"s},
    {"UTF-8 half-width katakana", "\xef\xbd\xb1\xe6\x97\xa5", DayFileEncoding::kUtf8, "\xb1\x93\xfa"},
    {"UTF-8 mark before bytes that are not UTF-8",
     kUtf8Mark + "a\xff"
                 "b\xe6\x97",
     DayFileEncoding::kUtf8, "a"s + kNoForm + "b" + kNoForm},
    {"UTF-16 lone high surrogate",
     kUtf16LeMark + "\x00\xd8"
                    "a\0"s,
     DayFileEncoding::kUtf16LittleEndian, kNoForm + "a"s},
    {"UTF-16 lone low surrogate", kUtf16BeMark + "\xdc\x00\0a"s, DayFileEncoding::kUtf16BigEndian, kNoForm + "a"s},
    {"UTF-16 surrogate pair",
     kUtf16LeMark + "\x3d\xd8\x00\xde"
                    "a\0"s,
     DayFileEncoding::kUtf16LittleEndian, kNoForm + "a"s},
    {"UTF-16 high surrogate last", kUtf16LeMark + "a\0\x3d\xd8"s, DayFileEncoding::kUtf16LittleEndian, "a"s + kNoForm},
    {"UTF-16 odd last byte", kUtf16LeMark + "a\0b"s, DayFileEncoding::kUtf16LittleEndian, "a"s + kNoForm},

    // Files read as they always were.
    {"Shift-JIS half-width katakana that is valid UTF-8", "\xc3\xb0\xc4\xb0\r\n", DayFileEncoding::kAnsi,
     "\xc3\xb0\xc4\xb0"},
    {"UTF-8 cut in the middle of a character", kUtf8 + "\xe6\x97", DayFileEncoding::kAnsi, kUtf8 + "\xe6\x97"},
    {"UTF-8 with a bad byte after the end mark", kUtf8 + "\r\n---\r\n\xff", DayFileEncoding::kAnsi, kUtf8},
    {"empty", "", DayFileEncoding::kAnsi, ""},
};

using test::Feeding;
using test::kFeedings;

// Feeds the bytes in pieces until the text asks for no more; returns how
// many bytes it took.
std::size_t FeedInPieces(DayFileText& text, std::string_view bytes, const Feeding& feeding) {
  const std::size_t step = test::PieceSize(feeding, bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const bool more = text.Feed(bytes.substr(at, step));
    if (feeding.emptyFeedsBetween) {
      EXPECT_EQ(text.Feed({}), more);
    }
    if (!more) return std::min(bytes.size(), at + step);
  }
  return bytes.size();
}

TEST(DayFileText, ShowsTheSameTextInEveryEncodingHoweverTheFileIsSplit) {
  const TableConversion conversion;
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    for (const Feeding& feeding : kFeedings) {
      SCOPED_TRACE(feeding.name);
      DayFileText text(conversion);
      FeedInPieces(text, c.bytes, feeding);
      text.Finish();
      if (c.encoding) {
        EXPECT_EQ(text.Encoding(), *c.encoding);
      }
      const auto lines = static_cast<std::size_t>(std::count(c.shown.begin(), c.shown.end(), '\r'));
      EXPECT_EQ(text.LineCount(), c.shown.empty() ? 0 : lines + 1);
      EXPECT_EQ(text.TakeText(), c.shown);
    }
  }
}

// Reading stops at the end of the diary text once the rest of the file can
// no longer change what is shown.
TEST(DayFileText, AsksForNoMoreOnceNothingCanChangeTheText) {
  const TableConversion conversion;
  const std::string rest(1000, 'x');
  struct StopCase {
    const char* name;
    std::string bytes;
    bool readsToTheEnd;
  };
  const StopCase cases[] = {
      {"Shift-JIS", kShiftJis + "\r\n---\r\n" + rest, false},
      {"ASCII", "abc\r\n---\r\n" + rest, false},
      {"UTF-8 with a mark", kUtf8Mark + kUtf8 + "\r\n---\r\n" + rest, false},
      {"UTF-16", kUtf16LeMark + Utf16("a\r\n---\r\n", false) + rest, false},
      // A bad byte further on would make this Shift-JIS: it is looked for.
      {"UTF-8 without a mark", kUtf8 + "\r\n---\r\n" + rest, true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    DayFileText text(conversion);
    EXPECT_EQ(FeedInPieces(text, c.bytes, {"7 bytes", 7, false}) == c.bytes.size(), c.readsToTheEnd);
  }
}

// Long UTF-8 text is converted a chunk at a time over its own bytes: chunk
// ends fall inside characters, and text that is not UTF-8 grows.
TEST(DayFileText, ConvertsLongUtf8TextWhole) {
  const TableConversion conversion;
  struct LongCase {
    const char* name;
    std::string line;
    std::string shownLine;
  };
  const LongCase cases[] = {
      {"three-byte characters",
       "\xe6\x97\xa5\xe8\xa8\x98"
       "a",
       "\x93\xfa\x8b\x4c"
       "a"},
      {"four-byte characters", "\xf0\x9f\x98\x80\xe6\x97\xa5", kNoForm + "\x93\xfa"s},
      {"bytes that are not UTF-8 after a mark", "\xff\xfe\xfd", kNoForm + std::string(kNoForm) + kNoForm},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = kUtf8Mark;
    std::string shown;
    for (int i = 0; i < 40000; ++i) {
      file += c.line;
      shown += c.shownLine;
    }
    DayFileText text(conversion);
    text.Reserve(file.size());
    for (std::size_t at = 0; at < file.size(); at += 65536) text.Feed(std::string_view(file).substr(at, 65536));
    text.Finish();
    EXPECT_TRUE(text.TakeText() == shown);  // not EXPECT_EQ: a failure would print megabytes
  }
}

// Where a chunk of the conversion ends, whatever bytes lie around it: the
// text must read as if it were converted in one go. The cut falls after
// 32,768 bytes of text; the runs of continuation bytes are longer than any
// character, so stepping back over them can never find where it began.
TEST(DayFileText, ConvertsUtf8AcrossEveryChunkEndAsIfInOneGo) {
  const TableConversion conversion;
  const std::string tails[] = {
      "\xe3\x81\x81\x80\x80",  // ぁ and two stray bytes
      "\xe3\x81\x81\x80\x80\x80\x80\x80",
      "\xc3\xa9\x80\x80\x80\x80",
      "\xf0\x9f\x98\x80\x80\x80",
      "\x80\x80\x80\x80\x80\xe3\x81\x81",
      "\xe3\x81\xe3\x81\x81",
      "\xf0\x9f\x98\xe3\x81\x81\x80",
  };
  for (const std::string& tail : tails) {
    for (std::size_t letters = 32760; letters <= 32770; ++letters) {
      const std::string content = std::string(letters, 'a') + tail + "b";
      SCOPED_TRACE(testing::PrintToString(tail) + " after " + std::to_string(letters) + " letters");
      std::u16string units(content.size(), u'\0');
      units.resize(DecodeUtf8(content, units.data()));
      std::string whole(2 * units.size(), '\0');
      whole.resize(conversion.Utf16ToCodePage(units, whole.data()));

      DayFileText text(conversion);
      text.Feed(kUtf8Mark + content);
      text.Finish();
      EXPECT_TRUE(text.TakeText() == whole);  // not EXPECT_EQ: a failure would print 32 KB
    }
  }
  // The file that lost its ぁ: 32,764 letters, ぁ, then two stray bytes.
  DayFileText text(conversion);
  text.Feed(kUtf8Mark + std::string(32764, 'a') + "\xe3\x81\x81\x80\x80");
  text.Finish();
  const std::string shown = text.TakeText();
  EXPECT_EQ(shown.substr(32764), "\x82\x9f"s + kNoForm + kNoForm);
}

// When the reading fails part way, the lines read so far are shown in the
// encoding the bytes so far point to; a line not yet ended is left out, for
// what comes next may still make it a comment or the end mark, or it may be
// one already.
TEST(DayFileText, TextReadSoFarWhenTheFileCannotBeReadToTheEnd) {
  const TableConversion conversion;
  struct PartCase {
    const char* name;
    std::string bytes;
    std::string shown;
    std::size_t lines;
  };
  const PartCase cases[] = {
      {"Shift-JIS", kShiftJis + "\r\n", kShiftJis, 2},
      {"UTF-8", kUtf8 + "\r\n", kShiftJis, 2},
      {"UTF-16", kUtf16LeMark + kUtf16Le + "\r\0\n\0"s, kShiftJis, 2},
      {"Shift-JIS, a comment not yet ended", kShiftJis + "\r\n//hidden", kShiftJis, 2},
      {"Shift-JIS, the end mark not yet ended", kShiftJis + "\r\n---", kShiftJis, 2},
      {"Shift-JIS, a line not yet ended", kShiftJis + "\r\n/", kShiftJis, 2},
      {"Shift-JIS, a first line not yet ended", "//hidden", "", 0},
      {"Shift-JIS, after a CR", kShiftJis + "\r", kShiftJis, 2},
      {"UTF-8, a comment not yet ended", kUtf8 + "\r\n//" + kUtf8, kShiftJis, 2},
      {"UTF-16, a comment not yet ended", kUtf16LeMark + kUtf16Le + "\r\0\n\0"s + Utf16("//hidden", false), kShiftJis,
       2},
      {"UTF-16, CR-only lines and the end mark not yet ended", kUtf16BeMark + Utf16("a\rb\r---", true), "a\r\nb", 2},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Feeding& feeding : kFeedings) {
      SCOPED_TRACE(feeding.name);
      DayFileText text(conversion);
      FeedInPieces(text, c.bytes, feeding);
      EXPECT_EQ(text.LineCount(), c.lines);
      EXPECT_EQ(text.TakeText(), c.shown);
    }
  }
}

}  // namespace
}  // namespace trinoke
