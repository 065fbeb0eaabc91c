#pragma once

#include <cstddef>
#include <string_view>

namespace win {

// What the parts that answer the user and other programs ask of the text
// view: changes to the caret and the text that the view then shows
// everywhere (the drawing, the caret, the scroll bar, the screen readers'
// events).
class TextCommands {
 public:
  // A new selection; Up and Down aim afresh from it.
  virtual void Select(std::size_t anchor, std::size_t caret, bool afterWrap = false) = 0;
  // Up, Down, Page Up and Page Down: the caret aiming at goalX.
  virtual void StepVertically(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX) = 0;
  virtual void ScrollCaretIntoView() = 0;
  virtual void CopySelection() = 0;
  virtual void ReplaceSelection(std::string_view text) = 0;
  // After the margins changed.
  virtual void LayOutAgain() = 0;

 protected:
  ~TextCommands() = default;
};

}  // namespace win
