// The conformance tests of the Unicode Character Database (Debian's
// unicode-data package) against the rules over code points: every case
// passes but those that a tailoring of ours changes on purpose, which are
// skipped and counted by the tailoring's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/grapheme_clusters.h"
#include "core/unicode_line_breaks.h"
#include "core/unicode_tables.h"
#include "core/unicode_words.h"

#ifndef TRINOKE_UNICODE_DATA
// Used unless the build defines the directory itself; Path looks in its auxiliary folder.
#define TRINOKE_UNICODE_DATA "/usr/share/unicode"
#endif

namespace trinoke {
namespace {

// One line of a test file: the code points, and after each of them (and
// before the first) whether a boundary lies there.
struct ConformanceCase {
  int lineNumber = 0;
  std::u32string text;
  std::vector<bool> boundaries;  // text.size() + 1
};

std::string Path(const char* name) { return std::string(TRINOKE_UNICODE_DATA) + "/auxiliary/" + name; }

// The cases of the file, or a reason why there are none to read.
bool ReadCases(const char* name, std::vector<ConformanceCase>& cases, std::string& why) {
  std::ifstream file(Path(name));
  if (!file) {
    why = Path(name) + " is missing: install Debian's unicode-data (scripts/ensure-tools.sh does)";
    return false;
  }
  std::string line;
  // The first line names the file with its version. A file of another version could hold cases
  // that the tables rightly answer differently, so a mismatch ends in a skip and not in failures.
  std::getline(file, line);
  if (line.find(std::string("-") + unicode::kVersion + ".txt") == std::string::npos) {
    why = Path(name) + " is not of Unicode " + unicode::kVersion +
          ", the version of core/unicode_tables.cpp: run scripts/make_unicode_tables.py";
    return false;
  }
  // The line just read was the first, so the numbers in failure messages agree with the file.
  int number = 1;
  while (std::getline(file, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    ConformanceCase one;
    one.lineNumber = number;
    std::string field;
    // Signs and hex code points alternate: "÷ 0020 × 0308 ÷" gives two code points and the
    // boundaries true, false, true. The signs are compared as UTF-8 bytes.
    while (fields >> field) {
      if (field == "\xC3\xB7")  // ÷
        one.boundaries.push_back(true);
      else if (field == "\xC3\x97")  // ×
        one.boundaries.push_back(false);
      else
        one.text.push_back(static_cast<char32_t>(std::stoul(field, nullptr, 16)));
    }
    // Lines with nothing but a comment have no code points and are no case.
    if (!one.text.empty()) cases.push_back(std::move(one));
  }
  return true;
}

// Writes the case in the file's own notation with the boundaries in got, so that the expected and
// the actual result can be read one above the other. got needs text.size() + 1 entries, as one is
// read after the final code point too.
std::string Describe(const ConformanceCase& one, const std::vector<bool>& got) {
  std::string out = "line " + std::to_string(one.lineNumber) + ":";
  for (std::size_t i = 0; i <= one.text.size(); ++i) {
    out += got[i] ? " \xC3\xB7" : " \xC3\x97";
    if (i < one.text.size()) {
      char hex[16];
      std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(one.text[i]));
      out += hex;
    }
  }
  return out;
}

// Runs the cases: each is skipped under the first name `tailoring` gives
// it (empty: none), one of `tailorings`, or its boundaries must be those of
// the file.
void RunConformance(const char* name, const std::function<std::vector<bool>(const std::u32string&)>& boundaries,
                    const std::vector<std::string>& tailorings,
                    const std::function<std::string(const std::u32string&)>& tailoring) {
  std::vector<ConformanceCase> cases;
  std::string why;
  // A file that is missing or of another version skips the test. The macro returns from this
  // function only, which is enough because the tests do nothing after calling it.
  if (!ReadCases(name, cases, why)) GTEST_SKIP() << why;
  // Guards against a test that passes because hardly anything was parsed.
  ASSERT_GT(cases.size(), 100u);
  int passed = 0;
  std::map<std::string, int> skipped;
  // Starting at 0 lets a tailoring that met no case still be printed, and makes the map the list
  // of names allowed below.
  for (const std::string& tailored : tailorings) skipped[tailored] = 0;
  for (const ConformanceCase& one : cases) {
    // Asked before the boundaries are worked out: a tailored case is not run at all.
    if (const std::string tailored = tailoring(one.text); !tailored.empty()) {
      ASSERT_TRUE(skipped.contains(tailored)) << tailored;
      ++skipped[tailored];
      continue;
    }
    const std::vector<bool> got = boundaries(one.text);
    if (got == one.boundaries)
      ++passed;
    else
      ADD_FAILURE() << name << " expected " << Describe(one, one.boundaries) << "\n  got " << Describe(one, got);
  }
  std::printf("%s (Unicode %s): %d of %zu cases passed", name, unicode::kVersion, passed, cases.size());
  if (tailorings.empty()) std::printf(", none skipped: no tailoring");
  for (const auto& [tailored, count] : skipped) std::printf(", %d skipped for \"%s\"", count, tailored.c_str());
  std::printf("\n");
}

TEST(UnicodeConformanceTest, GraphemeClusterBoundaries) {
  RunConformance(
      "GraphemeBreakTest.txt",
      [](const std::u32string& text) {
        std::vector<bool> boundaries(text.size() + 1, true);
        // A new breaker for each text, since it is handed one code point at a time and has to
        // remember what came before. The calls must go in text order; the entry after the last
        // code point stays true.
        GraphemeBreaker breaker;
        for (std::size_t i = 0; i < text.size(); ++i) boundaries[i] = breaker.BreaksBefore(text[i]);
        return boundaries;
      },
      {}, [](const std::u32string&) { return std::string(); });
}

// These names are both the keys of the counts and the words printed in the summary.
constexpr const char* kJapaneseRuns = "runs of hiragana and of kanji are one word";
constexpr const char* kQuotes = "quotation marks open and close";
constexpr const char* kConformanceUnits = "units and signs stay with their number";
constexpr const char* kEllipsis = "an ellipsis may start a row";
constexpr const char* kQueries = "queries break after & and =";

TEST(UnicodeConformanceTest, WordBoundaries) {
  RunConformance(
      "WordBreakTest.txt",
      [](const std::u32string& text) {
        std::vector<bool> boundaries;
        WordBoundaries(text, boundaries);
        return boundaries;
      },
      {kJapaneseRuns}, [](const std::u32string& text) { return HasJapaneseScriptRuns(text) ? kJapaneseRuns : ""; });
}

TEST(UnicodeConformanceTest, LineBreakOpportunities) {
  RunConformance(
      "LineBreakTest.txt",
      [](const std::u32string& text) {
        std::vector<LineBreakOpportunity> opportunities;
        LineBreakOpportunities(text, opportunities);
        std::vector<bool> boundaries;
        // The file knows only break or no break, so a mandatory break counts like an allowed one.
        for (const LineBreakOpportunity opportunity : opportunities)
          boundaries.push_back(opportunity != LineBreakOpportunity::kNone);
        return boundaries;
      },
      {kQuotes, kConformanceUnits, kEllipsis, kQueries},
      [](const std::u32string& text) -> std::string {
        // Only the first tailoring counts, so a case that several touch is skipped once, under one
        // name.
        const std::vector<LineBreakTailoring> tailorings = LineBreakTailoringsFor(text);
        if (tailorings.empty()) return "";
        switch (tailorings.front()) {
          case LineBreakTailoring::kQuotationMarksOpenAndClose:
            return kQuotes;
          case LineBreakTailoring::kUnitsAndSignsStayWithTheirNumber:
            return kConformanceUnits;
          case LineBreakTailoring::kEllipsisMayStartARow:
            return kEllipsis;
          case LineBreakTailoring::kQueriesBreakAfterAmpersandAndEquals:
            return kQueries;
        }
        // Not among the names passed in, so a value the switch does not handle stops the test at
        // the ASSERT_TRUE in RunConformance.
        return "?";
      });
}

}  // namespace
}  // namespace trinoke
