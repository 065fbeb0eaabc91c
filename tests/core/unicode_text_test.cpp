// The rules over code points for text beyond code page 932, case by case:
// clusters, row breaks, words and widths of everyday diary text. Each
// case is a text with '|' where the rule puts a boundary.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/east_asian_width.h"
#include "core/grapheme_clusters.h"
#include "core/unicode_line_breaks.h"
#include "core/unicode_words.h"

namespace trinoke {
namespace {

struct Marked {
  std::u32string text;
  std::vector<bool> boundaries;  // text.size() + 1, the ends included
};

// Reads '|' as a mark on the place before the next character: boundaries.back() is that place, and
// each character read adds a new one. "a|b" goes {true}, {true, false}, {true, true}, {true, true,
// false}, and the end is then set true whether marked or not.
Marked Parse(std::u32string_view marked) {
  Marked out;
  out.boundaries.push_back(true);
  for (const char32_t c : marked) {
    if (c == U'|') {
      out.boundaries.back() = true;
    } else {
      out.text.push_back(c);
      out.boundaries.push_back(false);
    }
  }
  out.boundaries.back() = true;
  return out;
}

// Gives the code points in hex, so that marks that do not show on their own can be told apart: か
// with U+3099 gives "304B 3099".
std::string Name(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    char hex[12];
    // The buffer has room for a blank, eight hex digits and the NUL.
    std::snprintf(hex, sizeof hex, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += hex;
  }
  return out;
}

struct Case {
  const char* name;
  std::u32string marked;
};

TEST(UnicodeTextTest, AClusterIsWhatAUserTakesForOneCharacter) {
  const std::vector<Case> cases = {
      {"kana and a combining sound mark", U"か\u3099|た"},
      {"a letter and its accents", U"e\u0301\u0302|x"},
      {"a heart with its emoji variation selector", U"❤\uFE0F|♡"},
      {"a thumb with its skin tone", U"👍🏻|👍"},
      {"a family joined by ZWJ", U"👨\u200D👩\u200D👧|😊"},
      {"two flags of two regional indicators each", U"🇯🇵|🇺🇸|🇯"},
      {"characters beyond the BMP", U"𠮷|𩸽|😊|🍣"},
      {"a Hangul syllable of jamo", U"\u1100\u1161\u11A8|가"},
      {"CR LF", U"a|\r\n|b"},
      {"a ZWJ after no emoji joins nothing after it", U"a\u200D|😊"},
      {"a no-break space is a character of its own", U"a|\u00A0|b"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Marked marked = Parse(row.marked);
    std::vector<bool> got(marked.text.size() + 1, false);
    got[0] = true;
    // Each call starts where the last cluster ended, so the walk ends only if the result lies past
    // `at`. か, U+3099, た goes 0, 2, 3, and place 1 inside the cluster stays false.
    for (std::size_t at = 0; at < marked.text.size();) {
      at = GraphemeClusterEnd(marked.text, at);
      got[at] = true;
    }
    EXPECT_EQ(got, marked.boundaries) << Name(marked.text);
  }
}

// '|' where a row may end, '!' where it must.
TEST(UnicodeTextTest, RowsBreakByUax14WithTheJapaneseRulesOnTop) {
  const std::vector<Case> cases = {
      {"Japanese between any two", U"あ|い|う|漢|字"},
      {"not before 。 nor a small kana", U"あ|いっ|う。|え"},
      {"not after 「 nor before 」", U"あ|「い|う」|え"},
      {"the two-em dash stays in one piece", U"あ|――|で|す"},
      {"and the em dash", U"あ|——|で|す"},
      {"a lone … may start a row, two stay together", U"あ|…|い|……"},
      {"a unit never starts a row, nor 〜", U"10|時〜|12|時、|気|温|は|−5℃、|30％|で|す"},
      {"a sign never ends one", U"は|¥100|と|€5|と|$3"},
      {"quotation marks open and close", U"あ|“い”|う"},
      {"emoji break like kanji, a modifier stays", U"晴|れ|☀|か|な|♡|😊|👍🏻|🍣"},
      {"a flag stays whole", U"🇯🇵|🇺🇸"},
      {"beyond the BMP", U"𠮷|野|家"},
      {"a combining mark stays with its base", U"か\u3099|た"},
      {"Latin after its blanks", U"hello |world"},
      {"after a hyphen", U"well-|known"},
      {"a query after & and =", U"x=|1&|y=|2"},
      {"a no-break space joins", U"10\u00A0km |more"},
      {"a line break is a must", U"a\n!b"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::u32string text;
    // Unlike in Parse, the start is no boundary: no row can end before the first character.
    std::vector<LineBreakOpportunity> expected{LineBreakOpportunity::kNone};
    for (const char32_t c : row.marked) {
      if (c == U'|' || c == U'!') {
        expected.back() = c == U'|' ? LineBreakOpportunity::kAllowed : LineBreakOpportunity::kMandatory;
      } else {
        text.push_back(c);
        expected.push_back(LineBreakOpportunity::kNone);
      }
    }
    // The end of the text is a mandatory break, though no case marks it. "a\n!b" thus expects
    // none, none, mandatory, mandatory.
    expected.back() = LineBreakOpportunity::kMandatory;
    std::vector<LineBreakOpportunity> got;
    LineBreakOpportunities(text, got);
    // The whole lists are compared, so a place without a mark is checked as one where no row may
    // end.
    EXPECT_EQ(got, expected) << Name(text);
  }
}

TEST(UnicodeTextTest, WordsByUax29WithRunsOfJapaneseScript) {
  // Japanese words end where the script changes and not by a dictionary, so 飲んだ is cut after its
  // kanji.
  const std::vector<Case> cases = {
      {"kanji, hiragana and katakana runs", U"図書館|で|コーヒー|を|飲|んだ"},
      {"々 goes with the kanji", U"日々|の"},
      {"a kana with its combining sound mark", U"か\u3099き|漢"},
      {"an apostrophe between letters", U"don't| |know"},
      {"a number with its point and commas", U"3.14| |1,000|円"},
      {"full stops between letters, not at the end", U"e.g|.| |this"},
      {"a ZWJ sequence is one", U"👨\u200D👩\u200D👧|😊"},
      {"flags in pairs", U"🇯🇵|🇺🇸"},
      {"blanks in a run", U"a|   |b"},
      {"full-width letters as letters", U"ＡＢＣ１２|あ"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Marked marked = Parse(row.marked);
    std::vector<bool> got;
    WordBoundaries(marked.text, got);
    EXPECT_EQ(got, marked.boundaries) << Name(marked.text);
  }
}

TEST(UnicodeTextTest, WideCharactersTakeTwoColumns) {
  struct Width {
    char32_t c;
    bool wide;
    bool wideInAJapaneseFont;
  };
  // The two answers differ for é, ○, ※ and €, characters of ambiguous width in Unicode: narrow by
  // default, wide in a Japanese font.
  const std::vector<Width> cases = {
      {U'あ', true, true}, {U'漢', true, true},       {U'Ａ', true, true},     {U'𠮷', true, true}, {U'😊', true, true},
      {U'🍣', true, true},  {U'ｱ', false, false},      {U'a', false, false},    {U'é', false, true}, {U'○', false, true},
      {U'※', false, true}, {U'\u00A0', false, false}, {U'\u3099', true, true}, {U'€', false, true},
  };
  for (const Width& row : cases) {
    SCOPED_TRACE(Name(std::u32string(1, row.c)));
    EXPECT_EQ(IsWide(row.c, false), row.wide);
    EXPECT_EQ(IsWide(row.c, true), row.wideInAJapaneseFont);
  }
}

// The code points of everyday Japanese text whose properties are kept at
// hand must answer as the tables do: every code point is asked both ways.
TEST(UnicodeTextTest, PropertiesAtHandAreThoseOfTheTables) {
  // The bound is one past the last code point, U+10FFFF; surrogates are asked as well.
  for (char32_t c = 0; c < 0x110000; ++c) {
    const RuleProperties quick = RulePropertiesOf(c);
    // A reference and not a copy, as its address is compared below: the quick answer must point at
    // the same table entry.
    const unicode::CharacterProperties& properties = unicode::PropertiesOf(c);
    const bool plain = properties.grapheme == unicode::GraphemeBreak::kOther && !properties.extendedPictographic;
    if (quick.properties != &properties || quick.lineBreak != RuleClassOf(c, properties) || quick.plain != plain) {
      ADD_FAILURE() << Name(std::u32string(1, c));
      // Stops at the first mismatch; one wrong range could otherwise report thousands of code
      // points.
      return;
    }
  }
}

// The quick answer at a place, from the classes next to it, must be what
// the whole rules say there, over texts drawn at random from characters of
// every kind the rules treat apart; and it must answer most places of
// running text, or the layout would take the slow path everywhere.
TEST(UnicodeTextTest, QuickBreakAnswersAreThoseOfTheWholeRules) {
  const std::u32string alphabet =
      U"aZ7 "
      U"漢あぁーア。、「」！？…‥()-/"
      U".,;%$％￥&=‘’“”\u3099\u0301\u200B\u2060\u00A0\u200D\u3000\t😊🏻🇯"
      U"אก가\u2014\u2015+#'\"]}";
  const std::u32string running = U"漢あぁーア。、「」！？ aZ7";
  // A fixed start makes the texts the same on each run, so a failure can be repeated.
  unsigned seed = 12345;
  const auto next = [&seed](std::size_t below) {
    // Unsigned arithmetic wraps by definition. The bits from 16 up are used because the low bits
    // of such a generator repeat after a short while. The result lies in 0 to below - 1, and below
    // must not be 0.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (const bool ofRunningText : {false, true}) {
    const std::u32string& from = ofRunningText ? running : alphabet;
    std::size_t places = 0;
    std::size_t answered = 0;
    for (int n = 0; n < 20000; ++n) {
      std::u32string text;
      // One to 14 characters; length is drawn once, at the start of the loop.
      for (std::size_t length = 1 + next(14); text.size() < length;) text.push_back(from[next(from.size())]);
      std::vector<LineBreakOpportunity> whole;
      LineBreakOpportunities(text, whole);
      std::vector<unicode::LineBreakClass> classes;
      for (const char32_t c : text) classes.push_back(RulePropertiesOf(c).lineBreak);
      // Only places between two characters are asked, so a text of one character adds none.
      // whole[k] and the quick answer at k both speak of the place before text[k].
      for (std::size_t k = 1; k < text.size(); ++k) {
        ++places;
        const std::optional<LineBreakOpportunity> quick = QuickLineBreakBefore(classes, k, text[k - 1]);
        // No value means that the classes nearby do not settle the place; that counts as
        // unanswered, not as wrong.
        if (!quick) continue;
        ++answered;
        if (*quick != whole[k]) {
          ADD_FAILURE() << "before " << k << " of " << Name(text);
          return;
        }
      }
    }
    if (ofRunningText) {
      // Only the running text has to reach a share: of 100 places, at least 91. For the mixed
      // alphabet it is enough that the answers given are right, however few.
      EXPECT_GT(answered, places * 9 / 10) << answered << " of " << places;
    }
  }
}

}  // namespace
}  // namespace trinoke
