#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/wrapped_text.h"

namespace win {

// What the ANSI answers (WM_GETTEXT, EM_GETLINE, EM_GETSEL, ...) give of a
// text held in UTF-8: its form in code page 932, a character the code page
// lacks as "・" and the JIS characters it holds under other code points in
// their code page form, and the places in that form of the text's places.
// The form is made on the first question after a change and kept, with
// where each text line starts in it, so a question costs one line.
class CodePageView {
 public:
  // The text changed: the form is made again when next asked.
  // Needs no memory, so a box can always be emptied.
  void Forget() noexcept {
    made_ = false;
    std::string().swap(form_);
    decltype(lineStarts_)().swap(lineStarts_);
  }

  const std::string& Form(const trinoke::WrappedText& wrapped);
  // The place in the form of a place of the text.
  std::size_t ToForm(const trinoke::WrappedText& wrapped, std::size_t offset);
  // The place of the text whose form holds the place in the form: the
  // start of its code point.
  std::size_t FromForm(const trinoke::WrappedText& wrapped, std::size_t formOffset);

  // UTF-8 to code page 932, appended.
  static void AppendForm(std::string_view utf8, std::string& form);
  // Code page 932 to UTF-8, appended.
  static void AppendUtf8OfForm(std::string_view form, std::string& utf8);

 private:
  void Make(const trinoke::WrappedText& wrapped);

  bool made_ = false;
  std::string form_;
  std::vector<std::size_t> lineStarts_;
};

}  // namespace win
