#pragma once

#include "win/base/win32.h"
#include "win/text_view/text_commands.h"
#include "win/text_view/text_layout.h"
#include "win/text_view/text_model.h"
#include "win/text_view/text_scroller.h"

namespace win {

// The text view's answers to the messages of a read-only multi-line EDIT
// (EM_GETSEL, EM_SETSEL, EM_LINEINDEX, EM_POSFROMCHAR, ...), for the
// program, its tests and tools that read edit controls by their messages.
// Display-line numbers are exact, as EDIT's are.
class EditMessages {
 public:
  EditMessages(TextModel& model, TextLayout& layout, TextScroller& scroller, TextCommands& commands)
      : model_(model), layout_(layout), scroller_(scroller), commands_(commands) {}

  // False for a message that is not EDIT's.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  LRESULT LineFromCharacter(WPARAM offset);
  LRESULT LineIndex(WPARAM line);
  LRESULT LineLength(WPARAM offset);
  LRESULT GetLine(WPARAM line, LPARAM buffer);
  LRESULT PositionFromCharacter(WPARAM offset);
  LRESULT CharacterFromPosition(LPARAM point);

  TextModel& model_;
  TextLayout& layout_;
  TextScroller& scroller_;
  TextCommands& commands_;
};

}  // namespace win
