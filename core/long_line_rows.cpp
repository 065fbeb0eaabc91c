#include "core/long_line_rows.h"

#include <algorithm>

#include "core/side_by_side.h"

namespace trinoke {
namespace {

// How far into its share a thread looks for a place where a character
// surely starts before it gives the share up to the join.
constexpr std::size_t kLookForStart = std::size_t{64} << 10;

// The rows a share lays out before it takes room for all of its rows.
constexpr std::size_t kRowsForRoom = 256;

// A place at or after `at` (and before `limit`) where a character surely
// starts, or limit. In Shift-JIS a byte below 0x40 is never a lead byte,
// and whether it stands alone or ends a pair, a character starts after it;
// in UTF-8 any byte but a continuation byte starts a code point.
std::size_t CharacterStartFrom(std::string_view text, std::size_t at, std::size_t limit, TextEncoding encoding) {
  for (; at < limit; ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (encoding == TextEncoding::kUtf8) {
      if ((byte & 0xC0) != 0x80) return at;
    } else if (byte < 0x40) {
      return at + 1;
    }
  }
  return limit;
}

// The rows one thread finds in its share: laid out from the character start
// it found there while they start before the share's end; `next` is where
// the row after them starts.
struct ShareRows {
  std::vector<std::size_t> starts;
  std::size_t next = 0;
};

// Whether rows laid out from a place inside the line meet the true rows
// soon: a probe of the line's start, whose cost (its first 64 KB laid out
// about twice) is small beside the line. Text whose rows never meet (one
// letter repeated, the same few words over and over) is laid out on one
// thread, which is quicker there than shares that the join lays out again.
bool RowsMeetSoon(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth, CharacterWidths& widths,
                  TextEncoding encoding) {
  const std::size_t probeEnd = std::min(lineEnd, from + kLookForStart);
  std::vector<std::size_t> truth;
  for (std::size_t at = from; at < probeEnd; at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding))
    truth.push_back(at);
  auto known = truth.begin();
  for (std::size_t at = CharacterStartFrom(text, from + (probeEnd - from) / 4, probeEnd, encoding); at < probeEnd;
       at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding)) {
    while (known != truth.end() && *known < at) ++known;
    if (known != truth.end() && *known == at) return true;
  }
  return false;
}

}  // namespace

std::vector<std::size_t> LongLineRowStarts(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                           CharacterWidths& widths, TextEncoding encoding, std::size_t parts) {
  parts = std::max<std::size_t>(1, std::min(parts, (lineEnd - from) / 2 + 1));
  if (parts > 1 && !RowsMeetSoon(text, from, lineEnd, maxWidth, widths, encoding)) parts = 1;
  std::vector<std::size_t> bounds;
  for (std::size_t part = 0; part <= parts; ++part) bounds.push_back(from + (lineEnd - from) / parts * part);
  bounds.back() = lineEnd;
  std::vector<ShareRows> shares(parts);
  RunSideBySide(parts, [&](std::size_t part) {
    const std::size_t shareEnd = bounds[part + 1];
    std::size_t at =
        part == 0 ? from
                  : CharacterStartFrom(text, bounds[part], std::min(shareEnd, bounds[part] + kLookForStart), encoding);
    ShareRows& rows = shares[part];
    // The first share has its first row even when the line is empty.
    if (part == 0) {
      rows.starts.push_back(at);
      at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding);
    }
    while (at < shareEnd) {
      rows.starts.push_back(at);
      at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding);
      if (rows.starts.size() == kRowsForRoom) {
        // Room for the rows of the rest at the bytes these took a row, and
        // an eighth more, taken once rather than doubled as they come.
        const std::size_t perRow = std::max<std::size_t>(1, (at - rows.starts.front()) / kRowsForRoom);
        rows.starts.reserve(kRowsForRoom + (shareEnd - at) / perRow * 9 / 8);
      }
    }
    // Rows much longer later on (blanks that hang) leave room unused.
    if (rows.starts.capacity() / 4 > rows.starts.size()) rows.starts.shrink_to_fit();
    rows.next = at;
  });

  // The first share's rows are true; each later share's are true from the
  // first of them the true rows reach.
  std::vector<std::size_t> starts = std::move(shares[0].starts);
  std::size_t next = shares[0].next;
  for (std::size_t part = 1; part < parts && next < lineEnd; ++part) {
    if (next >= bounds[part + 1]) continue;  // a row passed over the whole share
    ShareRows& share = shares[part];
    auto ahead = share.starts.begin();
    for (;;) {
      // Both only grow: the share's rows are passed once in all.
      while (ahead != share.starts.end() && *ahead < next) ++ahead;
      if (ahead != share.starts.end() && *ahead == next) {
        starts.insert(starts.end(), ahead, share.starts.end());
        next = share.next;
        break;
      }
      if (next >= bounds[part + 1]) break;
      starts.push_back(next);
      next = DisplayLineEnd(text, next, lineEnd, maxWidth, widths, encoding);
      if (next >= lineEnd) break;
    }
    std::vector<std::size_t>().swap(share.starts);
  }
  return starts;
}

}  // namespace trinoke
