#include "core/long_line_rows.h"

#include <algorithm>
#include <atomic>

#include "core/side_by_side.h"

namespace trinoke {
namespace {

// How far into its share a thread looks for a place where a character
// surely starts before it gives the share up to the join.
constexpr std::size_t kLookForStart = std::size_t{64} << 10;

// The rows a share lays out before it takes room for all of its rows.
constexpr std::size_t kRowsForRoom = 256;

// The most rows after which a line's rows may repeat to be guessed, and
// how many guessed rows a thread takes to check at a time.
constexpr std::size_t kMostRepeatingRows = 64;
constexpr std::size_t kRowsARun = 1024;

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

// The true rows of the line's first 64 KB, and where the row after them
// starts: what tells whether rows laid out from inside the line meet the
// true ones soon, and whether its rows repeat.
struct Probe {
  std::vector<std::size_t> truth;
  std::size_t next = 0;
  bool meetsSoon = false;
};

// Rows laid out from a quarter into the probe meet the true rows soon in
// word-wrapped text; text whose rows never meet (one letter repeated, the
// same few words over and over) is not worth sharing as it comes. The
// probe costs its 64 KB laid out about twice, which is small beside the
// line.
Probe ProbeLineStart(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                     CharacterWidths& widths, TextEncoding encoding) {
  const std::size_t probeEnd = std::min(lineEnd, from + kLookForStart);
  Probe probe;
  std::size_t at = from;
  for (; at < probeEnd; at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding)) probe.truth.push_back(at);
  probe.next = at;
  auto known = probe.truth.begin();
  for (at = CharacterStartFrom(text, from + (probeEnd - from) / 4, probeEnd, encoding); at < probeEnd;
       at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding)) {
    while (known != probe.truth.end() && *known < at) ++known;
    if (known != probe.truth.end() && *known == at) {
      probe.meetsSoon = true;
      break;
    }
  }
  return probe;
}

// The bytes of the probe's row `row`.
std::size_t ProbeRowLength(const Probe& probe, std::size_t row) {
  return (row + 1 < probe.truth.size() ? probe.truth[row + 1] : probe.next) - probe.truth[row];
}

// The fewest rows after which the lengths of the probe's rows repeat over
// its later half, two rounds at least, or 0 when they do not.
std::size_t RepeatingRows(const Probe& probe) {
  const std::size_t rows = probe.truth.size();
  const std::size_t half = rows / 2;
  for (std::size_t cycle = 1; cycle <= kMostRepeatingRows && half + 2 * cycle <= rows; ++cycle) {
    bool repeats = true;
    for (std::size_t row = half + cycle; row < rows && repeats; ++row)
      repeats = ProbeRowLength(probe, row) == ProbeRowLength(probe, row - cycle);
    if (repeats) return cycle;
  }
  return 0;
}

// AppendLongLineRowStarts, which guesses the rows of a line whose rows
// repeat only when mayGuess.
void AppendRowStarts(std::string_view text, std::size_t lineEnd, int maxWidth, CharacterWidths& widths,
                     TextEncoding encoding, std::size_t parts, bool mayGuess, DisplayLineStarts& starts);

// The rows of a line whose rows repeat: the rest of the line guessed from
// the probe's last `cycle` rows, and each guessed row laid out side by side
// to check that it ends where the next is guessed to start (or the last at
// the line's end). The rows up to the first that does not are true, since
// each row's end depends only on its start; from there on the line is laid
// out as it comes, with no more guessing. A guess that fails soon costs
// little: the threads stop once a row before the ones they take failed.
void AppendCheckedRepeatingRows(std::string_view text, std::size_t lineEnd, int maxWidth, CharacterWidths& widths,
                                TextEncoding encoding, std::size_t parts, const Probe& probe, std::size_t cycle,
                                DisplayLineStarts& starts) {
  // The guessed row j starts at probe.next + j / cycle * round + offsets[j % cycle].
  const std::vector<std::size_t>& truth = probe.truth;
  std::vector<std::size_t> lengths;
  for (std::size_t row = truth.size() - cycle; row < truth.size(); ++row) lengths.push_back(ProbeRowLength(probe, row));
  std::vector<std::size_t> offsets{0};
  for (std::size_t row = 1; row < cycle; ++row) offsets.push_back(offsets.back() + lengths[row - 1]);
  const std::size_t round = offsets.back() + lengths.back();
  const std::size_t rounds = (lineEnd - probe.next) / round;
  std::size_t guessed = rounds * cycle;
  while (guessed < (rounds + 1) * cycle && probe.next + rounds * round + offsets[guessed % cycle] < lineEnd) ++guessed;
  // Room to spare for the last few rows, should the guess fail there.
  starts.reserve(starts.size() + truth.size() - 1 + guessed + kRowsForRoom);
  starts.insert(starts.end(), truth.begin() + 1, truth.end());  // the first is the known rows' last
  const std::size_t known = starts.size();
  // The room for the guessed rows is taken unwritten: each thread writes
  // the rows it checks, a thousand at a time in order, so that the fresh
  // memory is touched side by side, and one that starts late (under Wine a
  // millisecond or two after the call) takes fewer of them.
  starts.resize(known + guessed);
  const std::size_t rows = starts.size();
  std::atomic<std::size_t> nextRun{0};
  std::atomic<std::size_t> firstWrong{rows};
  RunSideBySide(parts, [&](std::size_t) {
    for (;;) {
      const std::size_t first = known + nextRun.fetch_add(1, std::memory_order_relaxed) * kRowsARun;
      if (first >= rows || firstWrong.load(std::memory_order_relaxed) < first) return;
      std::size_t inRound = (first - known) % cycle;
      std::size_t at = probe.next + (first - known) / cycle * round + offsets[inRound];
      for (std::size_t row = first; row < std::min(rows, first + kRowsARun); ++row) {
        starts[row] = at;
        const std::size_t guess = row + 1 < rows ? at + lengths[inRound] : lineEnd;
        if (DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding) != guess) {
          std::size_t wrong = firstWrong.load(std::memory_order_relaxed);
          while (row < wrong && !firstWrong.compare_exchange_weak(wrong, row, std::memory_order_relaxed)) {
          }
          return;
        }
        at = guess;
        if (++inRound == cycle) inRound = 0;
      }
    }
  });
  const std::size_t wrong = firstWrong.load();
  if (wrong == rows) return;
  // starts[wrong] is true (and written), its end is not the guess's; the
  // rows after it may be unwritten.
  starts.resize(wrong + 1);
  const std::size_t next = DisplayLineEnd(text, starts[wrong], lineEnd, maxWidth, widths, encoding);
  if (next >= lineEnd) return;
  starts.push_back(next);
  AppendRowStarts(text, lineEnd, maxWidth, widths, encoding, parts, false, starts);
}

void AppendRowStarts(std::string_view text, std::size_t lineEnd, int maxWidth, CharacterWidths& widths,
                     TextEncoding encoding, std::size_t parts, bool mayGuess, DisplayLineStarts& starts) {
  const std::size_t from = starts.back();
  parts = std::max<std::size_t>(1, std::min(parts, (lineEnd - from) / 2 + 1));
  if (parts > 1) {
    const Probe probe = ProbeLineStart(text, from, lineEnd, maxWidth, widths, encoding);
    if (!probe.meetsSoon) {
      const std::size_t cycle = mayGuess && probe.next < lineEnd ? RepeatingRows(probe) : 0;
      if (cycle != 0) {
        AppendCheckedRepeatingRows(text, lineEnd, maxWidth, widths, encoding, parts, probe, cycle, starts);
        return;
      }
      parts = 1;
    }
  }
  std::vector<std::size_t> bounds;
  for (std::size_t part = 0; part <= parts; ++part) bounds.push_back(from + (lineEnd - from) / parts * part);
  bounds.back() = lineEnd;
  // The first share's rows go straight after the known ones.
  std::vector<ShareRows> shares(parts);
  RunSideBySide(parts, [&](std::size_t part) {
    const std::size_t shareEnd = bounds[part + 1];
    const auto layOut = [&](auto& mine, std::size_t at) {
      const std::size_t first = mine.size();
      while (at < shareEnd) {
        mine.push_back(at);
        at = DisplayLineEnd(text, at, lineEnd, maxWidth, widths, encoding);
        if (mine.size() - first == kRowsForRoom && at < shareEnd) {
          // Room for the rows of the rest at the bytes these took a row,
          // and an eighth more, taken once rather than doubled as they come.
          const std::size_t perRow = std::max<std::size_t>(1, (at - mine[first]) / kRowsForRoom);
          mine.reserve(mine.size() + (shareEnd - at) / perRow * 9 / 8);
        }
      }
      // Rows much longer later on (blanks that hang) leave room unused.
      if (mine.capacity() / 4 > mine.size()) mine.shrink_to_fit();
      shares[part].next = at;
    };
    if (part == 0)
      layOut(starts, DisplayLineEnd(text, from, lineEnd, maxWidth, widths, encoding));
    else
      layOut(shares[part].starts,
             CharacterStartFrom(text, bounds[part], std::min(shareEnd, bounds[part] + kLookForStart), encoding));
  });

  // The first share's rows are true; each later share's are true from the
  // first of them the true rows reach.
  std::size_t more = 0;
  for (const ShareRows& share : shares) more += share.starts.size();
  starts.reserve(starts.size() + more);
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
}

}  // namespace

void AppendLongLineRowStarts(std::string_view text, std::size_t lineEnd, int maxWidth, CharacterWidths& widths,
                             TextEncoding encoding, std::size_t parts, DisplayLineStarts& starts) {
  const std::size_t known = starts.size();
  try {
    AppendRowStarts(text, lineEnd, maxWidth, widths, encoding, parts, true, starts);
  } catch (...) {
    starts.resize(known);  // rows guessed and not yet checked among them
    throw;
  }
}

std::vector<std::size_t> LongLineRowStarts(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                           CharacterWidths& widths, TextEncoding encoding, std::size_t parts) {
  DisplayLineStarts starts{from};
  AppendLongLineRowStarts(text, lineEnd, maxWidth, widths, encoding, parts, starts);
  return {starts.begin(), starts.end()};
}

}  // namespace trinoke
