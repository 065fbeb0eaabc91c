#pragma once

#include <cstddef>

#include "win/uia/accessible_text.h"
#include "win/uia/automation_types.h"

namespace win::uia {

// A text pattern unit over a box: characters, words and paragraphs are the
// core's (core/reading_units.h), rows the view's; format, page and document
// are all the whole text, which has one look throughout and no pages. Every
// move goes forward from a known unit start and stops at the ends of the
// text, so it costs what it passes over, whatever the count.
class UnitWalk {
 public:
  // Whether a move forward may end at the end of the text.
  enum class EndOfText {
    kAlways,
    // Only where an empty unit starts there: after a last line break, or
    // for characters and words. A caret moved by rows stops on the last row
    // rather than after it, where it would read that row again.
    kWhereAUnitStarts,
    kNever,
  };

  UnitWalk(AccessibleText& text, TextUnit unit);

  // The unit that holds offset; at the end of the text an empty span for
  // characters and words, the last row or paragraph, or the whole text.
  TextSpan At(std::size_t offset) const;

  // Moves offset over count unit starts, forward or backward: from inside a
  // unit the first step goes to its end or its start. The number moved
  // comes back.
  int Move(std::size_t& offset, int count, EndOfText end) const;

 private:
  bool IsWholeText() const;
  bool MayReachEnd(EndOfText end) const;
  // From a unit start (or the end) by count units.
  std::size_t FromStart(std::size_t start, long long count, long long& moved) const;

  AccessibleText& text_;
  TextUnit unit_;
  std::size_t length_;
};

}  // namespace win::uia
