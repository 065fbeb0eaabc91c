#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/text_encoding.h"

#include "win/controls/control.h"

namespace win {

class TextView;

// A read-only, word-wrapped text box with a vertical scroll bar and a sunken
// border. It shows its text with the program's own text view, or, in a build
// with TRINOKE_SYSTEM_EDIT, with the system's EDIT control.
class TMemo : public TControl {
 public:
  TMemo(ControlParent& owner, const ControlDefinition& definition);
  ~TMemo() override;

  // The window class of the text boxes of this build.
  static const char* WindowClassName();

  void Clear();
  // Appends lines given as one text with CR LF between them, in one update.
  // The text is taken over rather than copied: a diary may be megabytes.
  // Its bytes are code page 932, or UTF-8 (encoding), which the box keeps
  // as it is: every character shows as itself.
  void AppendLines(std::string crLfSeparatedLines, trinoke::TextEncoding encoding = trinoke::TextEncoding::kShiftJis);
  // Between the two the box is not drawn (WM_SETREDRAW); at the end it shows
  // what its text and scroll bar have become, drawn once.
  void BeginUpdate();
  void EndUpdate();
  // Puts the caret at the start of the text, which shows its first line.
  void CaretToStart();

  // What a screen reader calls the box (bytes in code page 932), asked
  // whenever one wants it; set by the form, which knows what the box shows.
  std::function<std::string()> AccessibleName;

  bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<TextView> view_;  // none with the system's EDIT
};

// Holds the drawing of text boxes while they change together, and lets it go
// on every way out, an exception included.
class TMemoUpdate {
 public:
  explicit TMemoUpdate(std::initializer_list<TMemo*> memos);
  TMemoUpdate(const TMemoUpdate&) = delete;
  TMemoUpdate& operator=(const TMemoUpdate&) = delete;
  ~TMemoUpdate();

 private:
  std::vector<TMemo*> memos_;
};

}  // namespace win
