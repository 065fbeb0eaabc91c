// The lazy layout of the text view (WrappedText) against an eager one that
// cuts every display line of the text in order, after random sequences of
// new text, appended text, new widths, whole counts (which lay out every
// line, and so forget the far ones) and questions in any order: row starts
// and ends, the row of an offset, moves, exact indexes both ways, the
// estimate's ends. Once the rows have been counted exactly the count must
// stay, whatever is asked after. The text is Shift-JIS or UTF-8 (emoji with
// their modifiers and joiners, flags, combining marks, kanji beyond the
// Basic Multilingual Plane); in UTF-8 every row starts where a grapheme
// cluster does, and no row is wider than the box unless it holds a single
// cluster before the blanks that hang past its edge.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/grapheme_clusters.h"
#include "core/utf8_characters.h"
#include "core/wrapped_text.h"

namespace {

using trinoke::RowPosition;

void MeasureFakeFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) {
    const unsigned code = firstCode + i;
    widths[i] = code < 256 ? (code == ' ' ? 3 : 6) : 12;
  }
}

void MeasureFakeUnits(std::u16string_view units, std::span<int> extents) {
  int x = 0;
  for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i) extents[i] = x += units[i] < 0x80 ? 6 : 7;
}

// The cluster starts of a line, plainly: the code points one by one into
// the grapheme rules.
std::vector<std::size_t> ClusterStarts(std::string_view line) {
  std::vector<std::size_t> starts;
  trinoke::GraphemeBreaker breaker;
  for (std::size_t at = 0; at < line.size();) {
    const trinoke::Utf8CodePoint point = trinoke::CodePointAt(line, at, line.size());
    if (breaker.BreaksBefore(point.value)) starts.push_back(at);
    at += point.length;
  }
  return starts;
}

bool IsBlank(std::string_view cluster) { return static_cast<unsigned char>(cluster[0]) <= 0x20; }

// What must hold of each row of a UTF-8 line, whatever the break rules say.
void CheckUtf8Rows(std::string_view line, std::size_t lineStart, const std::vector<std::size_t>& rowStarts,
                   std::size_t lineEnd, int wrapWidth, trinoke::CharacterWidths& widths) {
  const std::vector<std::size_t> clusters = ClusterStarts(line);
  for (std::size_t r = 0; r < rowStarts.size(); ++r) {
    const std::size_t start = rowStarts[r] - lineStart;
    const std::size_t end = (r + 1 < rowStarts.size() ? rowStarts[r + 1] : lineEnd) - lineStart;
    if (start > 0 && !std::binary_search(clusters.begin(), clusters.end(), start)) std::abort();  // splits a cluster
    int x = 0;
    int widthBeforeBlanks = 0;
    std::size_t count = 0;
    std::size_t countBeforeBlanks = 0;
    for (std::size_t at = start; at < end;) {
      const std::size_t next = static_cast<std::size_t>(std::upper_bound(clusters.begin(), clusters.end(), at) -
                                                        clusters.begin()) < clusters.size()
                                   ? *std::upper_bound(clusters.begin(), clusters.end(), at)
                                   : line.size();
      const std::string_view cluster = line.substr(at, next - at);
      x += widths.ClusterAdvance(cluster, x);
      ++count;
      if (!IsBlank(cluster)) {
        widthBeforeBlanks = x;
        countBeforeBlanks = count;
      }
      at = next;
    }
    if (widthBeforeBlanks > wrapWidth && countBeforeBlanks > 1) std::abort();  // too wide
  }
}

struct FlatRow {
  RowPosition position;
  std::size_t start;
  std::size_t end;
};

// Lines split at each CR LF, plainly; each cut into display lines from its
// start, one after the other.
std::vector<FlatRow> FlatLayout(const std::string& text, int wrapWidth, trinoke::CharacterWidths& widths,
                                trinoke::TextEncoding encoding) {
  std::vector<FlatRow> rows;
  std::size_t lineStart = 0;
  for (std::size_t line = 0;; ++line) {
    std::size_t lineEnd = lineStart;
    while (lineEnd < text.size() && !(text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n'))
      ++lineEnd;
    std::size_t from = lineStart;
    std::size_t row = 0;
    std::vector<std::size_t> starts;
    do {
      const std::size_t end = trinoke::DisplayLineEnd(text, from, lineEnd, wrapWidth, widths, encoding);
      if (end <= from && from < lineEnd) std::abort();  // no progress
      rows.push_back({{line, row++}, from, end});
      starts.push_back(from);
      from = end;
    } while (from < lineEnd);
    if (encoding == trinoke::TextEncoding::kUtf8)
      CheckUtf8Rows(std::string_view(text).substr(lineStart, lineEnd - lineStart), lineStart, starts, lineEnd,
                    wrapWidth, widths);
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
  std::string Text(trinoke::TextEncoding encoding) {
    if (encoding == trinoke::TextEncoding::kUtf8) {
      static const char* const kUtf8Pieces[] = {
          "a",
          " ",
          "\xe3\x81\x82",                                  // あ
          "\xe3\x80\x82",                                  // 。
          "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb",              // 👍🏻
          "\xe2\x9d\xa4\xef\xb8\x8f",                      // ❤️
          "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5",              // 🇯🇵
          "\xe3\x81\x8b\xe3\x82\x99",                      // か゛
          "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9",  // 👨‍👩
          "\xf0\xa0\xae\xb7",                              // 𠮷
          "\t",
          "\r\n",
          "30\xef\xbc\x85",            // 30％
          "\xe2\x80\x95\xe2\x80\x95",  // ――
          "abcdefghijk",
          "\xcc\x81"};  // a combining mark, alone or after what precedes it  // a lone combining mark
      std::string text;
      const unsigned length = Byte() % 24;
      for (unsigned i = 0; i < length; ++i) text += kUtf8Pieces[Byte() % 16];
      return text;
    }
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
  const trinoke::TextEncoding encoding =
      input.Byte() % 2 == 0 ? trinoke::TextEncoding::kShiftJis : trinoke::TextEncoding::kUtf8;
  trinoke::CharacterWidths widths(MeasureFakeFont, 24, MeasureFakeUnits);
  trinoke::CharacterWidths eagerWidths(MeasureFakeFont, 24, MeasureFakeUnits);
  trinoke::WrappedText wrapped;
  std::string text;
  int wrapWidth = 30;
  wrapped.SetLayout(&widths, wrapWidth, 6);
  wrapped.SetText({}, encoding);
  std::vector<FlatRow> flat = FlatLayout(text, wrapWidth, eagerWidths, encoding);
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
        const std::string piece = input.Text(encoding);
        const std::size_t times = 1 + input.Number(6000);
        text.clear();
        for (std::size_t i = 0; i < times && text.size() < (1u << 16); ++i) text += piece;
        wrapped.SetText(text, encoding);
        break;
      }
      case 1: {
        const std::string more = input.Text(encoding);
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
      flat = FlatLayout(text, wrapWidth, eagerWidths, encoding);
      counted = false;
    }
    if (wrapped.Text() != text) std::abort();
    // What was counted exactly stays counted so, whatever was asked.
    if (counted && wrapped.EstimatedRows() != flat.size()) std::abort();
  }
  return 0;
}
