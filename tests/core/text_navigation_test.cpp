// Words for double-click and Ctrl+arrows. Each case is one line written in
// UTF-8 with markers that are not part of it: ^ before the character the
// user is at, { } around the word selected, | where the caret goes.
#include "core/text_navigation.h"

#include <gtest/gtest.h>

#include <cctype>

#include <map>
#include <string>
#include <vector>

#include "tests/core/shift_jis_text.h"

namespace trinoke {
namespace {

struct MarkedLine {
  std::string text;                   // Shift-JIS
  std::map<char, std::size_t> marks;  // where each marker stands in it
};

MarkedLine Parse(const std::string& marked) {
  MarkedLine line;
  std::string piece;
  for (const char c : marked) {
    if (c == '^' || c == '{' || c == '}' || c == '|') {
      line.text += test::ShiftJis(piece);
      piece.clear();
      line.marks[c] = line.text.size();
    } else {
      piece += c;
    }
  }
  line.text += test::ShiftJis(piece);
  return line;
}

TEST(TextNavigationTest, DoubleClickSelectsTheRunOfOneKindOfCharacter) {
  const std::vector<std::string> cases = {
      "{図^書館}で本を借りた",    // kanji
      "今日は晴{^れ}。",          // hiragana after kanji
      "図書館{^で}本",            // one hiragana between kanji
      "{コー^ヒー}をした",        // katakana with ー
      "{日^々}の記",              // 々 goes with kanji
      "{〆^切}です",              // and 〆
      "漢字{^ひらがな}カタカナ",  // hiragana between the others
      "あ{ＡＢ^Ｃ１２}あ",        // full-width Latin and digits
      "あ{ｶﾀ^ｶﾅ}｡",               // half-width katakana, not their full stop
      "see {wo^rd   }next",       // an ASCII word with the blanks after it
      "{my_^var2 }= 1",           // digits and '_'
      "{漢^字}  あ",              // other words take no blanks
      "あ{^。}」",                // punctuation: one character
      "abc.{^.}.",                // ASCII punctuation too
      "a{ ^  }b",                 // a run of blanks
      "あ{　^　}い",              // the full-width blank is a blank
      "{^ΑЯ}",                    // Greek and Cyrillic count as full-width letters
      "abc{^}",                   // at the end of the line: nothing
  };
  for (const std::string& marked : cases) {
    SCOPED_TRACE(marked);
    const MarkedLine line = Parse(marked);
    const TextRange expected{line.marks.at('{'), line.marks.at('}')};
    EXPECT_EQ(WordAt(line.text, 0, line.text.size(), line.marks.at('^')), expected);
  }
}

TEST(TextNavigationTest, DoubleClickSelectsAWholeAsciiToken) {
  const std::vector<std::string> cases = {
      "see {https://example.com/path/to/pa^ge.html?x=1&y=2#top }now",  // a link, wherever in it
      "{h^ttps://example.com/ }",                                      // at its scheme
      "go {www.exam^ple.co.jp/a }",                                    // www. without a scheme
      "({https://ex^ample.com/a_(b)})",                                // its own brackets stay, the sentence's do not
      "at {https://example.com/a^b}. Then",                            // a full stop after it ends the sentence
      "mail {taro.yama^da+diary@example.co.jp }or",                    // an e-mail address
      "{ta^ro@example.com},",                                          // the comma after it is the sentence's
      "{3.^14 }is pi",                                                 // a number with a decimal point
      "{1,0^00}円",                                                    // with a thousands separator, then Japanese
      "{1,000,000.^5}",                                                // both
      "I {do^n't }know",                                               // an apostrophe between letters
      "{e.^g}. this",                                                  // a '.' between letters, not the last one
      "{1^0}:30",                                                      // a ':' joins letters only
      "{ab^c}:/x",                                                     // nor before a non-letter
      "end{^.}",                                                       // a full stop at the end is its own word
      "{^3}, 4",                                                       // a comma before a blank joins nothing
      "{^a1_b2}",                                                      // letters, digits and '_'
      "{fo^o}@bar",                                                    // no host name with a dot: no address
      "{ex^ample.com}/a",                                              // no scheme: a word, then the '/'
      "{f^tp }://x",                                                   // a blank before "://" breaks it
      "a{^/}/b",                                                       // '/' alone is punctuation: one a word
  };
  for (const std::string& marked : cases) {
    SCOPED_TRACE(marked);
    const MarkedLine line = Parse(marked);
    const TextRange expected{line.marks.at('{'), line.marks.at('}')};
    EXPECT_EQ(WordAt(line.text, 0, line.text.size(), line.marks.at('^')), expected);
  }
}

// The stops of Ctrl+Right and Ctrl+Left along a line, from its start and
// from its end.
TEST(TextNavigationTest, CtrlArrowsStopAtATokensEndAndAtTheSlashesOfALink) {
  struct StopCase {
    const char* name;
    std::string line;  // with | at each stop, Shift-JIS-free ASCII
  };
  const std::vector<StopCase> cases = {
      {"a link", "see |https://|example.com/|path/|to/|page.html?x=1&y=2 |next"},
      {"a link ending in a slash", "|https://|example.com/ |x"},
      {"a link in brackets", "|(|https://|a.jp/|b|)"},
      {"an e-mail address", "|mail |taro.yamada@example.co.jp|, |thanks"},
      {"numbers", "|3.14 |and |1,000|円"},
      {"an apostrophe", "|I |don't |know|."},
      {"a path without a scheme", "|usr|/|share|/|unicode"},
  };
  for (const StopCase& row : cases) {
    SCOPED_TRACE(row.name);
    const MarkedLine line = Parse(row.line);
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < row.line.size(); ++i)
      if (row.line[i] == '|') stops.push_back(Parse(row.line.substr(0, i)).text.size());
    stops.push_back(line.text.size());
    std::vector<std::size_t> forward{0};
    while (forward.back() < line.text.size())
      forward.push_back(NextWordStart(line.text, 0, line.text.size(), forward.back()));
    if (stops.front() != 0) stops.insert(stops.begin(), 0);
    EXPECT_EQ(forward, stops);
    std::vector<std::size_t> backward{line.text.size()};
    while (backward.back() > 0) backward.push_back(PreviousWordStart(line.text, 0, line.text.size(), backward.back()));
    std::vector<std::size_t> expectedBackward(stops.rbegin(), stops.rend());
    EXPECT_EQ(backward, expectedBackward);
  }
}

// A long token is read eight bytes at a time: every ASCII byte, at every
// place of those eight, between letters or digits, ends it or joins it as
// its class says.
TEST(TextNavigationTest, EveryAsciiByteEndsOrJoinsALongTokenWhereverItStands) {
  for (const char left : {'a', '5'}) {
    for (const char right : {'z', '7'}) {
      const bool letters = left == 'a' && right == 'z';
      const bool digits = left == '5' && right == '7';
      for (int byte = 1; byte < 0x80; ++byte) {
        const bool joins = std::isalnum(byte) != 0 || byte == '_' ||
                           ((byte == '.' || byte == '\'') && (letters || digits)) || (byte == ':' && letters) ||
                           ((byte == ',' || byte == ';') && digits);
        for (std::size_t before = 1; before <= 17; ++before) {
          const std::string line = std::string(before, left) + static_cast<char>(byte) + std::string(20, right);
          const std::size_t end = byte <= ' ' || byte == 0x7f ? before + 1 : before;  // blanks go with it
          SCOPED_TRACE(testing::Message() << "byte " << byte << " in " << line);
          EXPECT_EQ(NextWordStart(line, 0, line.size(), 0, TextEncoding::kUtf8), joins ? line.size() : end);
        }
      }
    }
  }
}

TEST(TextNavigationTest, CtrlRightSkipsTheWordThenTheBlanks) {
  const std::vector<std::string> cases = {
      "^abc  |def",   "ab^c |def",  "^  |abc", "^今日|は", "今^日|は", "^。|」",
      "^コーヒー|を", "^ＡＢ　|あ", "abc^|",   "^ｶﾅ|｡",    "^a.b|",    "^a|.1",
  };
  for (const std::string& marked : cases) {
    SCOPED_TRACE(marked);
    const MarkedLine line = Parse(marked);
    EXPECT_EQ(NextWordStart(line.text, 0, line.text.size(), line.marks.at('^')), line.marks.at('|'));
  }
}

TEST(TextNavigationTest, CtrlLeftSkipsTheBlanksThenTheWord) {
  const std::vector<std::string> cases = {
      "abc  |def^", "|abc  ^def", "|ab^c", "今日|は^", "あ。|」^", "|  ^ab", "あ|ｶﾅ^", "|^",
  };
  for (const std::string& marked : cases) {
    SCOPED_TRACE(marked);
    const MarkedLine line = Parse(marked);
    EXPECT_EQ(PreviousWordStart(line.text, 0, line.text.size(), line.marks.at('^')), line.marks.at('|'));
  }
}

TEST(TextNavigationTest, ReadsNothingBeforeTheBoundaryNorPastTheLineEnd) {
  // 表 and ソ end in a backslash byte, 亜 in a byte that is also a lead
  // byte: only walking from a character's start reads them right.
  const std::string line = test::ShiftJis("表亜亜ソ abc def");
  const std::size_t afterSo = 8;
  EXPECT_EQ(WordAt(line, 2, line.size(), 4), (TextRange{2, 6}));  // from 亜, not from the lead byte of 表
  EXPECT_EQ(WordAt(line, 0, line.size(), 5), (TextRange{0, 6}));  // inside 亜: that character's word
  EXPECT_EQ(PreviousWordStart(line, 4, line.size(), afterSo), 6u);
  EXPECT_EQ(PreviousWordStart(line, 4, line.size(), 6), 4u);
  EXPECT_EQ(NextWordStart(line, 0, line.size(), 1), 6u);
  // A line end before the text's end: the word stops there.
  EXPECT_EQ(WordAt(line, 0, 11, 9), (TextRange{9, 11}));
  EXPECT_EQ(NextWordStart(line, 0, 11, 9), 11u);
}

TEST(TextNavigationTest, AWordIsAtMostTheLongestWordEitherWay) {
  const std::string line = std::string(10000, 'a') + " b";
  EXPECT_EQ(WordAt(line, 0, line.size(), 5000), (TextRange{5000 - kLongestWord, 5001 + kLongestWord}));
  EXPECT_EQ(WordAt(line, 3000, line.size(), 5000), (TextRange{3000, 5001 + kLongestWord}));
  EXPECT_EQ(WordAt(line, 9000, line.size(), 9500), (TextRange{9000, 10001}));  // with its blank
  EXPECT_EQ(NextWordStart(line, 0, line.size(), 0), kLongestWord);
  EXPECT_EQ(PreviousWordStart(line, 9000, line.size(), 10000), 9000u);
}

}  // namespace
}  // namespace trinoke
