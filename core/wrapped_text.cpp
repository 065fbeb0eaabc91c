#include "core/wrapped_text.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/byte_find.h"
#include "core/long_line_rows.h"
#include "core/plain_code_point_table.h"
#include "core/side_by_side.h"
#include "core/utf8_plain_code_points.h"

namespace trinoke {
namespace {

// Laid-out lines kept at most before the far ones are forgotten, and how
// near to the line being laid out a line must be to stay. Lines of many
// display lines cost much to lay out again, so they always stay.
constexpr std::size_t kKeptLines = 4096;
constexpr std::size_t kNearLines = 1024;
constexpr std::size_t kCostlyRows = 4096;

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// Lines of more bytes than this, to be counted at once (a move to the end of
// a long day, the exact count of all its display lines), are shared among
// threads side by side; a thread costs about 2 ms to start under Wine.
constexpr std::size_t kBytesForOneThread = std::size_t{4} << 20;

// Lines of more bytes than this, counted at once in Shift-JIS, first have
// the font measure every double-byte code, so that their short lines fit a
// row by their widest bytes: under Wine that costs the font about 50 ms
// once (1.4 ms a lead byte of kanji), which a day of a few thousand kanji
// pays the most of anyway as it is laid out, and which saves about 0.3 ms a
// megabyte of short lines.
constexpr std::size_t kBytesForEveryWidth = std::size_t{128} << 20;

// A move of more display lines than this counts the lines it is likely to
// pass all at once before it walks them.
constexpr std::size_t kRowsWalked = 4096;

// Whether all of a Shift-JIS line fits in one row of the box: then no
// break is looked for, and a whole day of short lines is counted at the
// cost of adding up its characters' widths. A day's first row count is
// mostly this, so where every double-byte code has been measured a line
// short enough for its widest bytes fits with no look at its characters
// but for a tab; otherwise the loop tells a character's length with one
// test and asks a width of the font's table only for a double-byte
// character.
bool FitsOneRow(std::string_view text, std::size_t start, std::size_t end, int maxWidth, CharacterWidths& widths) {
  const auto* next = reinterpret_cast<const unsigned char*>(text.data()) + start;
  const auto* const last = reinterpret_cast<const unsigned char*>(text.data()) + end;
  if (const int widest = widths.WidestShiftJisByte();
      widest >= 0 && maxWidth >= 0 &&
      std::uint64_t{end - start} * static_cast<std::uint64_t>(widest) <= static_cast<std::uint64_t>(maxWidth) &&
      FindByte(text.data() + start, text.data() + end, '\t') == nullptr)
    return true;
  const int* const singles = widths.SingleByteWidths();
  int x = 0;
  while (next < last) {
    const unsigned byte = *next;
    if (IsShiftJisLeadByte(static_cast<unsigned char>(byte)) && last - next > 1) {
      x += widths.Width(byte << 8 | next[1]);
      next += 2;
    } else {
      // A lead byte alone at the line's end is a character of one byte.
      x += byte != '\t' ? singles[byte] : widths.Advance(byte, x);
      ++next;
    }
    if (x > maxWidth) return false;
  }
  return true;
}

// The same for a UTF-8 line of plain code points (core/utf8_plain_code_points.h),
// each a grapheme cluster of its own, with the widths the UTF-8 layout gives
// them: a line whose widths add up to no more than the box is one row of
// it. A line with anything else in it is laid out.
bool FitsOneRowUtf8(std::string_view text, std::size_t start, std::size_t end, int maxWidth, CharacterWidths& widths) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const int* const singles = widths.SingleByteWidths();
  const PlainCodePoints& plain = PlainCodePointTable();
  int x = 0;
  for (std::size_t i = start; i < end;) {
    const unsigned byte = bytes[i];
    if (byte < 0x80) {
      // CR and LF are left to the layout, as the plain readings leave them.
      if (byte == '\r' || byte == '\n') return false;
      x += byte != '\t' ? singles[byte] : widths.Advance(byte, x);
      ++i;
    } else {
      const ShortCodePoint code = ShortCodePointAt(bytes, i, end);
      if (code.length == 0 || !plain.Holds(code.value)) return false;
      x += widths.CodePointWidth(code.value);
      i += code.length;
    }
    if (x > maxWidth) return false;
  }
  return true;
}

bool FitsOneRow(std::string_view text, std::size_t start, std::size_t end, int maxWidth, CharacterWidths& widths,
                TextEncoding encoding) {
  return encoding == TextEncoding::kShiftJis ? FitsOneRow(text, start, end, maxWidth, widths)
                                             : FitsOneRowUtf8(text, start, end, maxWidth, widths);
}

}  // namespace

void WrappedText::SetText(std::string text, TextEncoding encoding) {
  // The new text's index, estimates and tree are built aside and only then
  // swapped in: memory that runs out part way leaves the old text and its
  // layout as they were, never a line table longer than its counts.
  LineIndex lines;
  lines.Assign(text);
  std::vector<std::uint32_t> counts(lines.Count());
  std::vector<bool> exact(lines.Count(), false);
  std::vector<std::uint32_t> tree(lines.Count() + 1);
  text_.swap(text);
  encoding_ = encoding;
  std::swap(lines_, lines);
  counts_.swap(counts);
  exact_.swap(exact);
  tree_.swap(tree);
  ResetLayout();
}

void WrappedText::Clear() noexcept {
  // The text's memory goes back at once; the tables keep theirs, shrunk to
  // the one empty line, which every text has room for.
  std::string().swap(text_);
  lines_.Truncate(1, 0);
  counts_.erase(counts_.begin() + 1, counts_.end());
  exact_.erase(exact_.begin() + 1, exact_.end());
  tree_.erase(tree_.begin() + 2, tree_.end());
  ResetLayout();
}

void WrappedText::Append(std::string_view more) {
  if (more.empty()) return;
  const std::size_t oldSize = text_.size();
  const std::size_t oldCount = lines_.Count();
  text_.append(more);
  try {
    lines_.Extend(text_, oldSize);
    // Room for the new lines' counts first: what follows allocates nothing.
    counts_.reserve(lines_.Count());
    exact_.reserve(lines_.Count());
    tree_.reserve(lines_.Count() + 1);
  } catch (...) {
    lines_.Truncate(oldCount, oldSize);
    text_.resize(oldSize);
    throw;
  }
  const std::size_t oldLast = oldCount - 1;
  ResetLine(oldLast);
  for (std::size_t line = oldCount; line < lines_.Count(); ++line) {
    counts_.push_back(static_cast<std::uint32_t>(Estimate(lines_.End(line) - lines_.Start(line))));
    exact_.push_back(false);
  }
  exactPrefix_ = std::min(exactPrefix_, oldLast);
  BuildTree();
}

void WrappedText::SetLayout(CharacterWidths* widths, int wrapWidth, int averageWidth) {
  widths_ = widths;
  wrapWidth_ = std::max(1, wrapWidth);
  averageWidth_ = std::max(1, averageWidth);
  ResetLayout();
}

void WrappedText::ResetLayout() {
  // The counts, marks and tree already have a place for every line, so
  // nothing here allocates.
  for (std::size_t line = 0; line < counts_.size(); ++line)
    counts_[line] = static_cast<std::uint32_t>(Estimate(lines_.End(line) - lines_.Start(line)));
  std::fill(exact_.begin(), exact_.end(), false);
  exactPrefix_ = 0;
  rows_.clear();
  BuildTree();
}

void WrappedText::ResetLine(std::size_t line) {
  rows_.erase(line);
  exact_[line] = false;
  counts_[line] = static_cast<std::uint32_t>(Estimate(lines_.End(line) - lines_.Start(line)));
}

std::size_t WrappedText::Estimate(std::size_t bytes) const {
  if (bytes == 0) return 1;
  const std::uint64_t pixels = static_cast<std::uint64_t>(bytes) * static_cast<std::uint64_t>(averageWidth_);
  const std::uint64_t width = static_cast<std::uint64_t>(wrapWidth_);
  const std::uint64_t rows = (pixels + width - 1) / width;
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(rows, 1, bytes));
}

const WrappedText::LineRows* WrappedText::LayOut(std::size_t line, std::size_t row, std::size_t offset) {
  if (exact_[line] && counts_[line] == 1) return nullptr;
  const std::size_t start = lines_.Start(line);
  const std::size_t end = lines_.End(line);
  // A line that fits one row is never in rows_: it is known before looking
  // (a line of more bytes than the box has pixels is not tried).
  if (widths_ != nullptr && !exact_[line] && end - start <= static_cast<std::size_t>(wrapWidth_) &&
      FitsOneRow(text_, start, end, wrapWidth_, *widths_, encoding_)) {
    exact_[line] = true;
    SetCount(line, 1);
    return nullptr;
  }
  auto found = rows_.find(line);
  if (found == rows_.end()) {
    const std::size_t first =
        widths_ != nullptr ? DisplayLineEnd(text_, start, end, wrapWidth_, *widths_, encoding_) : end;
    if (first >= end) {
      exact_[line] = true;
      SetCount(line, 1);
      return nullptr;
    }
    ForgetFarLines(line);
    found = rows_.emplace(line, LineRows{{start, first}, false}).first;
  }
  LineRows& rows = found->second;
  // The rest of a long line is laid out side by side when all of it is
  // asked for, or a place in its far half (a reader's caret at the end of a
  // long line): on one thread the rows up to there would cost more.
  const std::size_t unlaid = end - rows.starts.back();
  const bool wantsAll = row >= rows.starts.size() - 1 + Estimate(unlaid);
  const bool wantsFar = offset > rows.starts.back() && (offset - rows.starts.back()) * 2 >= unlaid;
  if (!rows.complete && unlaid > kBytesForOneThread && SideBySideThreads() > 1 && (wantsAll || wantsFar)) {
    AppendLongLineRowStarts(text_, end, wrapWidth_, *widths_, encoding_, SideBySideThreads(), rows.starts);
    rows.complete = true;
  }
  while (!rows.complete && (rows.starts.size() <= row || rows.starts.back() <= offset)) {
    const std::size_t next = DisplayLineEnd(text_, rows.starts.back(), end, wrapWidth_, *widths_, encoding_);
    if (next >= end)
      rows.complete = true;
    else
      rows.starts.push_back(next);
  }
  // A line counted exactly once stays exact when it is forgotten and then
  // laid out again in part: the counts before exactPrefix_ depend on it.
  if (!exact_[line]) {
    exact_[line] = rows.complete;
    SetCount(line, rows.complete ? rows.starts.size() : rows.starts.size() - 1 + Estimate(end - rows.starts.back()));
  }
  return &rows;
}

void WrappedText::SetCount(std::size_t line, std::size_t count) {
  const auto clamped =
      static_cast<std::uint32_t>(std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max()));
  if (clamped == counts_[line]) return;
  const std::int64_t delta = static_cast<std::int64_t>(clamped) - static_cast<std::int64_t>(counts_[line]);
  counts_[line] = clamped;
  AddToCount(line, delta);
}

void WrappedText::ForgetFarLines(std::size_t keep) {
  if (rows_.size() < kKeptLines) return;
  for (auto it = rows_.begin(); it != rows_.end();) {
    const std::size_t distance = it->first > keep ? it->first - keep : keep - it->first;
    if (distance > kNearLines && it->second.starts.size() < kCostlyRows)
      it = rows_.erase(it);
    else
      ++it;
  }
}

std::size_t WrappedText::RowStart(RowPosition position) {
  if (position.row == 0) return lines_.Start(position.line);
  const LineRows* rows = LayOut(position.line, position.row, 0);
  if (rows == nullptr) return lines_.Start(position.line);
  return rows->starts[std::min(position.row, rows->starts.size() - 1)];
}

std::size_t WrappedText::RowEnd(RowPosition position) {
  const LineRows* rows = LayOut(position.line, position.row + 1, 0);
  if (rows == nullptr || position.row + 1 >= rows->starts.size()) return lines_.End(position.line);
  return rows->starts[position.row + 1];
}

bool WrappedText::IsLastRowOfLine(RowPosition position) {
  const LineRows* rows = LayOut(position.line, position.row + 1, 0);
  return rows == nullptr || position.row + 1 >= rows->starts.size();
}

RowPosition WrappedText::RowOf(std::size_t offset) {
  offset = std::min(offset, text_.size());
  const std::size_t line = lines_.LineOf(offset);
  const LineRows* rows = LayOut(line, 0, offset);
  if (rows == nullptr) return {line, 0};
  const auto after = std::upper_bound(rows->starts.begin(), rows->starts.end(), offset);
  return {line, static_cast<std::size_t>(after - rows->starts.begin()) - 1};
}

std::size_t WrappedText::RowCount(std::size_t line) {
  if (exact_[line]) return counts_[line];
  const LineRows* rows = LayOut(line, kAll, 0);
  return rows == nullptr ? 1 : rows->starts.size();
}

RowPosition WrappedText::Last() {
  const std::size_t line = lines_.Count() - 1;
  return {line, RowCount(line) - 1};
}

RowPosition WrappedText::Move(RowPosition from, std::ptrdiff_t rows, std::ptrdiff_t* moved) {
  RowPosition position = from;
  // Negated as unsigned: the most negative count has no positive twin.
  std::size_t remaining = rows >= 0 ? static_cast<std::size_t>(rows) : std::size_t{0} - static_cast<std::size_t>(rows);
  const std::size_t wanted = remaining;
  // Through the lines already counted exactly, by their counts: a second
  // move across the whole text lays out nothing. True when no more is to be
  // walked.
  const auto throughCounted = [&] {
    if (position.line >= exactPrefix_) return false;
    const std::size_t index = Prefix(position.line) + position.row;
    const std::size_t counted = Prefix(exactPrefix_);
    if (rows < 0 || index + remaining < counted) {
      const std::size_t target = rows < 0 ? index - std::min(index, remaining) : index + remaining;
      remaining -= rows < 0 ? index - target : target - index;
      position = AtEstimatedIndex(target);
      return true;
    }
    if (exactPrefix_ < lines_.Count()) {
      remaining -= counted - index;
      position = {exactPrefix_, 0};
      return remaining == 0;
    }
    remaining -= counted - 1 - index;
    position = AtEstimatedIndex(counted - 1);
    return true;
  };
  if (rows > 0 && remaining > kRowsWalked) {
    // The lines up to where the estimate says the move ends are counted all
    // at once when they are many (side by side), and the move goes through
    // them by their counts.
    const std::size_t target = EstimatedIndex(position) + remaining;
    const std::size_t through = target >= EstimatedRows() ? lines_.Count() : EstimatedLineOf(target) + 1;
    // Those before exactPrefix_ are counted already.
    const std::size_t first = std::max(position.line, std::min(exactPrefix_, through));
    if (first < through && CountsSideBySide(first, through)) {
      CountLinesSideBySide(first, through);
      if (first <= exactPrefix_) exactPrefix_ = through;
    }
  }
  const bool jumped = remaining > 0 && throughCounted();
  if (jumped) {
    // There already.
  } else if (rows > 0) {
    while (remaining > 0) {
      // A line counted exactly is passed by its count, without its rows.
      std::size_t known = counts_[position.line];
      if (!exact_[position.line]) {
        const LineRows* laid = LayOut(position.line, position.row + remaining, 0);
        known = laid == nullptr ? 1 : laid->starts.size();
      }
      if (position.row + remaining < known) {
        position.row += remaining;
        remaining = 0;
        break;
      }
      // The line is complete here: LayOut would have gone on otherwise.
      if (position.line == exactPrefix_) ++exactPrefix_;
      if (position.line + 1 >= lines_.Count()) {
        remaining -= known - 1 - position.row;
        position.row = known - 1;
        break;
      }
      remaining -= known - position.row;
      position = {position.line + 1, 0};
    }
  } else {
    while (remaining > 0) {
      if (position.row >= remaining) {
        position.row -= remaining;
        remaining = 0;
        break;
      }
      if (position.line == 0) {
        remaining -= position.row;
        position.row = 0;
        break;
      }
      remaining -= position.row + 1;
      position = {position.line - 1, RowCount(position.line - 1) - 1};
      if (remaining > 0 && throughCounted()) break;
    }
  }
  if (moved != nullptr) {
    const auto done = static_cast<std::ptrdiff_t>(wanted - remaining);
    *moved = rows >= 0 ? done : -done;
  }
  return position;
}

std::size_t WrappedText::EstimatedLineOf(std::size_t index, std::size_t* rowInLine) const {
  // The Fenwick tree's descent.
  const std::size_t n = counts_.size();
  std::size_t line = 0;
  std::size_t rest = index;
  std::size_t step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step > 0; step /= 2) {
    if (line + step <= n && tree_[line + step] <= rest) {
      line += step;
      rest -= tree_[line];
    }
  }
  if (rowInLine != nullptr) *rowInLine = rest;
  return line;
}

RowPosition WrappedText::AtEstimatedIndex(std::size_t index) {
  const std::size_t total = EstimatedRows();
  if (index >= total) return Last();
  std::size_t rest = 0;
  const std::size_t line = EstimatedLineOf(index, &rest);
  const LineRows* rows = LayOut(line, rest, 0);
  if (rows == nullptr) return {line, 0};
  return {line, std::min(rest, rows->starts.size() - 1)};
}

void WrappedText::LayOutLinesBefore(std::size_t line) {
  if (exactPrefix_ < line && CountsSideBySide(exactPrefix_, line)) {
    CountLinesSideBySide(exactPrefix_, line);
    exactPrefix_ = line;
  }
  for (; exactPrefix_ < line; ++exactPrefix_)
    if (!exact_[exactPrefix_]) RowCount(exactPrefix_);
}

bool WrappedText::CountsSideBySide(std::size_t first, std::size_t last) const {
  return widths_ != nullptr && lines_.End(last - 1) - lines_.Start(first) > kBytesForOneThread &&
         SideBySideThreads() > 1;
}

std::size_t WrappedText::CountRows(std::size_t line) const {
  const std::size_t start = lines_.Start(line);
  const std::size_t end = lines_.End(line);
  if (widths_ == nullptr || (end - start <= static_cast<std::size_t>(wrapWidth_) &&
                             FitsOneRow(text_, start, end, wrapWidth_, *widths_, encoding_)))
    return 1;
  std::size_t rows = 0;
  for (std::size_t at = start; rows == 0 || at < end; ++rows)
    at = DisplayLineEnd(text_, at, end, wrapWidth_, *widths_, encoding_);
  return rows;
}

void WrappedText::CountLinesSideBySide(std::size_t first, std::size_t last) {
  // A line longer than a share is laid out side by side itself, after the
  // others, and its rows kept.
  const auto isLong = [this](std::size_t line) { return lines_.End(line) - lines_.Start(line) > kBytesForOneThread; };
  bool anyShort = false;
  for (std::size_t line = first; line < last && !anyShort; ++line) anyShort = !exact_[line] && !isLong(line);
  std::vector<std::size_t> longLines;
  if (anyShort) {
    // Shares of about the same bytes, each a run of whole lines; a share
    // may be empty where one line is longer than a share.
    const std::size_t parts = SideBySideThreads();
    std::vector<std::size_t> bounds{first};
    const std::size_t from = lines_.Start(first);
    const std::size_t bytes = lines_.End(last - 1) - from;
    for (std::size_t part = 1; part < parts; ++part)
      bounds.push_back(std::clamp(lines_.LineOf(from + bytes / parts * part), bounds.back(), last));
    bounds.push_back(last);
    // Each thread writes the counts of its own lines and reads only what
    // none of them writes, then builds the tree's nodes of its lines (the
    // first share's from the text's start, the last's to its end); the
    // marks (packed bits) are set here after, and the tree is built again
    // when a share fails, so it always adds up the counts.
    std::vector<std::size_t> treeBounds = bounds;
    treeBounds.front() = 0;
    treeBounds.back() = counts_.size();
    std::vector<std::vector<std::size_t>> longOnes(parts);
    if (encoding_ == TextEncoding::kShiftJis && bytes >= kBytesForEveryWidth) widths_->MeasureEveryDoubleByte();
    try {
      RunSideBySide(parts, [this, &bounds, &treeBounds, &isLong, &longOnes](std::size_t part) {
        for (std::size_t line = bounds[part]; line < bounds[part + 1]; ++line) {
          if (exact_[line]) continue;
          if (isLong(line))
            longOnes[part].push_back(line);
          else
            counts_[line] = static_cast<std::uint32_t>(
                std::min<std::size_t>(CountRows(line), std::numeric_limits<std::uint32_t>::max()));
        }
        BuildTreeOfLines(treeBounds[part], treeBounds[part + 1]);
      });
    } catch (...) {
      BuildTree();
      throw;
    }
    JoinTreesOfLines(treeBounds);
    std::fill(exact_.begin() + static_cast<std::ptrdiff_t>(first), exact_.begin() + static_cast<std::ptrdiff_t>(last),
              true);
    for (const std::vector<std::size_t>& ones : longOnes)
      for (const std::size_t line : ones) {
        exact_[line] = false;
        longLines.push_back(line);
      }
  } else {
    for (std::size_t line = first; line < last; ++line)
      if (!exact_[line]) longLines.push_back(line);
  }
  for (const std::size_t line : longLines) RowCount(line);
}

std::size_t WrappedText::ExactRows() {
  LayOutLinesBefore(lines_.Count());
  return Prefix(lines_.Count());
}

std::size_t WrappedText::ExactIndex(RowPosition position) {
  LayOutLinesBefore(position.line);
  return Prefix(position.line) + position.row;
}

bool WrappedText::AtExactIndex(std::size_t index, RowPosition& position) {
  std::size_t before = Prefix(exactPrefix_);
  while (exactPrefix_ < lines_.Count() && before <= index) {
    if (!exact_[exactPrefix_]) RowCount(exactPrefix_);
    before += counts_[exactPrefix_];
    ++exactPrefix_;
  }
  if (before <= index) return false;
  // Every line up to the one that holds index is exact now.
  position = AtEstimatedIndex(index);
  return true;
}

std::size_t WrappedText::Prefix(std::size_t lines) const {
  std::size_t sum = 0;
  for (std::size_t i = lines; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

void WrappedText::AddToCount(std::size_t line, std::int64_t delta) {
  const std::size_t n = counts_.size();
  for (std::size_t i = line + 1; i <= n; i += i & (~i + 1))
    tree_[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(tree_[i]) + delta);
}

void WrappedText::BuildTree() {
  tree_.resize(counts_.size() + 1);  // within the room SetText and Append made
  tree_[0] = 0;
  BuildTreeOfLines(0, counts_.size());
}

void WrappedText::BuildTreeOfLines(std::size_t first, std::size_t last) {
  // Node i adds up the lines from i - lowbit(i) to i - 1; here only those
  // from first on, until JoinTreesOfLines adds the ones before.
  std::fill(tree_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
            tree_.begin() + static_cast<std::ptrdiff_t>(last) + 1, 0);
  for (std::size_t i = first + 1; i <= last; ++i) {
    tree_[i] += counts_[i - 1];
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= last) tree_[parent] += tree_[i];
  }
}

void WrappedText::JoinTreesOfLines(const std::vector<std::size_t>& bounds) {
  // The nodes of a part whose lines begin before it are those over its
  // first line's predecessor: a few for each part, each completed by the
  // parts before, which are whole by then.
  for (std::size_t part = 1; part + 1 < bounds.size(); ++part) {
    const std::size_t first = bounds[part];
    if (first == 0 || first >= bounds[part + 1]) continue;
    const std::size_t before = Prefix(first);
    for (std::size_t i = first + (first & (~first + 1)); i <= bounds[part + 1]; i += i & (~i + 1))
      tree_[i] += static_cast<std::uint32_t>(before - Prefix(i - (i & (~i + 1))));
  }
}

}  // namespace trinoke
