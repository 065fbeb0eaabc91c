/*
 * Translates a UTF-8 text, and places in it, to code page 932 and back. Make converts the text
 * line by line and notes where each line starts in the form; ToForm and FromForm then find the
 * line and convert only within it. These questions all go through Make, which does nothing while
 * made_ is set, so Forget must follow each change of the text or the old form and places are used.
 */
#include "win/text_view/code_page_view.h"

#include <algorithm>

#include "core/kana_voicing.h"
#include "core/shift_jis.h"
#include "core/utf8_characters.h"
#include "core/utf8_text.h"
#include "win/base/win32.h"
#include "win/system/code_page_conversion.h"

namespace win {

void CodePageView::AppendForm(std::string_view utf8, std::string& form) {
  // At most one unit a byte; a character beyond the Basic Multilingual
  // Plane is one "・", as in the forms of a day read from its file.
  std::u16string units(utf8.size(), u'\0');
  units.resize(trinoke::DecodeUtf8(utf8, units.data()));
  units.resize(trinoke::ComposeKanaVoicing(units.data(), units.size()));
  const std::size_t before = form.size();
  // Room for two bytes a unit, the most code page 932 takes, is cut below to what was written.
  form.resize(before + 2 * units.size());
  const SystemCodePageConversion conversion;
  form.resize(before + conversion.Utf16ToCodePage(units, form.data() + before));
}

void CodePageView::AppendUtf8OfForm(std::string_view form, std::string& utf8) {
  if (form.empty()) return;
  const int size = static_cast<int>(std::min<std::size_t>(form.size(), 0x7fffffff));
  // The first call has no buffer and only asks the length; on failure utf8 is left as it was.
  const int length = MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, form.data(), size, nullptr, 0);
  if (length <= 0) return;
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, form.data(), size, reinterpret_cast<wchar_t*>(units.data()),
                      length);
  trinoke::AppendUtf8Of(units, utf8);
}

void CodePageView::Make(const trinoke::WrappedText& wrapped) {
  if (made_) return;
  const trinoke::LineIndex& lines = wrapped.Lines();
  std::string form;
  std::vector<std::size_t> starts(lines.Count());
  const std::string_view text = wrapped.Text();
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    starts[line] = form.size();
    // A line reaches to the start of the next, so the form has no gaps between lines.
    const std::size_t end = line + 1 < lines.Count() ? lines.Start(line + 1) : text.size();
    AppendForm(text.substr(lines.Start(line), end - lines.Start(line)), form);
  }
  // The members are set only once all lines are converted, so an exception on the way leaves made_
  // false.
  form_ = std::move(form);
  lineStarts_ = std::move(starts);
  made_ = true;
}

const std::string& CodePageView::Form(const trinoke::WrappedText& wrapped) {
  Make(wrapped);
  return form_;
}

std::size_t CodePageView::ToForm(const trinoke::WrappedText& wrapped, std::size_t offset) {
  Make(wrapped);
  const trinoke::LineIndex& lines = wrapped.Lines();
  offset = std::min(offset, wrapped.Text().size());
  const std::size_t line = lines.LineOf(offset);
  std::string form;
  AppendForm(std::string_view(wrapped.Text()).substr(lines.Start(line), offset - lines.Start(line)), form);
  // Two kana into a line that starts at 10 in the form are 6 bytes of UTF-8 but 4 here, giving 14.
  return lineStarts_[line] + form.size();
}

std::size_t CodePageView::FromForm(const trinoke::WrappedText& wrapped, std::size_t formOffset) {
  Make(wrapped);
  const std::string_view text = wrapped.Text();
  formOffset = std::min(formOffset, form_.size());
  const std::size_t line =
      static_cast<std::size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), formOffset) -
                               lineStarts_.begin()) -
      1;
  const trinoke::LineIndex& lines = wrapped.Lines();
  std::size_t at = lines.Start(line);
  std::size_t formAt = lineStarts_[line];
  std::string form;
  while (at < text.size() && formAt < formOffset) {
    const trinoke::Utf8CodePoint point = trinoke::CodePointAt(text, at, text.size());
    form.clear();
    AppendForm(text.substr(at, point.length), form);
    // A place inside a two-byte character stops at its start: asked for 5 with a character at 4
    // and 5, the walk ends at 4.
    if (formAt + form.size() > formOffset) break;
    formAt += form.size();
    at += point.length;
  }
  return at;
}

}  // namespace win
