/*
 * Keeps the text, the selection and a code page 932 form of the text in step. Whatever changes the
 * text also makes codePage_ forget its form, and selection changes pass through Place, which holds
 * them to the current length. So the text must be changed first and the selection placed after it.
 */
#include "win/text_view/text_model.h"

#include <utility>

namespace win {

bool TextModel::SetText(std::string text, trinoke::TextEncoding encoding) {
  wrapped_.SetText(std::move(text), encoding);
  codePage_.Forget();
  // False when the caret was already at 0 with nothing selected, even though the text is new.
  return Select(0, 0);
}

bool TextModel::Clear() noexcept {
  wrapped_.Clear();
  codePage_.Forget();
  return Select(0, 0);
}

void TextModel::Append(std::string_view more) {
  wrapped_.Append(more);
  codePage_.Forget();
}

const std::string& TextModel::CodePageText() {
  return Encoding() == trinoke::TextEncoding::kShiftJis ? wrapped_.Text() : codePage_.Form(wrapped_);
}

std::size_t TextModel::ToCodePage(std::size_t offset) {
  return Encoding() == trinoke::TextEncoding::kShiftJis ? offset : codePage_.ToForm(wrapped_, offset);
}

std::size_t TextModel::FromCodePage(std::size_t codePageOffset) {
  return Encoding() == trinoke::TextEncoding::kShiftJis ? codePageOffset : codePage_.FromForm(wrapped_, codePageOffset);
}

std::string TextModel::InEncoding(std::string_view codePageText) const {
  if (Encoding() == trinoke::TextEncoding::kShiftJis) return std::string(codePageText);
  std::string utf8;
  CodePageView::AppendUtf8OfForm(codePageText, utf8);
  return utf8;
}

void TextModel::ReplaceSelection(std::string_view text) {
  const std::size_t start = selection_.Start();
  const std::size_t end = selection_.End();
  // Nothing follows the selection here, and nothing is in it, so appending spares laying out the
  // whole text again.
  if (start == Length()) {
    Append(text);
    return;
  }
  // With 2 to 4 of "abcdef" selected, "XY!" gives "abXY!ef". The selection keeps its old offsets,
  // which may lie past a shorter text until the caller selects anew.
  std::string whole = wrapped_.Text().substr(0, start);
  whole.append(text);
  whole.append(wrapped_.Text(), end);
  wrapped_.SetText(std::move(whole), Encoding());
  codePage_.Forget();
}

bool TextModel::Select(std::size_t anchor, std::size_t caret, bool afterWrap) {
  return Place(anchor, caret, afterWrap, CaretSelection::kNoGoal);
}

bool TextModel::StepVertically(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX) {
  return Place(anchor, caret, afterWrap, goalX);
}

bool TextModel::Place(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX) {
  const CaretSelection before = selection_;
  selection_.anchor_ = std::min(anchor, Length());
  selection_.caret_ = std::min(caret, Length());
  selection_.afterWrap_ = afterWrap;
  selection_.goalX_ = goalX;
  // A change of only the wrap side or the goal column does not count as a move.
  return selection_.anchor_ != before.anchor_ || selection_.caret_ != before.caret_;
}

trinoke::RowPosition TextModel::CaretRow() {
  trinoke::RowPosition row = wrapped_.RowOf(selection_.caret_);
  // RowOf gives the later row at a wrap point, so the flag steps back one. The check against the
  // row's start ignores a flag left over from a layout that wrapped elsewhere.
  if (selection_.afterWrap_ && row.row > 0 && selection_.caret_ == wrapped_.RowStart(row)) --row.row;
  return row;
}

}  // namespace win
