#include "core/reading_units.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/character_count.h"
#include "core/characters_back.h"
#include "core/shift_jis.h"
#include "core/side_by_side.h"
#include "core/text_navigation.h"
#include "core/text_wrap.h"
#include "core/utf8_reading_units.h"
#include "core/word_count.h"

namespace trinoke {
namespace {

constexpr std::size_t kNoPiece = static_cast<std::size_t>(-1);

// A whole day is walked a character at a time when a reader counts all its
// units, so the character's length and kind are looked up in tables rather
// than worked out each time.
struct Tables {
  std::array<bool, 256> lead{};
  std::array<CharacterKind, 65536> kind{};
};
const Tables& Lookup() {
  static const Tables tables = [] {
    Tables made;
    for (unsigned byte = 0; byte < 256; ++byte) made.lead[byte] = IsShiftJisLeadByte(static_cast<unsigned char>(byte));
    for (unsigned code = 0; code < 65536; ++code) made.kind[code] = KindOf(code);
    return made;
  }();
  return tables;
}

bool IsLead(std::string_view text, std::size_t offset) {
  return Lookup().lead[static_cast<unsigned char>(text[offset])];
}

// CharacterLength, as the text view reads a line.
std::size_t LengthAt(std::string_view text, std::size_t offset, std::size_t lineEnd) {
  return IsLead(text, offset) && offset + 1 < lineEnd ? 2 : 1;
}

CharacterKind KindAt(std::string_view text, std::size_t offset, std::size_t lineEnd) {
  const auto first = static_cast<unsigned char>(text[offset]);
  if (!Lookup().lead[first] || offset + 1 >= lineEnd) return Lookup().kind[first];
  return Lookup().kind[(static_cast<unsigned>(first) << 8) | static_cast<unsigned char>(text[offset + 1])];
}

// The start of the character that holds offset, inside the line that starts
// at lineStart: back over the bytes that may be lead bytes, to one that
// cannot be (it ends a character) or to the line's start; from there the
// characters pair those bytes up.
std::size_t CharacterStartInLine(std::string_view text, std::size_t lineStart, std::size_t offset) {
  std::size_t run = offset;
  while (run > lineStart && IsLead(text, run - 1)) --run;
  return (offset - run) % 2 == 0 ? offset : offset - 1;
}

std::size_t CharacterStart(std::string_view text, const LineIndex& lines, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  const std::size_t line = lines.LineOf(offset);
  const std::size_t end = lines.End(line);
  if (offset >= end) return end;  // inside the CR LF
  return CharacterStartInLine(text, lines.Start(line), offset);
}

std::size_t CharacterEnd(std::string_view text, const LineIndex& lines, std::size_t start) {
  if (start >= text.size()) return text.size();
  const std::size_t line = lines.LineOf(start);
  const std::size_t end = lines.End(line);
  if (start >= end) return lines.Start(line + 1);
  return start + LengthAt(text, start, end);
}

// Words are read in pieces of about kWordPiece bytes where they are longer:
// a piece starts at the first character at or after a multiple of
// kWordPiece when no word starts in the kWordPiece bytes before that
// multiple. Whether a place starts a word or a piece is known from at most
// twice kWordPiece bytes before it, so a step costs what it passes over
// even in a line of megabytes of one letter.
bool CrossesPiece(std::size_t before, std::size_t at) { return before / kWordPiece < at / kWordPiece; }
std::size_t PieceMultiple(std::size_t at) { return at / kWordPiece * kWordPiece; }

// The word or piece that holds the character at back.At(), reading back.
std::size_t WordStartInLine(std::string_view text, std::size_t lineStart, std::size_t lineEnd, CharactersBack& back) {
  std::size_t piece = kNoPiece;  // a piece's start met on the way, if no word starts near before it
  while (!back.AtLineStart()) {
    const std::size_t at = back.At();
    if (piece != kNoPiece && at + kWordPiece < PieceMultiple(piece)) return piece;
    const CharacterKind kind = KindAt(text, at, lineEnd);
    const std::size_t before = back.Previous();
    if (StartsWord(KindAt(text, before, lineEnd), kind)) {
      return piece != kNoPiece && at + kWordPiece < PieceMultiple(piece) ? piece : at;
    }
    if (piece == kNoPiece && CrossesPiece(before, at)) piece = at;
  }
  return piece != kNoPiece && lineStart + kWordPiece < PieceMultiple(piece) ? piece : lineStart;
}

std::size_t WordStart(std::string_view text, const LineIndex& lines, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  const std::size_t line = lines.LineOf(offset);
  const std::size_t start = lines.Start(line);
  const std::size_t end = lines.End(line);
  if (offset >= end) return end;
  CharactersBack back(text, start, CharacterStartInLine(text, start, offset));
  return WordStartInLine(text, start, end, back);
}

std::size_t WordEnd(std::string_view text, const LineIndex& lines, std::size_t start) {
  if (start >= text.size()) return text.size();
  const std::size_t line = lines.LineOf(start);
  const std::size_t lineStart = lines.Start(line);
  const std::size_t end = lines.End(line);
  if (start >= end) return lines.Start(line + 1);
  // Where the word this piece belongs to starts, as far as it matters: a
  // piece starts at the next multiple when that is more than kWordPiece
  // bytes after it.
  std::size_t wordStart = start;
  if (start > lineStart) {
    CharactersBack back(text, lineStart, start);
    const CharacterKind kind = KindAt(text, start, end);
    if (!StartsWord(KindAt(text, back.Previous(), end), kind)) wordStart = 0;  // a piece: its word began long before
  }
  CharacterKind previous = KindAt(text, start, end);
  std::size_t before = start;
  std::size_t at = start + LengthAt(text, start, end);
  while (at < end) {
    const CharacterKind kind = KindAt(text, at, end);
    if (StartsWord(previous, kind)) break;
    if (CrossesPiece(before, at) && wordStart + kWordPiece < PieceMultiple(at) && start < PieceMultiple(at)) break;
    previous = kind;
    before = at;
    at += LengthAt(text, at, end);
  }
  return at;
}

std::size_t ParagraphStart(std::string_view text, const LineIndex& lines, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  return lines.Start(lines.LineOf(offset));
}

std::size_t ParagraphEnd(std::string_view text, const LineIndex& lines, std::size_t start) {
  if (start >= text.size()) return text.size();
  const std::size_t line = lines.LineOf(start);
  return line + 1 < lines.Count() ? lines.Start(line + 1) : text.size();
}

// Over words of one line from a word (or piece) start, in one pass: each
// character's kind is read once, whatever the count.
std::size_t WordsForward(std::string_view text, std::size_t lineStart, std::size_t end, std::size_t at,
                         std::uint64_t count, std::uint64_t& moved, std::size_t limit) {
  // Where the word being read started, as far as pieces need it: long
  // before, when at starts a piece rather than a word.
  std::size_t wordStart = at;
  if (at > lineStart) {
    CharactersBack back(text, lineStart, at);
    if (!StartsWord(KindAt(text, back.Previous(), end), KindAt(text, at, end))) wordStart = 0;
  }
  CharacterKind previous = KindAt(text, at, end);
  std::size_t before = at;
  at += LengthAt(text, at, end);
  while (at < end) {
    const CharacterKind kind = KindAt(text, at, end);
    const bool startsWord = StartsWord(previous, kind);
    if (startsWord || (CrossesPiece(before, at) && wordStart + kWordPiece < PieceMultiple(at))) {
      if (++moved == count || at >= limit) return at;
      if (startsWord) wordStart = at;
    }
    previous = kind;
    before = at;
    at += LengthAt(text, at, end);
  }
  // The line's end: its CR LF, or the end of the text.
  ++moved;
  return at;
}

// Stops at limit, a unit start, when it comes before the count.
std::size_t Forward(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t at,
                    std::uint64_t count, std::uint64_t& moved, std::size_t limit = static_cast<std::size_t>(-1)) {
  moved = 0;
  if (unit == ReadingUnit::Paragraph) {
    if (at >= text.size()) return at;
    // Lines are counted, not walked: the last line's end is one more.
    const std::size_t line = lines.LineOf(at);
    const std::uint64_t after = lines.Count() - 1 - line;
    if (count <= after) {
      moved = count;
      return lines.Start(line + static_cast<std::size_t>(count));
    }
    // The end of the text is one more, unless the last line starts there.
    moved = lines.Start(lines.Count() - 1) < text.size() ? after + 1 : after;
    return text.size();
  }
  while (moved < count && at < text.size() && at < limit) {
    const std::size_t line = lines.LineOf(at);
    const std::size_t end = lines.End(line);
    if (at >= end) {
      at = lines.Start(line + 1);
      ++moved;
      continue;
    }
    // The rest of the line without asking the index again.
    if (unit == ReadingUnit::Character) {
      while (moved < count && at < end) {
        at += LengthAt(text, at, end);
        ++moved;
      }
    } else {
      at = WordsForward(text, lines.Start(line), end, at, count, moved, limit);
    }
  }
  return at;
}

std::size_t Backward(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t at,
                     std::uint64_t count, std::uint64_t& moved) {
  moved = 0;
  if (unit == ReadingUnit::Paragraph) {
    if (at == 0) return at;
    // at starts its line, or is the end of a text whose last line it ends:
    // then the first step back is to that line's start.
    const std::size_t line = lines.LineOf(at);
    const bool inside = lines.Start(line) < at;
    const std::uint64_t steps = std::min<std::uint64_t>(count, line + (inside ? 1 : 0));
    moved = steps;
    return lines.Start(line + (inside ? 1 : 0) - static_cast<std::size_t>(steps));
  }
  while (moved < count && at > 0) {
    const std::size_t line = lines.LineOf(at - 1);
    const std::size_t start = lines.Start(line);
    const std::size_t end = lines.End(line);
    if (at > end) {
      // From the next line's start back over this line's CR LF.
      at = end;
      ++moved;
      continue;
    }
    CharactersBack back(text, start, at);
    while (moved < count && !back.AtLineStart()) {
      if (unit == ReadingUnit::Character) {
        back.Previous();
      } else {
        back.Previous();
        const std::size_t word = WordStartInLine(text, start, end, back);
        back = CharactersBack(text, start, word);
      }
      ++moved;
    }
    at = back.At();
  }
  return at;
}

// Moves of up to this many units are walked; longer ones are counted from
// the checkpoints of the text's tally.
inline constexpr std::uint64_t kWalkedUnits = 256;

std::vector<UnitTally::Checkpoint>& PointsOf(const LineIndex& lines, ReadingUnit unit) {
  return lines.Tally().points[unit == ReadingUnit::Character ? 0 : 1];
}

// Whether a word unit start is a word's start rather than a piece's.
bool StartsWholeWord(std::string_view text, const LineIndex& lines, std::size_t at) {
  if (at >= text.size()) return true;
  const std::size_t line = lines.LineOf(at);
  const std::size_t start = lines.Start(line);
  const std::size_t end = lines.End(line);
  if (at == start || at >= end) return true;
  CharactersBack back(text, start, at);
  return StartsWord(KindAt(text, back.Previous(), end), KindAt(text, at, end));
}

// How many units start in [from, to), two unit starts (to may be the end of
// the text), counted a block of bytes at a time.
std::uint64_t UnitsBetween(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t from,
                           std::size_t to) {
  if (unit == ReadingUnit::Character) return CountCharacters(text, from, to);
  return CountWords(text, from, to, StartsWholeWord(text, lines, from));
}

// Checkpoints found on the calling thread alone; more are shared out among
// the processors, each counting a run of blocks that follow each other: a
// first count of a whole day reads it at the speed of several.
inline constexpr std::size_t kBlocksForOneThread = 64;

// The checkpoints after the one at first up to the one at last (a unit
// start), of the blocks (firstBlock, lastBlock], their counts from first;
// the units between first and last.
std::uint64_t CountRun(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t firstBlock,
                       std::size_t lastBlock, std::size_t first, std::size_t last,
                       std::vector<UnitTally::Checkpoint>& found) {
  if (unit == ReadingUnit::Word) {
    // The count marks the checkpoints on its way.
    std::vector<WordMark> marks;
    marks.reserve(lastBlock - firstBlock);
    const std::uint64_t units =
        CountWords(text, first, last, StartsWholeWord(text, lines, first), UnitTally::kTallyBlock, &marks);
    for (const WordMark& mark : marks)
      if (mark.multiple > firstBlock * UnitTally::kTallyBlock) found.push_back({mark.at, mark.before});
    if (found.size() + 1 == lastBlock - firstBlock) {
      found.push_back({last, units});
      return units;
    }
    found.clear();  // a block without a word start: found one by one
  }
  std::size_t at = first;
  std::uint64_t before = 0;
  for (std::size_t block = firstBlock + 1; block <= lastBlock; ++block) {
    const std::size_t next = block == lastBlock ? last : UnitStart(text, lines, unit, block * UnitTally::kTallyBlock);
    before += UnitsBetween(text, lines, unit, at, next);
    found.push_back({next, before});
    at = next;
  }
  return before;
}

// The checkpoints of the tally up to the index, found from the last one
// known.
const UnitTally::Checkpoint& Checkpoint(std::string_view text, const LineIndex& lines, ReadingUnit unit,
                                        std::size_t index) {
  std::vector<UnitTally::Checkpoint>& points = PointsOf(lines, unit);
  if (points.empty()) points.push_back({});
  if (points.size() > index) return points[index];
  const std::size_t known = points.size() - 1;
  const std::size_t missing = index - known;
  const unsigned threads = missing < kBlocksForOneThread ? 1 : SideBySideThreads();
  // Runs of blocks, from checkpoints found by a look around their block's
  // boundary.
  const std::size_t share = (missing + threads - 1) / threads;
  std::vector<std::size_t> edges{known};
  std::vector<std::size_t> at{points[known].at};
  for (std::size_t edge = known + share; edge < index; edge += share) {
    edges.push_back(edge);
    at.push_back(UnitStart(text, lines, unit, edge * UnitTally::kTallyBlock));
  }
  edges.push_back(index);
  at.push_back(UnitStart(text, lines, unit, index * UnitTally::kTallyBlock));
  const std::size_t runs = edges.size() - 1;
  std::vector<std::vector<UnitTally::Checkpoint>> found(runs);
  std::vector<std::uint64_t> units(runs);
  const auto count = [&](std::size_t run) {
    units[run] = CountRun(text, lines, unit, edges[run], edges[run + 1], at[run], at[run + 1], found[run]);
  };
  RunSideBySide(runs, count);
  points.reserve(index + 1);
  std::uint64_t before = points[known].before;
  for (std::size_t each = 0; each < runs; ++each) {
    for (const UnitTally::Checkpoint& point : found[each]) points.push_back({point.at, before + point.before});
    before += units[each];
  }
  return points[index];
}

// The last checkpoint a text of that size has: one at each block boundary
// inside it.
std::size_t LastCheckpoint(std::size_t size) { return size == 0 ? 0 : (size - 1) / UnitTally::kTallyBlock; }

// How many units start before at, a unit start or the end of the text.
std::uint64_t UnitsBefore(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t at) {
  const std::size_t index = std::min(at / UnitTally::kTallyBlock, LastCheckpoint(text.size()));
  const UnitTally::Checkpoint& point = Checkpoint(text, lines, unit, index);
  return point.before + UnitsBetween(text, lines, unit, point.at, at);
}

// Where the unit starts before which index units start (index below the
// text's units).
std::size_t UnitStartAt(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::uint64_t index) {
  // The last checkpoint with at most index units before it.
  const std::size_t last = LastCheckpoint(text.size());
  std::size_t point = 0;
  while (point < last && Checkpoint(text, lines, unit, point + 1).before <= index) ++point;
  const UnitTally::Checkpoint& from = Checkpoint(text, lines, unit, point);
  std::uint64_t steps = 0;
  return from.before == index ? from.at : Forward(text, lines, unit, from.at, index - from.before, steps);
}

}  // namespace

std::size_t UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset) {
  switch (unit) {
    case ReadingUnit::Character:
      return CharacterStart(text, lines, offset);
    case ReadingUnit::Word:
      return WordStart(text, lines, offset);
    case ReadingUnit::Paragraph:
      return ParagraphStart(text, lines, offset);
  }
  return offset;
}

std::size_t UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start) {
  switch (unit) {
    case ReadingUnit::Character:
      return CharacterEnd(text, lines, start);
    case ReadingUnit::Word:
      return WordEnd(text, lines, start);
    case ReadingUnit::Paragraph:
      return ParagraphEnd(text, lines, start);
  }
  return start;
}

std::size_t MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                        std::int64_t count, std::int64_t& moved) {
  start = std::min(start, text.size());
  moved = 0;
  if (count == 0) return start;
  // -(count + 1) + 1 is the magnitude even of the most negative count.
  const std::uint64_t magnitude =
      count > 0 ? static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(-(count + 1)) + 1;
  std::uint64_t steps = 0;
  if (unit == ReadingUnit::Paragraph || magnitude <= kWalkedUnits) {
    const std::size_t at = count > 0 ? Forward(text, lines, unit, start, magnitude, steps)
                                     : Backward(text, lines, unit, start, magnitude, steps);
    moved = count > 0 ? static_cast<std::int64_t>(steps) : -static_cast<std::int64_t>(steps);
    return at;
  }
  // A long move is counted, not walked: the units before start and before
  // the end of the text, from the checkpoints, and a walk of at most a
  // block to where it stops.
  const std::uint64_t before = UnitsBefore(text, lines, unit, start);
  if (count < 0) {
    if (magnitude >= before) {
      moved = -static_cast<std::int64_t>(before);
      return 0;
    }
    moved = count;
    return UnitStartAt(text, lines, unit, before - magnitude);
  }
  const std::uint64_t after = UnitsBefore(text, lines, unit, text.size()) - before;
  if (magnitude >= after) {
    moved = static_cast<std::int64_t>(after);
    return text.size();
  }
  moved = count;
  return UnitStartAt(text, lines, unit, before + magnitude);
}

std::size_t UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset,
                      TextEncoding encoding) {
  return encoding == TextEncoding::kUtf8 ? Utf8UnitStart(text, lines, unit, offset)
                                         : UnitStart(text, lines, unit, offset);
}

std::size_t UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                    TextEncoding encoding) {
  return encoding == TextEncoding::kUtf8 ? Utf8UnitEnd(text, lines, unit, start) : UnitEnd(text, lines, unit, start);
}

std::size_t MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                        std::int64_t count, std::int64_t& moved, TextEncoding encoding) {
  if (encoding != TextEncoding::kUtf8 || unit == ReadingUnit::Paragraph)
    return MoveByUnits(text, lines, unit, start, count, moved);
  moved = 0;
  if (count == 0) return std::min(start, text.size());
  const std::uint64_t magnitude =
      count > 0 ? static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(-(count + 1)) + 1;
  std::uint64_t steps = 0;
  const std::size_t at = Utf8MoveByUnits(text, lines, unit, start, count > 0, magnitude, steps);
  moved = count > 0 ? static_cast<std::int64_t>(steps) : -static_cast<std::int64_t>(steps);
  return at;
}

}  // namespace trinoke
