/*
 * Finds the unit around an offset and moves offsets from unit to unit, counting the steps really
 * made, negative when going back. At() gives a unit's span and FromStart() walks from a boundary,
 * using the box for rows and the core for characters, words and paragraphs. Move() joins them: it
 * first brings an offset inside a unit to that unit's edge, walks the remaining steps, and takes
 * one back where the end of the text is not allowed.
 */
#include "win/uia/unit_walk.h"

#include <algorithm>
#include <cstdint>

#include "core/reading_units.h"

namespace win::uia {
namespace {

trinoke::ReadingUnit CoreUnit(TextUnit unit) {
  switch (unit) {
    case TextUnit_Character:
      return trinoke::ReadingUnit::Character;
    case TextUnit_Word:
      return trinoke::ReadingUnit::Word;
    // Only paragraphs arrive here, because At() and FromStart() deal with rows and the whole text
    // before they ask.
    default:
      return trinoke::ReadingUnit::Paragraph;
  }
}

}  // namespace

UnitWalk::UnitWalk(AccessibleText& text, TextUnit unit)
    : text_(text), unit_(unit), length_(text.AccessibleBytes().size()) {}

// Format and page units fall in here besides the document, so for them the text is one single
// unit.
bool UnitWalk::IsWholeText() const {
  return unit_ != TextUnit_Character && unit_ != TextUnit_Word && unit_ != TextUnit_Line && unit_ != TextUnit_Paragraph;
}

TextSpan UnitWalk::At(std::size_t offset) const {
  offset = std::min(offset, length_);
  if (IsWholeText()) return {0, length_};
  if (unit_ == TextUnit_Line) return text_.RowSpan(offset);
  const std::string& bytes = text_.AccessibleBytes();
  const trinoke::LineIndex& lines = text_.AccessibleLines();
  const trinoke::ReadingUnit unit = CoreUnit(unit_);
  // At the end of the text a paragraph is the last line.
  if (offset == length_ && unit == trinoke::ReadingUnit::Paragraph) return {lines.Start(lines.Count() - 1), length_};
  const trinoke::TextEncoding encoding = text_.AccessibleEncoding();
  // The end is looked up from the unit's start, not from the offset, so both ends belong to the
  // same unit.
  const std::size_t start = trinoke::UnitStart(bytes, lines, unit, offset, encoding);
  return {start, trinoke::UnitEnd(bytes, lines, unit, start, encoding)};
}

std::size_t UnitWalk::FromStart(std::size_t start, long long count, long long& moved) const {
  moved = 0;
  if (IsWholeText()) {
    // One step to either end.
    if (count > 0 && start < length_) {
      moved = 1;
      return length_;
    }
    if (count < 0 && start > 0) moved = -1;
    return count < 0 ? 0 : start;
  }
  if (unit_ == TextUnit_Line) {
    std::ptrdiff_t rows = 0;
    const std::size_t at = text_.MoveByRows(start, static_cast<std::ptrdiff_t>(count), rows);
    moved = rows;
    return at;
  }
  std::int64_t units = 0;
  const std::size_t at = trinoke::MoveByUnits(text_.AccessibleBytes(), text_.AccessibleLines(), CoreUnit(unit_), start,
                                              count, units, text_.AccessibleEncoding());
  moved = units;
  return at;
}

int UnitWalk::Move(std::size_t& offset, int count, EndOfText end) const {
  offset = std::min(offset, length_);
  if (count == 0) return 0;
  const std::size_t original = offset;
  long long moved = 0;
  long long remaining = count;
  const TextSpan unit = At(offset);
  // The end of the text does not count as inside, so a forward move from there claims no step; a
  // backward one still goes to the last unit's start.
  const bool inside = unit.start < offset && offset < length_;
  if (inside && count > 0) {
    // From inside a unit, the first step forward is to its end...
    offset = unit.end;
    moved = 1;
    --remaining;
  } else if (unit.start < offset && count < 0) {
    // ...and back, to its start.
    offset = unit.start;
    moved = -1;
    ++remaining;
  }
  long long more = 0;
  offset = FromStart(offset, remaining, more);
  moved += more;
  // Example with kNever, the whole text as unit and 10 bytes: from 4, one step reaches 10 and is
  // undone to 4; from 0 it goes back to 0. Both report 0 steps.
  if (count > 0 && offset >= length_ && offset != original && !MayReachEnd(end)) {
    // The walk stops a step before the end: where it started, or at the
    // start of the last unit.
    if (inside && moved == 1) {
      offset = original;
    } else {
      // The offset has grown to reach length_, so length_ is at least 1 and the subtraction cannot
      // wrap.
      offset = At(length_ - 1).start;
    }
    --moved;
  }
  return static_cast<int>(moved);
}

bool UnitWalk::MayReachEnd(EndOfText end) const {
  if (end != EndOfText::kWhereAUnitStarts) return end == EndOfText::kAlways;
  // A unit starts at the end only if the one there is empty: a last line {8, 12} gives false, an
  // empty last line {12, 12} gives true.
  const TextSpan last = At(length_);
  return last.start == last.end;
}

}  // namespace win::uia
