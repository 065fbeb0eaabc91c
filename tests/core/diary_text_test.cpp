/*
 * Feeds file bytes to a DiaryTextBuilder and compares the text, the line count and the end flag it
 * reports with what a table row expects. Each row runs once per way of cutting the file, with a
 * new builder each time: pieces go to Feed in order, then Finish closes a last line that has no
 * line end. The one-call DiaryTextOf must give the same text. Further tests check when Feed asks
 * for no more bytes, and that very long and very many lines come through whole.
 */
#include "core/diary_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trinoke {
namespace {

using namespace std::string_literals;

struct DiaryCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  std::string name;
  std::string bytes;
  // The lines shown, without their ends. Comment lines, the end mark and what follows it have no
  // entry.
  std::vector<std::string> lines;
  bool ends = false;  // "---" or Ctrl+Z ended the text
};

// Test listings name a case rather than dump its bytes.
void PrintTo(const DiaryCase& diary, std::ostream* out) { *out << diary.name; }

// Rows with a NUL byte use the s suffix, because a string built from a plain literal stops at the
// first NUL: "\0---\r\nb" would become an empty file. Some literals are split after \x1a because a
// hex escape takes in the hex digits that follow, so "\x1ac" would not be Ctrl+Z and then "c".
std::vector<DiaryCase> DiaryCases() {
  return {
      // Line ends.
      {"Empty", "", {}},
      {"OneLineWithoutLineEnd", "a", {"a"}},
      {"CrLfAtEndAddsNoLine", "a\r\n", {"a"}},
      {"CrAtEndAddsNoLine", "a\r", {"a"}},
      {"EmptyLastLine", "a\r\n\r\n", {"a", ""}},
      {"OnlyCr", "\r", {""}},
      {"OnlyCrLf", "\r\n", {""}},
      {"EmptyLinesFirst", "\r\n\r\nz", {"", "", "z"}},
      {"CrLfLines", "ab\r\ncd\r\nef", {"ab", "cd", "ef"}},
      {"CrOnlyLines", "ab\rcd\ref\r", {"ab", "cd", "ef"}},
      {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
      {"LfCrIsLfInLineThenLineEnd", "a\n\rb", {"a\n", "b"}},
      {"SecondLfStaysInNextLine", "a\r\n\nb", {"a", "\nb"}},
      {"LoneLfStaysInLine", "a\nb\r\nc", {"a\nb", "c"}},
      {"OnlyLf", "\n", {"\n"}},
      {"LfOnlyFileIsOneLine", "a\n---\nb", {"a\n---\nb"}},
      {"LfOnlyFileWithComment", "//a\nb", {}},

      // Ctrl+Z.
      {"CtrlZAfterText", "a\x1a", {"a"}, true},
      {"CtrlZAloneIsNoLine", "\x1a", {}, true},
      {"CtrlZAtLineStart", "a\r\n\x1a", {"a"}, true},
      {"CtrlZAfterCr", "a\r\x1a\nb", {"a"}, true},
      {"CtrlZAfterEmptyLine", "\r\n\x1a", {""}, true},
      {"CtrlZMidFile",
       "a\r\nb\x1a"
       "c\r\nd",
       {"a", "b"},
       true},
      {"CtrlZBeforeLineEnd", "a\x1a\r\nb", {"a"}, true},
      {"CtrlZEndsDashLine", "---\x1a", {}, true},
      {"CtrlZEndsCommentLine", "a\r\n//x\x1a\r\ny", {"a"}, true},
      {"CtrlZTwice",
       "a\x1a"
       "b\x1a"
       "c",
       {"a"},
       true},

      // End of the diary text.
      {"DashLineEnds", "a\r\n---\r\nb", {"a"}, true},
      {"DashLineFirst", "---\r\na", {}, true},
      {"DashLineWithText", "a\r\n---x y\r\nb", {"a"}, true},
      {"FourDashes", "a\r\n----\r\nb", {"a"}, true},
      {"DashLineLast", "a\r\n---", {"a"}, true},
      {"DashLineAfterEmptyLine", "a\r\n\r\n---", {"a", ""}, true},
      {"DashLineAfterCrOnly", "a\r---\rb", {"a"}, true},
      {"TwoDashesShown", "--\r\nb", {"--", "b"}},
      {"OneDashShown", "-\r\n-", {"-", "-"}},
      {"BlankBeforeDashes", " ---\r\nb", {" ---", "b"}},
      {"DashesLater", "x---\r\nb", {"x---", "b"}},
      {"DashesAfterLf", "\n---\r\nb", {"\n---", "b"}},

      // Comments.
      {"CommentSkipped", "//c\r\na", {"a"}},
      {"CommentOnly", "//", {}},
      {"CommentLast", "a\r\n//", {"a"}},
      {"CommentBetween", "a\r\n// x\r\nb", {"a", "b"}},
      {"ThreeSlashes", "///\r\na", {"a"}},
      {"CommentWithDashes", "//---\r\na", {"a"}},
      {"OneSlashShown", "/x\r\n/", {"/x", "/"}},
      {"BlankBeforeSlashes", " //x", {" //x"}},
      {"TabBeforeSlashes", "\t//x", {"\t//x"}},
      {"SlashDashNotEnd", "-/-\r\n/-/", {"-/-", "/-/"}},

      // NUL bytes are shown as blanks, and never as markers.
      {"NulBecomesBlank", "a\0b\r\n\0"s, {"a b", " "}},
      {"NulBeforeDashes", "\0---\r\nb"s, {" ---", "b"}},
      {"NulBeforeSlashes", "\0//\r\nb"s, {" //", "b"}},
      {"NulsOnly", "\0\0\r\n\0"s, {"  ", " "}},

      // Shift-JIS text passes through unchanged.
      {"ShiftJisText", "\x93\xfa\x8b\x4c\r\n\x95\x5c", {"\x93\xfa\x8b\x4c", "\x95\x5c"}},
      {"TrailByteBackslash", "\x95\x5c\x83\x5c\r\n\x83\x5c", {"\x95\x5c\x83\x5c", "\x83\x5c"}},
      {"HalfWidthKatakana", "\xc3\xde\xb0\xc0\r\n", {"\xc3\xde\xb0\xc0"}},
      {"ShiftJisBeforeEnd", "\x93\xfa\r\n---\r\n\x93\xfa", {"\x93\xfa"}, true},
  };
}

// Puts CR LF between lines and none after the last, which is the form Text has whatever line ends
// the file used: "ab\rcd\ref\r" is expected as "ab\r\ncd\r\nef".
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

struct DiaryFeeding {
  const char* name;
  std::size_t chunkSize;  // 0: the whole file at once
  bool emptyFeedsBetween;
};

// Pieces of one byte part each CR from its LF and each dash from the next, so the builder has to
// carry its state from one Feed to the next.
const DiaryFeeding kDiaryFeedings[] = {
    {"whole", 0, false},   {"1 byte", 1, false},  {"2 bytes", 2, false},
    {"3 bytes", 3, false}, {"7 bytes", 7, false}, {"1 byte, empty feeds between", 1, true},
};

class DiaryTextTest : public testing::TestWithParam<DiaryCase> {};

TEST_P(DiaryTextTest, ShowsTheDiaryLinesHoweverTheFileIsSplit) {
  const DiaryCase& diary = GetParam();
  const std::string expected = JoinLines(diary.lines);
  for (const DiaryFeeding& feeding : kDiaryFeedings) {
    SCOPED_TRACE(feeding.name);
    DiaryTextBuilder builder;
    const std::string_view bytes = diary.bytes;
    // An empty file gets a step of 1, and the loop below doesn't run for it, so Finish is then the
    // builder's first call.
    const std::size_t step = feeding.chunkSize == 0 ? std::max<std::size_t>(bytes.size(), 1) : feeding.chunkSize;
    bool endSeen = false;
    std::string textAtEnd;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      const bool more = builder.Feed(bytes.substr(at, step));
      // The loop goes on after the end on purpose. With "a\x1a\r\nb" in pieces of one byte, the
      // second piece ends the text and the three after it must be refused and change nothing.
      if (endSeen) {
        // Bytes given after the end are not read.
        EXPECT_FALSE(more);
        EXPECT_EQ(builder.Text(), textAtEnd);
      }
      EXPECT_EQ(more, !builder.Ended());
      if (!more && !endSeen) {
        endSeen = true;
        textAtEnd = builder.Text();
      }
      if (feeding.emptyFeedsBetween) {
        // An empty piece is not the end of the file: it must repeat the last answer and leave a CR
        // still able to join the LF that comes next.
        EXPECT_EQ(builder.Feed({}), more);
      }
    }
    builder.Finish();
    // Checked again after Finish, since a last line without a line end, as in "a\r\n---", still
    // counts as the end mark.
    EXPECT_EQ(builder.Ended(), diary.ends);
    EXPECT_EQ(builder.Text(), expected);
    // The text alone can't tell no line from one empty line: "" and "\r" both give an empty text,
    // but their counts are 0 and 1.
    EXPECT_EQ(builder.LineCount(), diary.lines.size());
  }
  EXPECT_EQ(DiaryTextOf(diary.bytes), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, DiaryTextTest, testing::ValuesIn(DiaryCases()),
                         [](const testing::TestParamInfo<DiaryCase>& row) { return row.param.name; });

// The reader stops reading the file as soon as Feed says so.
TEST(DiaryTextFeedTest, AsksForNoMoreOnceTheTextHasEnded) {
  struct Row {
    std::string bytes;
    bool more;
  };
  // Each row is given in one Feed without Finish. A dash line ends the text as soon as its CR is
  // there, without waiting for an LF, and Ctrl+Z ends it at once; two dashes, or dashes inside a
  // comment, do not.
  const std::vector<Row> rows = {
      {"a\r\n", true},  {"a\r", true},          {"--\r\n", true}, {"//---\r\n", true}, {"a\r\n---\r\n", false},
      {"---\r", false}, {"a\r\n---x\r", false}, {"a\x1a", false}, {"\x1a", false},     {"a\r\n\x1a", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.bytes));
    DiaryTextBuilder builder;
    EXPECT_EQ(builder.Feed(row.bytes), row.more);
    EXPECT_EQ(builder.Ended(), !row.more);
  }
}

// Lines that a single Feed cannot complete are kept whole, however many
// calls they take and however long they are.
TEST(DiaryTextLargeTest, LongSingleLineInChunks) {
  // 64 MB, fed as 1,024 pieces of 65,536 bytes.
  constexpr std::size_t kSize = 64u << 20;
  std::string line(kSize, 'x');
  line[0] = '-';  // not a marker: only two of its first three bytes are dashes
  line[1] = '-';
  line[kSize / 2] = '\0';
  // A lone LF is part of the line, so no piece completes it and Finish has to.
  line[kSize - 1] = '\n';
  DiaryTextBuilder builder;
  constexpr std::size_t kChunk = 65536;
  for (std::size_t at = 0; at < kSize; at += kChunk) {
    ASSERT_TRUE(builder.Feed(std::string_view(line).substr(at, kChunk)));
  }
  builder.Finish();
  // The builder shows a NUL as a blank, so the expected line is changed to match, after the bytes
  // have been fed.
  line[kSize / 2] = ' ';
  EXPECT_EQ(builder.LineCount(), 1u);
  EXPECT_TRUE(builder.Text() == line);  // not EXPECT_EQ: a failure would print 64 MB
}

TEST(DiaryTextLargeTest, ManyShortLinesAtOnce) {
  // 1,048,576 lines in one Feed, every second one a comment, which leaves 524,288 to show.
  constexpr std::size_t kLines = 1u << 20;
  std::string file;
  std::string expected;
  for (std::size_t i = 0; i < kLines; ++i) {
    file += i % 2 == 0 ? "ab\r\n" : "//\r\n";
    if (i % 2 == 0) {
      if (!expected.empty()) expected += "\r\n";
      expected += "ab";
    }
  }
  // Ctrl+Z right after a line end adds no line but ends the text, so Feed returns false and the
  // result is complete without Finish.
  file += "\x1a";
  DiaryTextBuilder builder;
  EXPECT_FALSE(builder.Feed(file));
  EXPECT_EQ(builder.LineCount(), kLines / 2);
  EXPECT_TRUE(builder.Text() == expected);
}

}  // namespace
}  // namespace trinoke
