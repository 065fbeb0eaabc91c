#include "win/text_view/text_model.h"

#include <utility>

namespace win {

bool TextModel::SetText(std::string text) {
  wrapped_.SetText(std::move(text));
  return Select(0, 0);
}

bool TextModel::Clear() noexcept {
  wrapped_.Clear();
  return Select(0, 0);
}

void TextModel::Append(std::string_view more) { wrapped_.Append(more); }

void TextModel::ReplaceSelection(std::string_view text) {
  const std::size_t start = selection_.Start();
  const std::size_t end = selection_.End();
  if (start == Length()) {
    wrapped_.Append(text);
    return;
  }
  std::string whole = wrapped_.Text().substr(0, start);
  whole.append(text);
  whole.append(wrapped_.Text(), end);
  wrapped_.SetText(std::move(whole));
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
  return selection_.anchor_ != before.anchor_ || selection_.caret_ != before.caret_;
}

trinoke::RowPosition TextModel::CaretRow() {
  trinoke::RowPosition row = wrapped_.RowOf(selection_.caret_);
  if (selection_.afterWrap_ && row.row > 0 && selection_.caret_ == wrapped_.RowStart(row)) --row.row;
  return row;
}

}  // namespace win
