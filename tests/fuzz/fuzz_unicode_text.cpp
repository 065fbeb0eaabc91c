// The rules over code points on random text of any code points, with the
// characters the rules name made likely: every answer covers the text once,
// its ends are boundaries, a cluster is never empty and never splits a CR
// LF, a row must end after a line break and elsewhere never ends before a
// blank, and the words after a line break are those of that part read on
// its own.
//
// Input: three bytes a code point (taken modulo U+110000), or a byte below
// 0x20 alone as one of the named characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/grapheme_clusters.h"
#include "core/unicode_line_breaks.h"
#include "core/unicode_words.h"

namespace {

constexpr char32_t kNamed[] = {
    U'\r',         U'\n',         U' ',          U'a',      U'1',      U'.',      U',',          U'\'',
    U'\u0301',     U'\u200D',     U'\uFE0F',     U'\u3099', U'あ',     U'漢',     U'カ',         U'。',
    U'「',         U'」',         U'…',          U'％',     U'￥',     U'―',      U'\U0001F1EF', U'\U0001F1F5',
    U'\U0001F44D', U'\U0001F3FB', U'\U0001F468', U'\u1100', U'\u1161', U'\u11A8', U'\u00A0',     U'\u2014',
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 3000) return 0;
  std::u32string text;
  for (std::size_t i = 0; i < size;) {
    if (data[i] < 0x20) {
      text.push_back(kNamed[data[i] % std::size(kNamed)]);
      ++i;
    } else if (i + 2 < size) {
      text.push_back(static_cast<char32_t>((data[i] << 16 | data[i + 1] << 8 | data[i + 2]) % 0x110000));
      i += 3;
    } else {
      break;
    }
  }
  const std::size_t n = text.size();

  for (std::size_t at = 0; at < n;) {
    const std::size_t end = trinoke::GraphemeClusterEnd(text, at);
    if (end <= at || end > n) std::abort();
    if (end < n && text[end - 1] == U'\r' && text[end] == U'\n') std::abort();
    at = end;
  }

  std::vector<trinoke::LineBreakOpportunity> opportunities;
  trinoke::LineBreakOpportunities(text, opportunities);
  if (opportunities.size() != n + 1) std::abort();
  if (n > 0 && (opportunities[0] != trinoke::LineBreakOpportunity::kNone ||
                opportunities[n] != trinoke::LineBreakOpportunity::kMandatory))
    std::abort();
  for (std::size_t i = 1; i < n; ++i) {
    if (text[i - 1] == U'\n' && opportunities[i] != trinoke::LineBreakOpportunity::kMandatory) std::abort();
    const char32_t before = text[i - 1];
    const bool afterALineBreak =
        (before >= U'\n' && before <= U'\r') || before == U'\u0085' || before == U'\u2028' || before == U'\u2029';
    if (text[i] == U' ' && !afterALineBreak && opportunities[i] != trinoke::LineBreakOpportunity::kNone) std::abort();
  }

  std::vector<bool> whole;
  trinoke::WordBoundaries(text, whole);
  if (whole.size() != n + 1 || !whole[0] || !whole[n]) std::abort();
  for (std::size_t i = 1; i < n; ++i)
    if (text[i - 1] == U'\r' && text[i] == U'\n' && whole[i]) std::abort();
  // After a line break the words start afresh: the text after it reads the
  // same on its own.
  for (std::size_t i = 1; i < n; ++i) {
    if (text[i - 1] != U'\n') continue;
    std::vector<bool> rest;
    trinoke::WordBoundaries(std::u32string_view(text).substr(i), rest);
    for (std::size_t k = 0; k < rest.size(); ++k)
      if (rest[k] != whole[i + k]) std::abort();
    break;
  }
  return 0;
}
