#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/display_line_starts.h"
#include "core/line_index.h"
#include "core/text_encoding.h"
#include "core/text_wrap.h"

namespace trinoke {

// What a text line costs the layout in memory beside its bytes: its start
// in the line index, its count of display lines, its node of the tree over
// the counts (four bytes each) and its mark of an exact count, rounded up.
// A text of many short lines costs more here than in its bytes.
inline constexpr std::size_t kLayoutBytesPerLine = 13;

// A display line: the row-th display line of text line `line`.
struct RowPosition {
  std::size_t line = 0;
  std::size_t row = 0;
  auto operator<=>(const RowPosition&) const = default;
};

// A text word-wrapped into display lines, laid out lazily: a text line is
// wrapped only as far as someone asks for its display lines, so a view of a
// huge text costs what it shows. Lines not yet laid out count with an
// estimate of their display lines (their bytes at an average width), which
// is what a scroll bar can show; the estimate becomes exact as they are laid
// out. Moving by display lines and the first and last display lines are
// always exact.
class WrappedText {
 public:
  WrappedText() = default;

  const std::string& Text() const { return text_; }
  const LineIndex& Lines() const { return lines_; }
  // How the text's bytes stand for its characters: what a character is and
  // where a row may end.
  TextEncoding Encoding() const { return encoding_; }

  // Each changes the text, its line index and its layout together, or, when
  // memory runs out, none of them.
  void SetText(std::string text, TextEncoding encoding = TextEncoding::kShiftJis);
  void Append(std::string_view more);
  // The empty text, which needs no memory: it cannot fail.
  void Clear() noexcept;

  // A new font or width: everything is laid out again. averageWidth is the
  // pixels an average byte takes, for the estimates.
  void SetLayout(CharacterWidths* widths, int wrapWidth, int averageWidth);

  std::size_t RowStart(RowPosition position);
  // Where the next display line of the same text line starts, or the line's
  // end for its last display line.
  std::size_t RowEnd(RowPosition position);
  bool IsLastRowOfLine(RowPosition position);
  // The display line that shows offset; an offset at a wrap point starts
  // the next display line.
  RowPosition RowOf(std::size_t offset);
  // The exact number of display lines of one text line.
  std::size_t RowCount(std::size_t line);

  RowPosition First() const { return {}; }
  RowPosition Last();
  // From position by rows display lines (backward when negative), stopping
  // at the first and last display lines; moved tells how far it went.
  RowPosition Move(RowPosition from, std::ptrdiff_t rows, std::ptrdiff_t* moved = nullptr);

  // The estimate: display lines in all, and the index of a display line.
  std::size_t EstimatedRows() const { return Prefix(counts_.size()); }
  std::size_t EstimatedIndex(RowPosition position) const { return Prefix(position.line) + position.row; }
  // The display line at that index of the estimate, as near as its text line
  // has display lines.
  RowPosition AtEstimatedIndex(std::size_t index);

  // Exact indexes, at the price of laying out every line before.
  std::size_t ExactRows();
  std::size_t ExactIndex(RowPosition position);
  // The display line of that exact index; false past the end.
  bool AtExactIndex(std::size_t index, RowPosition& position);

 private:
  struct LineRows {
    DisplayLineStarts starts;  // display line starts found so far
    bool complete = false;
  };

  void ResetLayout();
  void ResetLine(std::size_t line);
  std::size_t Estimate(std::size_t bytes) const;
  // Lays out line until it has row + 1 display lines, or a display line that
  // reaches past offset, or it is complete. Returns the line's rows, or
  // nullptr for a line of a single display line.
  const LineRows* LayOut(std::size_t line, std::size_t row, std::size_t offset);
  void SetCount(std::size_t line, std::size_t count);
  void ForgetFarLines(std::size_t keep);
  void LayOutLinesBefore(std::size_t line);
  // The exact display lines of one text line, laid out from its start and
  // kept nowhere: what threads side by side may ask at once.
  std::size_t CountRows(std::size_t line) const;
  // Whether the lines [first, last) are many enough to be counted side by
  // side.
  bool CountsSideBySide(std::size_t first, std::size_t last) const;
  // Counts every line of [first, last) not yet exact, shared among threads
  // side by side, and marks them exact.
  void CountLinesSideBySide(std::size_t first, std::size_t last);

  // The text line that holds the display line of that index of the
  // estimate (below EstimatedRows()), and its row there.
  std::size_t EstimatedLineOf(std::size_t index, std::size_t* rowInLine = nullptr) const;

  // A Fenwick tree over the display-line counts of the text lines.
  std::size_t Prefix(std::size_t lines) const;
  void AddToCount(std::size_t line, std::int64_t delta);
  void BuildTree();
  // The tree's nodes of the lines [first, last), as if the text began at
  // first: what threads side by side may build at once, each for its lines.
  void BuildTreeOfLines(std::size_t first, std::size_t last);
  // Completes the trees of the parts that bounds holds (a part from each
  // bound to the next, the first from line 0, the last to the last line).
  void JoinTreesOfLines(const std::vector<std::size_t>& bounds);

  std::string text_;
  TextEncoding encoding_ = TextEncoding::kShiftJis;
  LineIndex lines_;
  CharacterWidths* widths_ = nullptr;
  int wrapWidth_ = 1;
  int averageWidth_ = 1;

  // Display lines of each text line, estimated or exact; the empty text
  // has one line of one display line.
  std::vector<std::uint32_t> counts_{1};
  std::vector<bool> exact_{false};
  std::vector<std::uint32_t> tree_{0, 1};
  std::size_t exactPrefix_ = 0;  // the lines before this are all exact
  // The display line starts of text lines of more than one display line;
  // lines far from where the view looks are forgotten and laid out again
  // when needed.
  std::unordered_map<std::size_t, LineRows> rows_;
};

}  // namespace trinoke
