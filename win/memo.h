#pragma once

#include <memory>
#include <string_view>

#include "win/control.h"

namespace win {

class TextView;

// A read-only, word-wrapped text box with a vertical scroll bar and a sunken
// border. It shows its text with the program's own text view, or, in a build
// with TRINOKE_SYSTEM_EDIT, with the system's EDIT control.
class TMemo : public TControl {
 public:
  TMemo(TForm& owner, const ControlDefinition& definition);
  ~TMemo() override;

  // The window class of the text boxes of this build.
  static const char* WindowClassName();

  void Clear();
  // Appends lines given as one text with CR LF between them, in one update.
  void AppendLines(std::string_view crLfSeparatedLines);
  // Puts the caret at the start of the text, which shows its first line.
  void CaretToStart();

  bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<TextView> view_;  // none with the system's EDIT
};

}  // namespace win
