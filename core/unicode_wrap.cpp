#include "core/unicode_wrap.h"

#include <array>
#include <string>

#include "core/unicode_line_breaks.h"
#include "core/utf8_characters.h"

namespace trinoke {
namespace {

// The break rules see this many code points past the cluster that crosses
// the edge: enough for every rule that looks ahead (numbers, spaces before
// a closing mark).
constexpr std::size_t kLookAhead = 16;
// The rules run first over this many clusters before the edge: the last
// break is nearly always among them, and a row's earlier text costs
// nothing then.
constexpr std::size_t kLookBack = 8;

// The last cluster start in (from, crossing] before which a row may end,
// or from when there is none. Only a row that wraps asks, so a text of
// short lines is laid out without taking any memory.
std::size_t LastBreak(std::string_view text, std::size_t from, std::size_t crossing, std::size_t lineEnd) {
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

}  // namespace

std::size_t Utf8DisplayLineEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                               CharacterWidths& widths) {
  int x = 0;
  bool afterBlank = false;
  // The starts of the last kLookBack clusters, round.
  std::array<std::size_t, kLookBack> recent{};
  std::size_t seen = 0;
  std::size_t i = from;
  while (i < lineEnd) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = ClusterLength(text, i, lineEnd);
    if (IsBlankByte(byte)) {
      if (x <= maxWidth) {
        x += widths.ClusterAdvance(text.substr(i, length), x);
        i += length;
      } else {
        // Past the edge blanks only hang, whatever their widths.
        while (i < lineEnd && IsBlankByte(static_cast<unsigned char>(text[i]))) i += ClusterLength(text, i, lineEnd);
      }
      afterBlank = true;
      continue;
    }
    const int width = widths.ClusterWidth(text.substr(i, length));
    if (width > maxWidth - x && i > from) {
      // After blanks a row may always end; elsewhere the rules say where,
      // and with no place allowed the row is cut before the cluster.
      if (afterBlank) return i;
      const std::size_t nearStart = seen >= kLookBack ? recent[seen % kLookBack] : from;
      std::size_t last = LastBreak(text, nearStart, i, lineEnd);
      if (last <= nearStart && nearStart > from) last = LastBreak(text, from, i, lineEnd);
      return last > from ? last : i;
    }
    recent[seen++ % kLookBack] = i;
    x += width;
    i += length;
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
