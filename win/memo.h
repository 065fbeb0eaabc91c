#pragma once

#include <string_view>

#include "win/control.h"

namespace win {

// A read-only, word-wrapped text box with a vertical scroll bar and a sunken
// border.
class TMemo : public TControl {
 public:
  TMemo(TForm& owner, const ControlDefinition& definition);

  void Clear();
  // Appends lines given as one text with CR LF between them, in one update.
  void AppendLines(std::string_view crLfSeparatedLines);
  // Puts the caret at the start of the text, which shows its first line.
  void CaretToStart();

  bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace win
