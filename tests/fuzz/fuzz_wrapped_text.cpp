// The lazy layout of the text view (WrappedText) against an eager one that
// cuts every display line of the text in order, after random sequences of
// new text, appended text, new widths, whole counts (which lay out every
// line, and so forget the far ones) and questions in any order: row starts
// and ends, the row of an offset, moves, exact indexes both ways, the
// estimate's ends. Once the rows have been counted exactly the count must
// stay, whatever is asked after.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/wrapped_text.h"

namespace {

using trinoke::RowPosition;

void MeasureFakeFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? (code == ' ' ? 3 : 6) : 12;
  }
}

struct FlatRow {
  RowPosition position;
  std::size_t start;
  std::size_t end;
};

// Lines split at each CR LF, plainly; each cut into display lines from its
// start, one after the other.
std::vector<FlatRow> FlatLayout(const std::string& text, int wrapWidth, trinoke::CharacterWidths& widths) {
  std::vector<FlatRow> rows;
  std::size_t lineStart = 0;
  for (std::size_t line = 0;; ++line) {
    std::size_t lineEnd = lineStart;
    while (lineEnd < text.size() && !(text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n'))
      ++lineEnd;
    std::size_t from = lineStart;
    std::size_t row = 0;
    do {
      const std::size_t end = trinoke::DisplayLineEnd(text, from, lineEnd, wrapWidth, widths);
      rows.push_back({{line, row++}, from, end});
      from = end;
    } while (from < lineEnd);
    if (lineEnd >= text.size()) break;
    lineStart = lineEnd + 2;
  }
  return rows;
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t Number(std::size_t below) { return below == 0 ? 0 : (Byte() << 8 | Byte()) % below; }
  // A line's worth of text from the pieces the layout cares about.
  std::string Text() {
    static const char* const kPieces[] = {"a",    "bc",     " ",  "   ", "\x82\xa0", "\x88\x9f", "\n",          "\t",
                                          "\r\n", "xyzuvw", "\r", "W",   "\x81\x42", "\x82",     "abcdefghijk", "-"};
    std::string text;
    const unsigned length = Byte() % 24;
    for (unsigned i = 0; i < length; ++i) text += kPieces[Byte() % 16];
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr int kWidths[] = {12, 30, 55, 200};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  trinoke::CharacterWidths widths(MeasureFakeFont, 24);
  trinoke::CharacterWidths eagerWidths(MeasureFakeFont, 24);
  trinoke::WrappedText wrapped;
  std::string text;
  int wrapWidth = 30;
  wrapped.SetLayout(&widths, wrapWidth, 6);
  std::vector<FlatRow> flat = FlatLayout(text, wrapWidth, eagerWidths);
  bool counted = false;  // the rows were counted exactly since the last change
  const auto indexOf = [&](RowPosition position) {
    const auto found = std::lower_bound(flat.begin(), flat.end(), position,
                                        [](const FlatRow& row, RowPosition p) { return row.position < p; });
    if (found == flat.end() || found->position != position) std::abort();  // not a row of the text
    return static_cast<std::size_t>(found - flat.begin());
  };

  for (int step = 0; step < 32 && !input.Empty(); ++step) {
    const unsigned operation = input.Byte() % 10;
    switch (operation) {
      case 0: {  // new text: a line's worth repeated, up to many thousand lines
        const std::string piece = input.Text();
        const std::size_t times = 1 + input.Number(6000);
        text.clear();
        for (std::size_t i = 0; i < times && text.size() < (1u << 16); ++i) text += piece;
        wrapped.SetText(text);
        break;
      }
      case 1: {
        const std::string more = input.Text();
        text += more;
        wrapped.Append(more);
        break;
      }
      case 2:
        wrapWidth = kWidths[input.Byte() % 4];
        wrapped.SetLayout(&widths, wrapWidth, 1 + static_cast<int>(input.Byte() % 12));
        break;
      case 3:
        if (wrapped.ExactRows() != flat.size()) std::abort();
        counted = true;
        break;
      case 4: {
        // One question at a time: each lays a line out as far as it needs.
        const FlatRow& row = flat[input.Number(flat.size())];
        const std::size_t i = indexOf(row.position);
        const bool last = i + 1 == flat.size() || flat[i + 1].position.line != row.position.line;
        const unsigned question = input.Byte() % 3;
        if ((question == 0 && wrapped.RowStart(row.position) != row.start) ||
            (question == 1 && wrapped.RowEnd(row.position) != row.end) ||
            (question == 2 && wrapped.IsLastRowOfLine(row.position) != last))
          std::abort();
        break;
      }
      case 5: {
        const std::size_t offset = input.Number(text.size() + 2);
        // The last row that starts at or before the offset: an offset inside
        // a CR LF belongs to the line before, one at a wrap point to the row
        // it starts.
        std::size_t i = flat.size() - 1;
        while (i > 0 && flat[i].start > std::min(offset, text.size())) --i;
        if (wrapped.RowOf(offset) != flat[i].position) std::abort();
        break;
      }
      case 6: {
        const std::size_t from = input.Number(flat.size());
        const auto by = static_cast<std::ptrdiff_t>(input.Number(400)) - 200;
        std::ptrdiff_t moved = 0;
        const RowPosition to = wrapped.Move(flat[from].position, by, &moved);
        const std::ptrdiff_t expected = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(from) + by, 0,
                                                                   static_cast<std::ptrdiff_t>(flat.size()) - 1);
        if (to != flat[static_cast<std::size_t>(expected)].position ||
            moved != expected - static_cast<std::ptrdiff_t>(from))
          std::abort();
        break;
      }
      case 7: {
        const std::size_t i = input.Number(flat.size() + 1);
        RowPosition position;
        const bool found = wrapped.AtExactIndex(i, position);
        if (found != (i < flat.size()) || (found && position != flat[i].position)) std::abort();
        if (i < flat.size() && wrapped.ExactIndex(flat[i].position) != i) std::abort();
        break;
      }
      case 8: {
        const std::size_t estimated = wrapped.EstimatedRows();
        const RowPosition position = wrapped.AtEstimatedIndex(input.Number(estimated + 10));
        indexOf(position);
        if (wrapped.AtEstimatedIndex(0) != flat.front().position) std::abort();
        break;
      }
      default:
        if (wrapped.Last() != flat.back().position) std::abort();
        break;
    }
    if (operation <= 2) {
      flat = FlatLayout(text, wrapWidth, eagerWidths);
      counted = false;
    }
    if (wrapped.Text() != text) std::abort();
    // What was counted exactly stays counted so, whatever was asked.
    if (counted && wrapped.EstimatedRows() != flat.size()) std::abort();
  }
  return 0;
}
