#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_encoding.h"
#include "core/wrapped_text.h"
#include "win/text_view/code_page_view.h"

namespace win {

// The caret and the selection of the text view: where the selection was
// started (the anchor) and where the caret is, which of two display lines
// the caret shows on at a wrap point, and the column Up and Down aim at.
class CaretSelection {
 public:
  // No column kept: Up and Down aim from where the caret stands.
  static constexpr int kNoGoal = -1;

  std::size_t Anchor() const { return anchor_; }
  std::size_t Caret() const { return caret_; }
  std::size_t Start() const { return std::min(anchor_, caret_); }
  std::size_t End() const { return std::max(anchor_, caret_); }
  bool Empty() const { return anchor_ == caret_; }
  // The caret at a wrap point shows at the end of the display line before
  // (after End, or a click past a wrapped line's end) rather than at the
  // start of the next.
  bool AfterWrap() const { return afterWrap_; }
  // Where Up and Down aim, in pixels from the row's start, kept while they
  // repeat so a short line in between does not pull the caret left.
  int GoalX() const { return goalX_; }

 private:
  friend class TextModel;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  bool afterWrap_ = false;
  int goalX_ = kNoGoal;
};

// What the text view shows: its text, wrapped into display lines, and the
// caret and selection in it, always inside the text.
class TextModel {
 public:
  // The text and its display lines; laying out is lazy, so even reading
  // them may lay out more.
  trinoke::WrappedText& Wrapped() { return wrapped_; }
  const std::string& Text() const { return wrapped_.Text(); }
  const trinoke::LineIndex& Lines() const { return wrapped_.Lines(); }
  std::size_t Length() const { return wrapped_.Text().size(); }
  const CaretSelection& Selection() const { return selection_; }
  trinoke::TextEncoding Encoding() const { return wrapped_.Encoding(); }

  // A new text, with the caret at its start; true when the caret or the
  // selection moved.
  bool SetText(std::string text, trinoke::TextEncoding encoding = trinoke::TextEncoding::kShiftJis);
  // The empty text, which cannot fail; true when the caret or the selection
  // moved.
  bool Clear() noexcept;
  // More text at the end, in the text's encoding: the display lines before
  // it stay as they are.
  void Append(std::string_view more);
  // The text in place of the selection, leaving the caret to the caller.
  void ReplaceSelection(std::string_view text);

  // What the ANSI answers give: the text in code page 932, and the places
  // in it; the text itself and its places for a Shift-JIS text.
  const std::string& CodePageText();
  std::size_t ToCodePage(std::size_t offset);
  std::size_t FromCodePage(std::size_t codePageOffset);
  // Code page 932 text in the text's encoding.
  std::string InEncoding(std::string_view codePageText) const;

  // A new caret and selection, held to the text. Every change of them but a
  // step of Up or Down comes here, so this is the one place the goal column
  // is given up. True when the anchor or the caret moved.
  bool Select(std::size_t anchor, std::size_t caret, bool afterWrap = false);
  // Up, Down, Page Up and Page Down: the caret to another row, aiming at
  // goalX, which stays for the next step.
  bool StepVertically(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX);

  // The display line the caret shows on.
  trinoke::RowPosition CaretRow();

 private:
  bool Place(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX);

  trinoke::WrappedText wrapped_;
  CaretSelection selection_;
  CodePageView codePage_;
};

}  // namespace win
