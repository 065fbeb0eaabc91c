// A screen reader's characters and words counted a block at a time against
// a plain reading of the same rules, in random text of either encoding and
// with either reading of the blocks (SSE2 alone, or the widest vectors the
// processor has): in Shift-JIS, CountCharacters and CountWords over the
// whole text against a walk of CharacterLength, KindOf and StartsWord with
// the long words' pieces; in UTF-8, the plain stretches a count of
// characters skips (SkipPlainCharacters), from cluster starts all over the
// text, against the clusters one at a time: a stretch ends at a cluster
// start with the clusters before it counted, and one that reads to the end
// ends at the last cluster.
//
// Input: a byte of flags (bit 0: UTF-8, bit 1: SSE2 alone), then the text:
// Shift-JIS as it comes, a byte below 0x10 as one of the named characters;
// UTF-8 three bytes a code point (taken modulo U+110000, a surrogate as
// U+FFFD), or a byte below 0x20 alone as one of the named characters.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/character_count.h"
#include "core/line_index.h"
#include "core/processor_features.h"
#include "core/reading_units.h"
#include "core/text_navigation.h"
#include "core/text_wrap.h"
#include "core/utf8_characters.h"
#include "core/utf8_plain_characters.h"
#include "core/word_count.h"

namespace {

using trinoke::ReadingUnit;

// What joins, what does not, and the kinds of Japanese text: kana, kanji,
// the twelve of U+3000 to U+3FFF that join or are emoji, marks, emoji, CR
// and LF.
constexpr char32_t kNamed[] = {
    U'\r',     U'\n',     U' ',      U'a',      U'\t',     U'あ',     U'漢',     U'カ',
    U'。',     U'\u3000', U'\u3099', U'\u302A', U'\u3030', U'\u303D', U'\u3297', U'\u0301',
    U'\u200D', U'\u2600', U'\uFF21', U'\uFF71', U'_',      U'.',      U'/',      U'\U0001F44D',
};

std::string Utf8TextOf(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size;) {
    char32_t code = 0;
    if (data[i] < 0x20) {
      code = kNamed[data[i] % std::size(kNamed)];
      ++i;
    } else if (i + 2 < size) {
      code = static_cast<char32_t>((data[i] << 16 | data[i + 1] << 8 | data[i + 2]) % 0x110000);
      if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
      i += 3;
    } else {
      break;
    }
    trinoke::AppendUtf8(code, text);
  }
  return text;
}

// Shift-JIS characters of each kind and at their ranges' edges: hiragana
// (あ, ん, the iteration marks), katakana (ア, ヶ, ー), kanji (亜, 々, the last
// of the first level), full-width letters (Ａ), the ideographic space, a
// half-width katakana, CR LF.
constexpr const char* kShiftJisNamed[] = {
    "\x82\x9f", "\x82\xf1", "\x81\x54", "\x83\x41", "\x83\x96", "\x81\x5b", "\x88\x9f",
    "\x81\x58", "\x98\x72", "\x82\x60", "\x81\x40", "\xb1",     "\r\n",
};

std::string ShiftJisTextOf(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] < 0x10)
      text += kShiftJisNamed[data[i] % std::size(kShiftJisNamed)];
    else
      text += static_cast<char>(data[i]);
  return text;
}

// The characters and word starts of a Shift-JIS text, a character at a time.
struct PlainUnits {
  std::size_t characters = 0;
  std::size_t words = 0;
};
PlainUnits ShiftJisUnits(const std::string& text, const trinoke::LineIndex& lines) {
  PlainUnits units;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t start = lines.Start(line);
    const std::size_t end = lines.End(line);
    trinoke::CharacterKind previous = trinoke::CharacterKind::Blank;
    std::size_t word = start;
    std::size_t before = start;
    for (std::size_t at = start; at < end;) {
      const std::size_t length = trinoke::CharacterLength(text, at, end);
      const trinoke::CharacterKind kind = trinoke::KindOf(trinoke::CharacterCode(text, at, length));
      const bool startsWord = at == start || trinoke::StartsWord(previous, kind);
      if (startsWord) word = at;
      const std::size_t multiple = at / trinoke::kWordPiece * trinoke::kWordPiece;
      const bool startsPiece = at > start && before < multiple && word + trinoke::kWordPiece < multiple;
      ++units.characters;
      if (startsWord || startsPiece) ++units.words;
      previous = kind;
      before = at;
      at += length;
    }
    if (end < text.size()) {
      // The CR LF, a unit of its own.
      ++units.characters;
      ++units.words;
    }
  }
  return units;
}

// The cluster starts, each CR LF one character.
std::vector<std::size_t> Utf8ClusterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'
              ? 2
              : trinoke::ClusterLength(text, at, text.size());
  }
  return starts;
}

void CheckStretch(const std::string& text, const std::vector<std::size_t>& starts, std::size_t index) {
  const trinoke::PlainCharacters run = trinoke::SkipPlainCharacters(text, starts[index], text.size());
  const auto last = std::lower_bound(starts.begin(), starts.end(), run.last);
  if (last == starts.end() || *last != run.last || run.last < starts[index]) std::abort();
  if (static_cast<std::uint64_t>(last - starts.begin()) - index != run.before) std::abort();
  if (run.reachesLimit && last + 1 != starts.end()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 12000) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const bool sse2Only = (data[0] & 2) != 0;
  trinoke::ReadBlocksWithSse2Only(sse2Only);
  const std::string text = utf8 ? Utf8TextOf(data + 1, size - 1) : ShiftJisTextOf(data + 1, size - 1);
  trinoke::LineIndex lines;
  lines.Assign(text);
  if (utf8) {
    const std::vector<std::size_t> starts = Utf8ClusterStarts(text);
    for (std::size_t index = 0; index < starts.size(); index += 1 + index % 7 + starts.size() / 64)
      CheckStretch(text, starts, index);
  } else {
    const PlainUnits units = ShiftJisUnits(text, lines);
    if (trinoke::CountCharacters(text, 0, text.size()) != units.characters) std::abort();
    if (trinoke::CountWords(text, 0, text.size(), true) != units.words) std::abort();
  }
  return 0;
}
