#include "core/unicode_wrap.h"

#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/grapheme_clusters.h"
#include "core/unicode_line_breaks.h"
#include "core/utf8_characters.h"
#include "core/utf8_plain_code_points.h"
#include "core/utf8_text.h"

namespace trinoke {
namespace {

// The break rules see this many code points past the cluster that crosses
// the edge: enough for every rule that looks ahead (numbers, spaces before
// a closing mark).
constexpr std::size_t kLookAhead = 16;

// The code points of a row kept for its break rules: this many, which a
// row of a text box holds but for runs of marks (and then the rules read
// it anew).
constexpr std::size_t kKept = 160;

// The last cluster start in (from, crossing] before which a row may end,
// or from when there is none, read from the text anew.
std::size_t LastBreakReadAnew(std::string_view text, std::size_t from, std::size_t crossing, std::size_t lineEnd) {
  std::vector<std::size_t> clusterStarts;
  for (std::size_t at = from; at <= crossing && at < lineEnd; at += ClusterLength(text, at, lineEnd))
    clusterStarts.push_back(at);
  std::u32string points;
  std::vector<std::size_t> offsets;
  std::size_t ahead = 0;
  for (std::size_t at = from; at < lineEnd;) {
    if (at > crossing && ahead++ >= kLookAhead) break;
    const Utf8CodePoint point = CodePointAt(text, at, lineEnd);
    points.push_back(point.value);
    offsets.push_back(at);
    at += point.length;
  }
  std::vector<LineBreakOpportunity> opportunities;
  LineBreakOpportunities(points, opportunities);
  auto start = clusterStarts.rbegin();
  for (std::size_t k = offsets.size(); k-- > 1;) {
    if (offsets[k] > crossing) continue;
    while (start != clusterStarts.rend() && *start > offsets[k]) ++start;
    if (start == clusterStarts.rend()) break;
    if (*start == offsets[k] && opportunities[k] != LineBreakOpportunity::kNone) return offsets[k];
  }
  return from;
}

// Whether a row may end after a run of blanks, before the cluster at
// `next`, read by the rules over the row before the blanks (from its start,
// or its last kContext bytes), the blanks with each run of spaces as one
// (the rules read any number of spaces alike; a long run of other blanks
// by its last code points) and what follows to kLookAhead code points. A
// closing bracket or a full stop may not start a row even after blanks
// (UAX #14 LB13, as the Japanese rules), nor a no-break space after a
// space that a mark joins.
bool BreaksAfterBlanks(std::string_view text, std::size_t from, std::size_t blanksStart, std::size_t next,
                       std::size_t lineEnd) {
  constexpr std::size_t kContext = 1024;
  constexpr std::size_t kMostBlanks = 256;
  std::size_t at = blanksStart - from > kContext ? blanksStart - kContext : from;
  while (at < blanksStart && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  std::u32string points;
  for (; at < blanksStart;) {
    const Utf8CodePoint point = CodePointAt(text, at, blanksStart);
    points.push_back(point.value);
    at += point.length;
  }
  const std::size_t context = points.size();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (at = blanksStart; at < next;) {
    if (bytes[at] == ' ' && points.size() > context && points.back() == U' ') {
      at = SpaceRunEnd(bytes, at, next);
      continue;
    }
    const Utf8CodePoint point = CodePointAt(text, at, next);
    at += point.length;
    points.push_back(point.value);
    if (points.size() - context > 2 * kMostBlanks) {
      // Not spaces alone: what came before them no longer counts.
      points.erase(0, points.size() - kMostBlanks);
    }
  }
  const std::size_t before = points.size();
  for (at = next; at < lineEnd && points.size() < before + kLookAhead;) {
    const Utf8CodePoint point = CodePointAt(text, at, lineEnd);
    points.push_back(point.value);
    at += point.length;
  }
  std::vector<LineBreakOpportunity> opportunities;
  LineBreakOpportunities(points, opportunities);
  return opportunities[before] != LineBreakOpportunity::kNone;
}

// The code point at offset: ASCII and the three-byte characters of
// Japanese text (leads E1-EC and EE-EF, whose second byte may be any
// continuation byte) in one test each, the rest by the general decoder.
inline Utf8CodePoint ReadCodePoint(std::string_view text, std::size_t offset, std::size_t end) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + offset;
  const unsigned lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  if (end - offset >= 3 && IsPlainThreeByteCharacter(bytes)) return {PlainThreeByteCodePoint(bytes), 3};
  return CodePointAt(text, offset, end);
}

// A row read once, code point by code point, into its grapheme clusters,
// keeping the code points with their classes for the break rules.
class RowReader {
 public:
  RowReader(std::string_view text, std::size_t from, std::size_t lineEnd)
      : text_(text), from_(from), lineEnd_(lineEnd), next_(ReadCodePoint(text, from, lineEnd)) {
    nextProperties_ = RulePropertiesOf(next_.value);
    breaker_.BreaksBefore(*nextProperties_.properties);
  }

  struct Cluster {
    std::size_t length;
    std::size_t firstPoint;  // its first code point, counted from the row's start
    bool onePoint;           // of a single code point
    char32_t value;          // its first code point
  };

  // The cluster at `at`, which is where the last one ended.
  Cluster Read(std::size_t at) {
    Cluster cluster{0, count_, true, next_.value};
    std::size_t end = at;
    while (true) {
      Keep(end, next_.value, nextProperties_.lineBreak, end == at);
      end += next_.length;
      if (end >= lineEnd_) break;
      next_ = ReadCodePoint(text_, end, lineEnd_);
      nextProperties_ = RulePropertiesOf(next_.value);
      if (nextProperties_.plain ? breaker_.BreaksBeforePlain(*nextProperties_.properties)
                                : breaker_.BreaksBefore(*nextProperties_.properties))
        break;
      cluster.onePoint = false;
    }
    cluster.length = end - at;
    return cluster;
  }

  // Where the row ends with the cluster whose first code point is
  // `crossing` moving to the next one: at the last cluster start before
  // it (or at it) that the rules allow, or from_ with none.
  std::size_t LastBreak(std::size_t crossing, std::size_t crossingOffset) {
    if (count_ > kKept) return LastBreakReadAnew(text_, from_, crossingOffset, lineEnd_);
    const std::span<const unicode::LineBreakClass> classes(classes_.data(), count_);
    std::vector<LineBreakOpportunity> opportunities;  // the whole rules' answers, once asked
    for (std::size_t k = crossing; k >= 1; --k) {
      if (!startsCluster_[k]) continue;
      std::optional<LineBreakOpportunity> answer;
      if (opportunities.empty()) answer = QuickLineBreakBefore(classes, k, values_[k - 1]);
      if (!answer) {
        if (opportunities.empty()) AskTheRules(crossing, opportunities);
        answer = opportunities[k];
      }
      if (*answer != LineBreakOpportunity::kNone) return offsets_[k];
    }
    return from_;
  }

 private:
  void Keep(std::size_t offset, char32_t value, unicode::LineBreakClass lineBreak, bool startsCluster) {
    if (count_ < kKept) {
      offsets_[count_] = offset;
      values_[count_] = value;
      classes_[count_] = lineBreak;
      startsCluster_[count_] = startsCluster;
    }
    ++count_;
  }

  // The rules over the row from its start to kLookAhead code points past
  // the crossing one, the most any rule looks ahead.
  void AskTheRules(std::size_t crossing, std::vector<LineBreakOpportunity>& opportunities) const {
    std::u32string points(values_.data(), count_);
    std::size_t at =
        count_ > 0 ? offsets_[count_ - 1] + CodePointAt(text_, offsets_[count_ - 1], lineEnd_).length : from_;
    while (at < lineEnd_ && points.size() < crossing + 1 + kLookAhead) {
      const Utf8CodePoint point = ReadCodePoint(text_, at, lineEnd_);
      points.push_back(point.value);
      at += point.length;
    }
    LineBreakOpportunities(points, opportunities);
  }

  std::string_view text_;
  std::size_t from_;
  std::size_t lineEnd_;
  GraphemeBreaker breaker_;
  Utf8CodePoint next_;  // the code point after the last cluster read
  RuleProperties nextProperties_;
  std::size_t count_ = 0;  // code points read
  std::array<std::size_t, kKept> offsets_;
  std::array<char32_t, kKept> values_;
  std::array<unicode::LineBreakClass, kKept> classes_;
  std::array<bool, kKept> startsCluster_;
};

}  // namespace

std::size_t Utf8DisplayLineEndByTheRules(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                         CharacterWidths& widths) {
  if (from >= lineEnd) return lineEnd;
  RowReader reader(text, from, lineEnd);
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  int x = 0;
  bool afterBlank = false;
  std::size_t blanksStart = from;  // where the last run of blanks starts
  std::size_t i = from;
  while (i < lineEnd) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const RowReader::Cluster cluster = reader.Read(i);
    if (IsBlankByte(byte)) {
      if (!afterBlank) blanksStart = i;
      if (x > maxWidth) {
        // Past the edge blanks only hang, whatever their widths, and the
        // row ends after them, unless what follows may not start a row:
        // then the word before them goes with it, as far as the rules
        // allow a row to end before it.
        const std::size_t crossing = i;
        i += cluster.length;
        while (i < lineEnd && IsBlankByte(static_cast<unsigned char>(text[i]))) {
          // All but the last of a run of spaces are clusters of their own.
          const std::size_t spaces = SpaceRunEnd(bytes, i, lineEnd);
          i = spaces > i + 1 ? spaces - 1 : i;
          i += ClusterLength(text, i, lineEnd);
        }
        if (i >= lineEnd || BreaksAfterBlanks(text, from, blanksStart, i, lineEnd)) return i;
        const std::size_t last = reader.LastBreak(cluster.firstPoint, crossing);
        return last > from ? last : i;
      }
      x += widths.ClusterAdvance(text.substr(i, cluster.length), x);
      i += cluster.length;
      afterBlank = true;
      continue;
    }
    const int width = cluster.length == 1 ? widths.Width(byte)
                      : cluster.onePoint && cluster.value <= 0xffff
                          ? widths.CodePointWidth(cluster.value)
                          : widths.ClusterWidth(text.substr(i, cluster.length));
    if (width > maxWidth - x && i > from) {
      // The rules say where, also after blanks (a full stop there goes to
      // the next row with the word before it), and with no place allowed
      // the row is cut before the cluster.
      const std::size_t last = reader.LastBreak(cluster.firstPoint, i);
      return last > from ? last : i;
    }
    x += width;
    i += cluster.length;
    afterBlank = false;
  }
  return lineEnd;
}

void PlaceUtf8Characters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                         std::vector<PlacedCharacter>& placed, int maxX) {
  placed.clear();
  int x = 0;
  std::size_t i = from;
  while (i < to && x < maxX) {
    const std::size_t length = ClusterLength(text, i, to);
    const auto code = static_cast<unsigned>(CodePointAt(text, i, to).value);
    const int width = widths.ClusterAdvance(text.substr(i, length), x);
    placed.push_back({i, length, code, x, width});
    if (width >= maxX - x) break;
    x += width;
    i += length;
  }
}

}  // namespace trinoke
