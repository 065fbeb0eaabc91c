#include "core/utf8_reading_units.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/ascii_words.h"
#include "core/side_by_side.h"
#include "core/text_navigation.h"
#include "core/text_wrap.h"
#include "core/utf8_characters.h"
#include "core/utf8_plain_characters.h"
#include "core/utf8_plain_code_points.h"
#include "core/utf8_plain_words.h"

namespace trinoke {
namespace {

using Place = UnitTally::Utf8Checkpoint;
// A walk from a checkpoint to any place after it reads grapheme clusters,
// slower than Shift-JIS characters, so the checkpoints lie closer together.
constexpr std::size_t kPlaceBlock = std::size_t{1} << 14;

// An ASCII word is read no further than the end of the cell after the one it
// starts in, so a line of megabytes of one letter costs what a step passes
// over, and where a word is cut depends on its start alone.
constexpr std::size_t kAsciiWordCell = std::size_t{1} << 14;

// Moves of up to this many units are walked; longer ones too while they
// pass no more than two blocks, and the rest are counted from the
// checkpoints of the text's tally, whose first count walks the text to
// there.
constexpr std::uint64_t kUtf8WalkedUnits = 256;
// The unit starts a walk back keeps of each stretch it reads: a longer one
// is read in turns.
constexpr std::uint64_t kRingOfStarts = 4096;

// How far back a unit's start is looked for among ASCII bytes before the
// checkpoints are asked.
constexpr std::size_t kAsciiPairLookBack = 1024;

CharacterKind ClusterKind(std::string_view text, std::size_t at, std::size_t lineEnd) {
  return KindOfCodePoint(CodePointAt(text, at, lineEnd).value);
}

bool IsAsciiByte(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]) < 0x80; }

// An ASCII token and the Latin letters it runs on into ("café"), as the
// view's Ctrl+arrows read it; a link stops them after each run of '/'.
struct AsciiWordSpan {
  std::size_t start = 0;
  std::size_t end = 0;  // none when at or before the walk's place
  bool link = false;
};

// Walks the units of one kind forward from a unit start whose place is
// known (with the word it lies inside, if any), each step reading only what
// it passes over. A word
// unit, as Ctrl+Right goes from the start of its line: a word and up to
// kLongestWord characters of the blanks after it, a run longer than
// kLongestWord characters in pieces of that many from where the last piece
// began, a link in parts after each run of '/'.
class UnitWalker {
 public:
  UnitWalker(std::string_view text, const LineIndex& lines, ReadingUnit unit, const Place& from)
      : text_(text), lines_(lines), unit_(unit), at_(from.at) {
    EnterLine(lines.LineOf(std::min(at_, text.size())));
    if (from.wordEnd > at_) word_ = {from.wordStart, from.wordEnd, from.link};
  }

  std::size_t At() const { return at_; }
  bool AtEnd() const { return at_ >= text_.size(); }

  Place Here(std::uint64_t before) const {
    if (word_.end > at_) return {at_, before, word_.start, word_.end, word_.link};
    return {at_, before, 0, 0, false};
  }

  void Step() {
    if (at_ >= lineEnd_) {  // the CR LF
      at_ = std::min(lineEnd_ + 2, text_.size());
      EnterLine(line_ + 1);
      return;
    }
    at_ = unit_ == ReadingUnit::Character ? at_ + ClusterLength(text_, at_, lineEnd_) : WordStep();
  }

  // A walk on to the last unit of the plain stretch here before limit
  // (core/utf8_plain_characters.h, core/utf8_plain_words.h); the units it
  // passed. A counting walk skips most of a day this way.
  std::uint64_t SkipPlain(std::size_t limit) {
    if (at_ >= lineEnd_) return 0;
    if (unit_ == ReadingUnit::Character) {
      // Characters run on over line breaks: the walk enters the line the
      // stretch's last character is in.
      const PlainCharacters run = SkipPlainCharacters(text_, at_, limit);
      at_ = run.last;
      if (at_ > lineEnd_) EnterLine(lines_.LineOf(at_));
      return run.before;
    }
    if (word_.end > at_) return 0;  // inside an ASCII word, which the rules read
    const std::size_t end = std::min(limit, lineEnd_);
    const PlainWords run = SkipPlainWords(text_, at_, end, end == lineEnd_);
    at_ = run.last;
    // A stretch that runs to the line's end has its last unit end there:
    // the walk goes on at the CR LF, when that lies before limit.
    if (run.reachesLimit && lineEnd_ < limit && lineEnd_ < text_.size()) {
      at_ = lineEnd_;
      return run.before + 1;
    }
    return run.before;
  }

 private:
  void EnterLine(std::size_t line) {
    line_ = std::min(line, lines_.Count() - 1);
    lineEnd_ = lines_.End(line_);
    word_ = {};
    tokens_.reset();
  }

  std::size_t WordStep() {
    const std::size_t at = at_;
    if (word_.end <= at) {
      const CharacterKind kind = ClusterKind(text_, at, lineEnd_);
      if (kind == CharacterKind::AsciiWord) {
        word_ = ReadAsciiWord(at);
      } else if (kind == CharacterKind::Punctuation) {
        return SkipBlanks(at + ClusterLength(text_, at, lineEnd_));
      } else {
        const std::size_t end = Run(at, kind);
        return kind == CharacterKind::Blank ? end : SkipBlanks(end);
      }
    }
    // At most kLongestWord characters of the word from at: as many bytes
    // hold no more.
    std::size_t end = word_.end;
    if (end - at > kLongestWord) end = PastClusters(at, kLongestWord, word_.end);
    if (word_.link)
      for (std::size_t i = at + 1; i < end; ++i)
        if (text_[i - 1] == '/' && text_[i] != '/') return i;
    if (end < word_.end) return end;
    word_ = {};
    return SkipBlanks(end);
  }

  // Past at most kLongestWord characters of the kind from at.
  std::size_t Run(std::size_t at, CharacterKind kind) const {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text_.data());
    for (std::size_t n = 0; n < kLongestWord && at < lineEnd_;) {
      if (kind == CharacterKind::Blank && bytes[at] == ' ') {
        // Blanks of a run of ' ' but its last (a mark may join that one)
        // are a character each.
        const std::size_t most = std::min(lineEnd_, at + (kLongestWord - n) + 1);
        const std::size_t spaces = SpaceRunEnd(bytes, at, most) - 1 - at;
        if (spaces > 0) {
          at += spaces;
          n += spaces;
          continue;
        }
      }
      if (ClusterKind(text_, at, lineEnd_) != kind) break;
      at += ClusterLength(text_, at, lineEnd_);
      ++n;
    }
    return at;
  }
  std::size_t SkipBlanks(std::size_t at) const { return Run(at, CharacterKind::Blank); }

  std::size_t ClusterEnd(std::size_t from, std::size_t to) const {
    return PastClusters(from, std::numeric_limits<std::size_t>::max(), to);
  }

  // Past up to count clusters from `from`, the last of them the first that
  // reaches to. A run of ASCII bytes is passed at once but for its last
  // byte, which a mark after it may join.
  std::size_t PastClusters(std::size_t from, std::size_t count, std::size_t to) const {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text_.data());
    while (count > 0 && from < to) {
      const std::size_t ascii = AsciiRunEnd(bytes, from, to - from > count ? from + count + 1 : to);
      if (ascii - from >= 2) {
        const std::size_t single = std::min(count, ascii - 1 - from);
        from += single;
        count -= single;
        if (count == 0) break;
      }
      from += ClusterLength(text_, from, lineEnd_);
      --count;
    }
    return from;
  }

  AsciiWordSpan ReadAsciiWord(std::size_t start) {
    const std::size_t cell = start / kAsciiWordCell;
    const std::size_t limit = std::min(lineEnd_, (cell + 2) * kAsciiWordCell);
    if (!tokens_ || tokensCell_ != cell) {
      tokens_.emplace(text_, limit);
      tokensCell_ = cell;
    }
    AsciiWordSpan word{start, start + ClusterLength(text_, start, lineEnd_), false};
    if (IsAsciiByte(text_, start)) {
      const AsciiToken token = tokens_->TokenAt(start);
      word.end = ClusterEnd(start, token.end);
      word.link = token.link;
    }
    while (!word.link && word.end < limit) {
      if (ClusterKind(text_, word.end, lineEnd_) != CharacterKind::AsciiWord) break;
      if (IsAsciiByte(text_, word.end)) {
        if (IsAsciiByte(text_, word.end - 1)) break;  // the token before ended there
        const AsciiToken token = tokens_->TokenAt(word.end);
        if (token.link) break;
        word.end = ClusterEnd(word.end, token.end);
      } else {
        word.end += ClusterLength(text_, word.end, lineEnd_);
      }
    }
    return word;
  }

  std::string_view text_;
  const LineIndex& lines_;
  ReadingUnit unit_;
  std::size_t at_;
  std::size_t line_ = 0;
  std::size_t lineEnd_ = 0;
  AsciiWordSpan word_;  // the ASCII word at_ lies inside, if it started before
  std::optional<AsciiTokenReader> tokens_;
  std::size_t tokensCell_ = 0;
};

std::vector<Place>& PlacesOf(const LineIndex& lines, ReadingUnit unit) {
  return lines.Tally().utf8Points[unit == ReadingUnit::Character ? 0 : 1];
}

// The last checkpoint a text of that size has: one at each block boundary
// inside it.
std::size_t LastPlace(std::size_t size) { return size == 0 ? 0 : (size - 1) / kPlaceBlock; }

// Whether a unit starts at at, inside a line after its start, with nothing
// carried from before it, so that a walk from there goes on as from the
// line's start. Two ASCII characters never join, so a cluster starts at the
// second of them (inside a line, which holds no CR LF). A word unit starts
// at an ASCII character after an ASCII blank that starts a cluster: whatever
// unit holds the blank ends at the first character after it that is no
// blank, since no word holds a blank.
bool StartsAfresh(std::string_view text, ReadingUnit unit, std::size_t lineStart, std::size_t at) {
  if (!IsAsciiByte(text, at) || !IsAsciiByte(text, at - 1)) return false;
  if (unit == ReadingUnit::Character) return true;
  return IsBlankCode(static_cast<unsigned char>(text[at - 1])) && !IsBlankCode(static_cast<unsigned char>(text[at])) &&
         (at - 1 == lineStart || IsAsciiByte(text, at - 2));
}

// Checkpoints walked to on the calling thread alone; more are shared out
// among the processors, each walking the blocks that follow a place where
// the rules start afresh (a line start, or two ASCII bytes as StartsAfresh
// reads them): a first count of a whole day reads it at the speed of
// several.
constexpr std::size_t kPlaceBlocksForOneThread = 256;

// The checkpoints of the blocks from firstBlock to lastBlock, walked from
// the unit start from, their counts from it; then on to stop (a unit start
// after them, or the end of the text): the units between from and stop.
std::uint64_t WalkBlocks(std::string_view text, const LineIndex& lines, ReadingUnit unit, Place from,
                         std::size_t firstBlock, std::size_t lastBlock, std::size_t stop, std::vector<Place>& found) {
  UnitWalker walk(text, lines, unit, from);
  Place last = walk.Here(0);
  std::uint64_t before = 0;
  found.reserve(lastBlock + 1 - firstBlock);
  for (std::size_t block = firstBlock; block <= lastBlock; ++block) {
    const std::size_t boundary = block * kPlaceBlock;
    while (!walk.AtEnd() && walk.At() <= boundary) {
      before += walk.SkipPlain(boundary + 1);
      last = walk.Here(before);
      walk.Step();
      ++before;
    }
    found.push_back(last);
  }
  // The unit found last starts at or before the last boundary: the count
  // goes on from the walk's place, after it.
  while (!walk.AtEnd() && walk.At() < stop) {
    before += walk.SkipPlain(stop);
    walk.Step();
    ++before;
  }
  return before;
}

// How far into a line a share of a first count looks for a place to start
// from before it starts at the next line.
constexpr std::size_t kAfreshSearch = std::size_t{1} << 16;

// The first place at or after offset, and before limit, where a walk starts
// afresh: a line start, or a place in a line where StartsAfresh; limit when
// there is none.
std::size_t AfreshFrom(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset,
                       std::size_t limit) {
  const std::size_t line = lines.LineOf(offset);
  const std::size_t lineStart = lines.Start(line);
  if (lineStart == offset) return std::min(offset, limit);
  const std::size_t searched = std::min({lines.End(line), offset + kAfreshSearch, limit});
  for (std::size_t at = offset; at < searched; ++at)
    if (StartsAfresh(text, unit, lineStart, at)) return at;
  return line + 1 < lines.Count() ? std::min(lines.Start(line + 1), limit) : limit;
}

// The checkpoints up to the index, walked to from the last one known: the
// unit start at or before each block's boundary.
const Place& PlaceAt(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t index) {
  std::vector<Place>& points = PlacesOf(lines, unit);
  if (points.empty()) points.push_back({});
  if (points.size() > index) return points[index];
  const Place known = points.back();
  const std::size_t firstMissing = points.size();
  const std::size_t missing = index + 1 - firstMissing;
  const unsigned threads = missing < kPlaceBlocksForOneThread ? 1 : SideBySideThreads();
  // Runs of blocks, each from the first place that starts afresh after the
  // boundary before its first; a run whose blocks hold none joins the one
  // before.
  const std::size_t end = std::min(text.size(), index * kPlaceBlock + 1);
  std::vector<Place> starts{known};
  std::vector<std::size_t> firstBlocks{firstMissing};
  const std::size_t share = (missing + threads - 1) / threads;
  for (std::size_t block = firstMissing + share; block <= index; block += share) {
    const std::size_t start = AfreshFrom(text, lines, unit, (block - 1) * kPlaceBlock + 1, end);
    if (start >= end || start <= starts.back().at) continue;
    starts.push_back({start, 0, 0, 0, false});
    firstBlocks.push_back((start + kPlaceBlock - 1) / kPlaceBlock);
  }
  const std::size_t runs = starts.size();
  std::vector<std::vector<Place>> found(runs);
  std::vector<std::uint64_t> units(runs);
  RunSideBySide(runs, [&](std::size_t run) {
    const bool lastRun = run + 1 == runs;
    units[run] = WalkBlocks(text, lines, unit, starts[run], firstBlocks[run],
                            lastRun ? index : firstBlocks[run + 1] - 1, lastRun ? 0 : starts[run + 1].at, found[run]);
  });
  points.reserve(index + 1);
  std::uint64_t before = known.before;
  for (std::size_t run = 0; run < runs; ++run) {
    for (Place point : found[run]) {
      point.before += before;
      points.push_back(point);
    }
    before += units[run];
  }
  return points[index];
}

// A unit start to walk from to reach offset (inside the text): its line's
// start, or a checkpoint when the line began long before.
Place PlaceToWalkFrom(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset) {
  const std::size_t lineStart = lines.Start(lines.LineOf(offset));
  const std::size_t block = offset / kPlaceBlock;
  const std::vector<Place>& points = PlacesOf(lines, unit);
  if (points.size() > block && points[block].at >= lineStart) return points[block];
  if (offset - lineStart <= 2 * kPlaceBlock) return {lineStart, 0, 0, 0, false};
  for (std::size_t at = offset; at > lineStart && offset - at < kAsciiPairLookBack; --at)
    if (StartsAfresh(text, unit, lineStart, at)) return {at, 0, 0, 0, false};
  const Place& point = PlaceAt(text, lines, unit, block);
  return point.at >= lineStart ? point : Place{lineStart, 0, 0, 0, false};
}

// The walk at the unit that holds offset (inside the text).
UnitWalker WalkerHolding(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset) {
  UnitWalker walk(text, lines, unit, PlaceToWalkFrom(text, lines, unit, offset));
  for (;;) {
    const Place here = walk.Here(0);
    walk.Step();
    if (walk.AtEnd() || walk.At() > offset) return UnitWalker(text, lines, unit, here);
  }
}

// How many units start before at.
std::uint64_t UnitsBeforePlace(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t at) {
  const std::size_t index = std::min(at / kPlaceBlock, LastPlace(text.size()));
  const Place point = PlaceAt(text, lines, unit, index);
  UnitWalker walk(text, lines, unit, point);
  std::uint64_t units = point.before;
  while (!walk.AtEnd() && walk.At() < at) {
    units += walk.SkipPlain(at);
    walk.Step();
    ++units;
  }
  return units;
}

// Where the unit starts before which index units start, index below the
// units counted so far.
std::size_t UnitStartOfIndex(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::uint64_t index) {
  const std::vector<Place>& points = PlacesOf(lines, unit);
  const auto after = std::upper_bound(points.begin(), points.end(), index,
                                      [](std::uint64_t units, const Place& point) { return units < point.before; });
  const Place from = after == points.begin() ? Place{} : *(after - 1);
  UnitWalker walk(text, lines, unit, from);
  for (std::uint64_t units = from.before; units < index && !walk.AtEnd(); ++units) walk.Step();
  return walk.At();
}

// Back from at by magnitude units, or until the walk has passed below
// bound.
std::size_t WalkBackUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t at,
                          std::uint64_t magnitude, std::size_t bound, std::uint64_t& steps) {
  // The last starts before at, from a place before it, as many as are
  // still to go and the ring holds.
  const auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(magnitude, kRingOfStarts));
  std::vector<std::size_t> ring(kept);
  while (steps < magnitude && at > 0 && at >= bound) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(magnitude - steps, kept));
    UnitWalker walk(text, lines, unit, PlaceToWalkFrom(text, lines, unit, at - 1));
    std::size_t seen = 0;
    while (!walk.AtEnd() && walk.At() < at) {
      ring[seen % wanted] = walk.At();
      ++seen;
      walk.Step();
    }
    const std::size_t taken = std::min(seen, wanted);
    at = ring[(seen - taken) % wanted];
    steps += taken;
  }
  return at;
}

}  // namespace

std::size_t Utf8UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset) {
  if (unit == ReadingUnit::Paragraph) return UnitStart(text, lines, unit, offset);
  if (offset >= text.size()) return text.size();
  const std::size_t lineEnd = lines.End(lines.LineOf(offset));
  if (offset >= lineEnd) return lineEnd;  // the CR LF
  return WalkerHolding(text, lines, unit, offset).At();
}

std::size_t Utf8UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start) {
  if (unit == ReadingUnit::Paragraph) return UnitEnd(text, lines, unit, start);
  if (start >= text.size()) return text.size();
  UnitWalker walk = WalkerHolding(text, lines, unit, start);
  walk.Step();
  return walk.At();
}

std::size_t Utf8MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                            bool forward, std::uint64_t magnitude, std::uint64_t& steps) {
  const std::size_t at = std::min(start, text.size());
  steps = 0;
  if (!forward) {
    const std::size_t bound = magnitude <= kUtf8WalkedUnits || at < 2 * kPlaceBlock ? 0 : at - 2 * kPlaceBlock;
    const std::size_t back = WalkBackUnits(text, lines, unit, at, magnitude, bound, steps);
    if (steps == magnitude || back == 0) return back;
    steps = 0;
  } else {
    if (at >= text.size()) return at;
    UnitWalker walk = WalkerHolding(text, lines, unit, at);
    const std::size_t bound = at + 2 * kPlaceBlock;
    while (steps < magnitude && !walk.AtEnd() && (magnitude <= kUtf8WalkedUnits || walk.At() < bound)) {
      walk.Step();
      ++steps;
    }
    if (steps == magnitude || walk.AtEnd()) return walk.At();
    steps = 0;
  }
  // A long move is counted, not walked: the units before start and before
  // the end of the text, from the checkpoints, and a walk of at most a
  // block to where it stops.
  const std::uint64_t before = UnitsBeforePlace(text, lines, unit, at);
  if (!forward) {
    if (magnitude >= before) {
      steps = before;
      return 0;
    }
    steps = magnitude;
    return UnitStartOfIndex(text, lines, unit, before - magnitude);
  }
  const std::uint64_t after = UnitsBeforePlace(text, lines, unit, text.size()) - before;
  if (magnitude >= after) {
    steps = after;
    return text.size();
  }
  steps = magnitude;
  return UnitStartOfIndex(text, lines, unit, before + magnitude);
}

bool Utf8CharacterStarts::StartsAt(std::size_t at) {
  if (at >= text_.size()) return true;
  if (!placed_ || at < at_ || at - at_ > 2 * kPlaceBlock) {
    at_ = Utf8UnitStart(text_, lines_, ReadingUnit::Character, at);
    lineEnd_ = lines_.End(lines_.LineOf(at_));
    placed_ = true;
  }
  while (at_ < at) {
    if (at_ >= lineEnd_) {  // the CR LF
      at_ = std::min(lineEnd_ + 2, text_.size());
      lineEnd_ = lines_.End(lines_.LineOf(at_));
    } else {
      at_ += ClusterLength(text_, at_, lineEnd_);
    }
  }
  return at_ == at;
}

}  // namespace trinoke
