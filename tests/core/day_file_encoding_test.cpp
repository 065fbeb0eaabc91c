/*
 * Checks which encoding a day file is taken for, judged from its bytes alone. One table of bytes
 * and expected encodings goes through DayFileEncodingOf in one call and through a
 * DayFileEncodingRule fed in pieces, and both must agree. The rule keeps state: pieces go in by
 * Feed in file order, Decided may be asked after each, and Finish tells it that no more will come.
 * A second test stops before Finish and looks at what the rule reports about the bytes so far.
 */
#include "core/day_file_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "tests/core/feedings.h"

namespace trinoke {

// Failure messages name the encoding.
void PrintTo(DayFileEncoding encoding, std::ostream* out) {
  // Indexed by the enumerator's number, so the names must stay in the order of the enum, and a new
  // encoding needs a name here.
  static const char* const kNames[] = {"ANSI", "UTF-8", "UTF-16LE", "UTF-16BE"};
  *out << kNames[static_cast<int>(encoding)];
}

namespace {

using namespace std::string_literals;

// 日記 in UTF-8, three bytes a character.
const std::string kNikkiUtf8 = "\xe6\x97\xa5\xe8\xa8\x98";
// A line of 64 UTF-8 bytes, to put a byte far into a file.
std::string Utf8Lines(std::size_t lines) {
  // Each line adds the 6 bytes of the two kanji and 43 of ASCII, so 2000 lines make 98000 bytes,
  // all valid UTF-8 with three-byte characters in every line.
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) text += kNikkiUtf8 + " written on the day, a line of text here!\r\n";
  return text;
}

// The bytes are a std::string because some cases hold NULs. Such literals need the s suffix:
// converted from a plain char pointer, the text would end at the first NUL.
struct EncodingCase {
  const char* name;
  std::string bytes;
  DayFileEncoding encoding;
};

// Built at start-up from kNikkiUtf8 and Utf8Lines, so it has to stay below kNikkiUtf8: globals of
// one source file are initialized in the order they are defined. Without a mark a file is UTF-8
// only if all of it is valid and at least one character takes three bytes or more; valid text with
// nothing longer than two bytes stays ANSI, as C3 B0 C4 B0 shows.
const EncodingCase kCases[] = {
    // Marks decide whatever follows.
    {"UTF-8 mark", "\xef\xbb\xbf" + kNikkiUtf8, DayFileEncoding::kUtf8},
    {"UTF-8 mark before bytes that are not UTF-8", "\xef\xbb\xbf\x93\xfa", DayFileEncoding::kUtf8},
    {"UTF-16LE mark", "\xff\xfe\xe5\x65"s, DayFileEncoding::kUtf16LittleEndian},
    {"UTF-16BE mark", "\xfe\xff\x65\xe5"s, DayFileEncoding::kUtf16BigEndian},
    {"UTF-8 mark alone", "\xef\xbb\xbf", DayFileEncoding::kUtf8},
    {"UTF-16LE mark alone", "\xff\xfe", DayFileEncoding::kUtf16LittleEndian},
    {"UTF-16BE mark alone", "\xfe\xff", DayFileEncoding::kUtf16BigEndian},
    {"UTF-8 mark then ---", "\xef\xbb\xbf---\r\n", DayFileEncoding::kUtf8},
    {"UTF-16LE mark then ---", "\xff\xfe-\0-\0-\0"s, DayFileEncoding::kUtf16LittleEndian},
    {"first two bytes of the UTF-8 mark only", "\xef\xbb", DayFileEncoding::kAnsi},
    {"UTF-8 mark not at the start", "a\xef\xbb\xbf" + kNikkiUtf8, DayFileEncoding::kUtf8},
    {"UTF-16 mark not at the start", "a\xff\xfe", DayFileEncoding::kAnsi},

    // Without a mark: strict UTF-8 with a long sequence, from start to end.
    {"UTF-8 Japanese", kNikkiUtf8 + "\r\n", DayFileEncoding::kUtf8},
    {"UTF-8 of four-byte characters", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf", DayFileEncoding::kUtf8},
    {"UTF-8 smallest and largest three-byte forms", "\xe0\xa0\x80\xef\xbf\xbf", DayFileEncoding::kUtf8},
    {"UTF-8 just below and above the surrogates", "\xed\x9f\xbf\xee\x80\x80", DayFileEncoding::kUtf8},
    {"UTF-8 in many lines", Utf8Lines(2000), DayFileEncoding::kUtf8},
    {"empty", "", DayFileEncoding::kAnsi},
    {"ASCII only", "plain text\r\n---\r\n", DayFileEncoding::kAnsi},
    {"UTF-8 of two-byte characters only", "caf\xc3\xa9 na\xc3\xafve", DayFileEncoding::kAnsi},
    // ﾃｰﾄｰ in Shift-JIS is C3 B0 C4 B0: valid UTF-8 of two bytes a character.
    {"Shift-JIS half-width katakana that is valid UTF-8", "\xc3\xb0\xc4\xb0\r\n", DayFileEncoding::kAnsi},
    {"Shift-JIS Japanese", "\x93\xfa\x8b\x4c\r\n", DayFileEncoding::kAnsi},
    {"Shift-JIS half-width katakana", "\xb1\xb2\xb3", DayFileEncoding::kAnsi},

    // One fault anywhere makes the whole file ANSI.
    {"UTF-8 cut in the middle of a character", kNikkiUtf8 + "\xe6\x97", DayFileEncoding::kAnsi},
    {"UTF-8 cut after a lead byte", kNikkiUtf8 + "\xf0", DayFileEncoding::kAnsi},
    {"UTF-8 with a bad byte late in the file", Utf8Lines(2000) + "\x80\r\n", DayFileEncoding::kAnsi},
    {"UTF-8 with a bad byte after the end mark", kNikkiUtf8 + "\r\n---\r\n\xff", DayFileEncoding::kAnsi},
    {"UTF-8 with a Shift-JIS line", kNikkiUtf8 + "\r\n\x93\xfa", DayFileEncoding::kAnsi},
    {"overlong two-byte form", kNikkiUtf8 + "\xc0\xaf", DayFileEncoding::kAnsi},
    {"overlong C1 lead", kNikkiUtf8 + "\xc1\xbf", DayFileEncoding::kAnsi},
    {"overlong three-byte form", kNikkiUtf8 + "\xe0\x9f\xbf", DayFileEncoding::kAnsi},
    {"overlong four-byte form", kNikkiUtf8 + "\xf0\x8f\xbf\xbf", DayFileEncoding::kAnsi},
    {"surrogate D800", kNikkiUtf8 + "\xed\xa0\x80", DayFileEncoding::kAnsi},
    {"surrogate DFFF", kNikkiUtf8 + "\xed\xbf\xbf", DayFileEncoding::kAnsi},
    {"above U+10FFFF", kNikkiUtf8 + "\xf4\x90\x80\x80", DayFileEncoding::kAnsi},
    {"lead byte F5", kNikkiUtf8 + "\xf5\x80\x80\x80", DayFileEncoding::kAnsi},
    {"byte FF", kNikkiUtf8 + "\xff", DayFileEncoding::kAnsi},
    {"continuation byte without a lead", kNikkiUtf8 + "\xa5", DayFileEncoding::kAnsi},
    {"lead byte followed by ASCII",
     "\xe6\x97"
     "a" +
         kNikkiUtf8,
     DayFileEncoding::kAnsi},
    {"fifth byte of a sequence", "\xf0\x9f\x98\x80\x80", DayFileEncoding::kAnsi},
};

using test::Feeding;
using test::kFeedings;

// An empty case feeds nothing at all, so there Finish must answer ANSI from a rule that has seen
// no bytes.
TEST(DayFileEncodingRule, DecidesFromTheBytesHoweverTheFileIsSplit) {
  for (const EncodingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DayFileEncodingOf(c.bytes), c.encoding);
    for (const Feeding& feeding : kFeedings) {
      SCOPED_TRACE(feeding.name);
      // A new rule for each feeding, as what it learned from the last one would carry over.
      DayFileEncodingRule rule;
      const std::string_view bytes = c.bytes;
      // The loop below moves on by this step, so it must be at least 1 for a case that has bytes.
      // The last piece may be shorter, as substr stops at the end.
      const std::size_t step = test::PieceSize(feeding, bytes.size());
      std::optional<DayFileEncoding> decidedEarly;
      for (std::size_t at = 0; at < bytes.size(); at += step) {
        rule.Feed(bytes.substr(at, step));
        // An empty piece must change nothing, even between the bytes of one character or of a
        // mark.
        if (feeding.emptyFeedsBetween) rule.Feed({});
        // A decision made early never changes.
        if (decidedEarly) {
          // Compares with the first decision seen, not with the expected encoding, so a rule that
          // changes its mind is told apart from one that was wrong from the start.
          EXPECT_EQ(rule.Decided(), decidedEarly);
        } else {
          // Stays empty while the rule is undecided, so this is asked again after each piece until
          // an answer comes.
          decidedEarly = rule.Decided();
        }
      }
      EXPECT_EQ(rule.Finish(), c.encoding);
      // Many cases are settled only by Finish, and having no early decision is no failure. One
      // that was made must match the final answer.
      if (decidedEarly) {
        EXPECT_EQ(*decidedEarly, c.encoding);
      }
    }
  }
}

// The reader may stop early only when the rest of the file cannot change the
// encoding, or cannot change what text of ASCII alone shows.
TEST(DayFileEncodingRule, TellsWhatTheBytesSoFarDecide) {
  // An empty decided means later bytes may still change the encoding; soFar has an answer even
  // then.
  struct SoFarCase {
    const char* name;
    std::string bytes;
    std::optional<DayFileEncoding> decided;
    bool asciiSoFar;
    DayFileEncoding soFar;  // should the rest of the file be unreadable
  };
  // "ab" is ASCII yet does not count as such, since the rule holds back until it has the three
  // bytes of the longest mark. Valid UTF-8 without a mark stays undecided however clear it looks,
  // because one bad byte later makes the file ANSI.
  const SoFarCase cases[] = {
      {"fewer bytes than a mark", "ab", std::nullopt, false, DayFileEncoding::kAnsi},
      {"UTF-16LE mark",
       "\xff\xfe"
       "a",
       DayFileEncoding::kUtf16LittleEndian, false, DayFileEncoding::kUtf16LittleEndian},
      {"UTF-8 mark", "\xef\xbb\xbf", DayFileEncoding::kUtf8, false, DayFileEncoding::kUtf8},
      {"ASCII", "abc\r\n", std::nullopt, true, DayFileEncoding::kAnsi},
      {"UTF-8 so far", "a" + kNikkiUtf8, std::nullopt, false, DayFileEncoding::kUtf8},
      {"UTF-8 cut off by the failed read", kNikkiUtf8 + "\xe6", std::nullopt, false, DayFileEncoding::kUtf8},
      {"two-byte UTF-8 so far", "\xc3\xb0", std::nullopt, false, DayFileEncoding::kAnsi},
      {"Shift-JIS", "\x93\xfa\x8b\x4c", DayFileEncoding::kAnsi, false, DayFileEncoding::kAnsi},
  };
  for (const SoFarCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Finish is left out on purpose: it would take the end of these bytes for the end of the file.
    // A character cut off there makes a finished file ANSI, while SoFar forgives it and still says
    // UTF-8.
    DayFileEncodingRule rule;
    rule.Feed(c.bytes);
    EXPECT_EQ(rule.Decided(), c.decided);
    EXPECT_EQ(rule.AsciiSoFar(), c.asciiSoFar);
    EXPECT_EQ(rule.SoFar(), c.soFar);
  }
}

}  // namespace
}  // namespace trinoke
