/*
 * Lays out, draws and scrolls a read-only text of code page 932, and answers the messages of the
 * system's EDIT control for it. HandleMessage is the way in and hands the messages to the methods
 * above it. wrapped_ holds the text and its division into display rows; positions in the text are
 * byte offsets, and top_ is the first row shown. Scrolling ends in ScrollTo and selecting in
 * Select, while Redraw only marks the window, so that WM_PAINT draws from the state of that
 * moment. Layout starts with WM_CREATE: before it UpdateLayout does nothing.
 */
#include "win/text_view.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace win {
namespace {

using trinoke::PlacedCharacter;

constexpr UINT kCodePage = 932;
constexpr int kTopMargin = 1;
constexpr wchar_t kUnknownGlyph = L'\x30FB';  // ・ for bytes that are no character of the code page
// A word for double-click and Ctrl+arrows ends here at the latest: a line
// without blanks may be megabytes of one "word".
constexpr std::size_t kLongestWord = 4096;
// WordAround looks this many rows to either side and PreviousWordStart this many back, so the
// characters of a very long line need not all be placed.
constexpr std::size_t kWordRows = 32;

// The command numbers must not be 0, which TrackPopupMenu returns when the menu closes without a
// choice.
constexpr UINT_PTR kCopyCommand = 1;
constexpr UINT_PTR kSelectAllCommand = 2;
constexpr char kCopyItem[] = "\x83R\x83s\x81[(&C)";                             // コピー(&C)
constexpr char kSelectAllItem[] = "\x82\xb7\x82\xd7\x82\xc4\x91I\x91\xf0(&A)";  // すべて選択(&A)

// The high bit means that the key is down, and it makes the signed result negative.
bool KeyHeld(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The halves are signed: during a drag the pointer may be left of or above the window, and 0xFFFF
// must then come out as -1.
POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Character classes for word selection: a run of one class is a word.
enum class CharacterClass { Blank, Word, Punctuation, HalfWidthKana, DoubleByte };

// The order counts: the full-width blank is a double-byte code and must be picked out before the
// test for codes above 0xFF.
CharacterClass ClassOf(unsigned code) {
  if (code == 0x8140) return CharacterClass::Blank;  // the full-width blank
  if (code > 0xFF) return CharacterClass::DoubleByte;
  if (trinoke::IsBlankCode(code)) return CharacterClass::Blank;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == '_')
    return CharacterClass::Word;
  if (code >= 0xA1 && code <= 0xDF) return CharacterClass::HalfWidthKana;
  return CharacterClass::Punctuation;
}

// Puts bytes on the clipboard as one format; the clipboard owns them then.
void PutOnClipboard(UINT format, const void* data, std::size_t bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return;
  }
  std::memcpy(target, data, bytes);
  GlobalUnlock(memory);
  // Only a successful call hands the block over. Freeing it after that would take it from the
  // clipboard, and not freeing it on a refusal would leak it.
  if (SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
}

}  // namespace

TextView::TextView() = default;

TextView::~TextView() { Destroy(); }

// ---- text --------------------------------------------------------------

void TextView::SetText(std::string text) {
  // Noted before the reset, so that a selection change is announced only when the caret or the
  // anchor was not at 0 already.
  const bool caretMoved = anchor_ != 0 || caret_ != 0;
  wrapped_.SetText(std::move(text));
  anchor_ = caret_ = 0;
  caretAfterWrap_ = false;
  // A negative value means that no column is remembered; the next vertical move measures it anew.
  goalX_ = -1;
  top_ = {};
  // The top already is the first row, so this call mainly renews the scroll bar and the caret. It
  // redraws only when the top moves, hence the Redraw after it.
  ScrollTo(top_);
  Redraw();
  accessible_.TextChanged();
  if (caretMoved) accessible_.SelectionChanged();
}

void TextView::Append(std::string_view more) {
  // The display lines before the end stay as they were, and so does the top.
  wrapped_.Append(more);
  // Even with the same top the scroll bar's range has grown, and new rows may show below the old
  // ones. The caret and the selection keep their offsets.
  ScrollTo(top_);
  Redraw();
  accessible_.TextChanged();
}

// A selection that starts at the end of the text is empty, so the new text is simply appended.
// Otherwise the whole text is rebuilt from the part before the selection, the new text and the
// part after it. The caret ends up behind the new text with nothing selected.
void TextView::ReplaceSelection(std::string_view text) {
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  if (start == Length()) {
    Append(text);
  } else {
    // Kept as an offset because a row position belongs to the old layout. The new text may be
    // shorter, so the offset is limited to its length before it is turned back into a row.
    const std::size_t topOffset = wrapped_.RowStart(top_);
    std::string whole = wrapped_.Text().substr(0, start);
    whole.append(text);
    whole.append(wrapped_.Text(), end);
    wrapped_.SetText(std::move(whole));
    top_ = wrapped_.RowOf(std::min(topOffset, Length()));
    accessible_.TextChanged();
  }
  Select(start + text.size(), start + text.size());
  ScrollCaretIntoView();
}

// ---- font and layout ---------------------------------------------------

void TextView::Create() {
  // The bar's real values are never negative, so -1 makes the first UpdateScrollBar set it.
  shownMaximum_ = shownPosition_ = -1;
  measureDc_ = CreateCompatibleDC(nullptr);
  // Set before SetFont, because UpdateLayout returns at once while this is false.
  created_ = true;
  // A view without WM_SETFONT shows the system font, as EDIT does.
  SetFont(nullptr);
}

// Runs for WM_DESTROY and again from the destructor. Each resource is tested and then cleared, so
// the second run finds nothing to release.
void TextView::Destroy() {
  if (caretCreated_) {
    DestroyCaret();
    caretCreated_ = caretShown_ = false;
  }
  if (measureDc_ != nullptr) {
    DeleteDC(measureDc_);
    measureDc_ = nullptr;
  }
  created_ = false;
}

void TextView::SetFont(HFONT font) {
  font_ = font;
  UpdateLayout(true);
}

// Brings everything that depends on the font or the client size up to date. A new font measures
// again and wraps again; a new size wraps again only when the usable width has changed. The text
// at the top of the window stays there as far as ScrollTo allows.
void TextView::UpdateLayout(bool fontChanged) {
  if (!created_) return;
  RECT client{};
  GetClientRect(window_, &client);
  clientWidth_ = client.right;
  clientHeight_ = client.bottom;
  // Where the top display line starts, asked before the old widths go.
  const std::size_t topOffset = wrapped_.RowStart(top_);
  if (fontChanged) {
    TEXTMETRICW metrics{};
    if (measureDc_ != nullptr) {
      const HGDIOBJ old = SelectObject(measureDc_, CurrentFont());
      GetTextMetricsW(measureDc_, &metrics);
      SelectObject(measureDc_, old);
    }
    // The metrics stay zero when there is no DC to measure with. The line height is a divisor in
    // PageRows and OffsetAtPoint, so it must be at least 1.
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    averageWidth_ = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    // EDIT's tab stops: every 32 dialog units, which is eight average characters.
    widths_ = std::make_unique<trinoke::CharacterWidths>(
        [this](unsigned firstCode, std::span<int> widths) { MeasureRun(firstCode, widths); }, 8 * averageWidth_);
  }
  // A window narrower than its margins would give a width of zero or less; 1 is the least that is
  // handed to the layout.
  const int wrapWidth = std::max(1, clientWidth_ - leftMargin_ - rightMargin_);
  if (fontChanged || wrapWidth != wrapWidth_) {
    // With a new font the old widths object is gone by now. wrapped_ must get the new one before
    // it is asked for a row again, which is why a font change comes here even at an unchanged
    // width.
    wrapWidth_ = wrapWidth;
    // A display line of double-byte characters averages the same pixels a
    // byte as one of letters: half of a full-width character each.
    wrapped_.SetLayout(widths_.get(), wrapWidth_, averageWidth_);
    top_ = wrapped_.RowOf(topOffset);
  }
  if (fontChanged && caretCreated_) {
    // A caret of the new line height.
    DestroyCaret();
    // With these flags cleared, the UpdateCaret inside ScrollTo creates the new caret.
    caretCreated_ = caretShown_ = false;
  }
  ScrollTo(top_);
  Redraw();
}

// Fills in the pixel widths of a run of consecutive codes, at most 256 in a call. When nothing can
// be measured every width is the average one, which UpdateLayout sets before it makes the widths
// object.
void TextView::MeasureRun(unsigned firstCode, std::span<int> widths) {
  std::array<wchar_t, 256> glyphs{};
  const std::size_t count = std::min(widths.size(), glyphs.size());
  for (std::size_t i = 0; i < count; ++i) glyphs[i] = Glyph(firstCode + static_cast<unsigned>(i));
  // The partial extents of one call give every advance width at once.
  std::array<INT, 256> extents{};
  SIZE size{};
  BOOL measured = FALSE;
  if (measureDc_ != nullptr) {
    // The font is in the DC only while it measures, so its owner may delete
    // it at any time.
    const HGDIOBJ old = SelectObject(measureDc_, CurrentFont());
    measured =
        GetTextExtentExPointW(measureDc_, glyphs.data(), static_cast<int>(count), 0, nullptr, extents.data(), &size);
    SelectObject(measureDc_, old);
  }
  if (!measured) {
    std::fill(widths.begin(), widths.end(), averageWidth_);
    return;
  }
  // The extents are running totals, so a width is the difference of two neighbours: extents of 7,
  // 15 and 22 give widths of 7, 8 and 7.
  for (std::size_t i = 0; i < count; ++i) widths[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
}

// Each block of 256 characters with the same high byte is converted on first use and then kept by
// the view: 0x82A0 is entry 0xA0 of block 0x82. Block 0 holds the single bytes. A code that does
// not convert to exactly one UTF-16 unit takes kUnknownGlyph.
wchar_t TextView::Glyph(unsigned code) {
  const unsigned block = (code >> 8) & 0xFF;
  if (!glyphs_[block]) {
    auto glyphs = std::make_unique<std::array<wchar_t, 256>>();
    for (unsigned trail = 0; trail < 256; ++trail) {
      wchar_t converted[2] = {};
      int count = 0;
      if (block == 0) {
        const char byte = static_cast<char>(trail);
        // Taken out before the conversion, which would turn a control byte into a control
        // character instead of a blank.
        if (trinoke::IsBlankCode(trail)) {
          (*glyphs)[trail] = L' ';
          continue;
        }
        count = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, &byte, 1, converted, 2);
      } else {
        const char bytes[2] = {static_cast<char>(block), static_cast<char>(trail)};
        count = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, 2, converted, 2);
      }
      (*glyphs)[trail] = count == 1 ? converted[0] : kUnknownGlyph;
    }
    glyphs_[block] = std::move(glyphs);
  }
  return (*glyphs_[block])[code & 0xFF];
}

// ---- scrolling ---------------------------------------------------------

int TextView::PageRows() const { return std::max(1, (clientHeight_ - kTopMargin) / lineHeight_); }

int TextView::WrapWidth() const { return wrapWidth_; }

int TextView::RowTop(int index) const { return kTopMargin + index * lineHeight_; }

// The stock font belongs to the system and is not deleted here.
HGDIOBJ TextView::CurrentFont() const {
  return font_ != nullptr ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT);
}

// With 100 rows and a page of 20, the last row is 99, and 19 rows back gives row 80 as the top.
TextView::RowPosition TextView::LastPageTop() { return wrapped_.Move(wrapped_.Last(), -(PageRows() - 1)); }

TextView::RowPosition TextView::ClampTop(RowPosition top) {
  // Never more blank space below the text than EDIT leaves: the last page
  // ends with the last display line.
  std::ptrdiff_t moved = 0;
  // Only the distance matters here. With 100 rows and a page of 20, a top of 90 can move down just
  // 9 rows instead of 19, so the last page is used. Walking one page needs no count of all rows.
  wrapped_.Move(top, PageRows() - 1, &moved);
  return moved < PageRows() - 1 ? LastPageTop() : top;
}

// Sets the top row within its limits. The bar and the caret are renewed even when the top stays,
// because callers also come here after the text or the layout has changed.
void TextView::ScrollTo(RowPosition top) {
  if (window_ == nullptr) return;
  top = ClampTop(top);
  if (top != top_) {
    top_ = top;
    Redraw();
  }
  UpdateScrollBar();
  UpdateCaret();
}

void TextView::ScrollBy(std::ptrdiff_t rows) { ScrollTo(wrapped_.Move(top_, rows)); }

void TextView::UpdateScrollBar() {
  // A held view sets its bar when drawing is switched back on.
  if (!created_ || !redrawOn_) return;
  // The estimate counts the lines not laid out yet by their length; the top
  // and the last page are always exact.
  const std::size_t total = std::max<std::size_t>(1, wrapped_.EstimatedRows());
  const std::size_t position = wrapped_.EstimatedIndex(top_);
  // The range starts at 0, so its end is one less than the number of rows. With 100 rows and a
  // page of 20 the range ends at 99, and the thumb goes no further than 80.
  const int maximum = static_cast<int>(std::min<std::size_t>(total - 1, INT_MAX));
  const auto page = static_cast<UINT>(PageRows());
  const int at = static_cast<int>(std::min<std::size_t>(position, INT_MAX));
  // Drawing the scroll bar is what a scroll step costs most, so it is set
  // only when it changes, and not while the user drags its thumb.
  if (tracking_ || (maximum == shownMaximum_ && page == shownPage_ && at == shownPosition_)) return;
  shownMaximum_ = maximum;
  shownPage_ = page;
  shownPosition_ = at;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_DISABLENOSCROLL greys the bar when all the text fits. Hiding it would widen the client
  // area and so change the wrapping.
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = maximum;
  info.nPage = page;
  info.nPos = at;
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void TextView::OnVerticalScroll(WPARAM request) {
  switch (LOWORD(request)) {
    case SB_LINEUP:
      ScrollBy(-1);
      break;
    case SB_LINEDOWN:
      ScrollBy(1);
      break;
    case SB_PAGEUP:
      ScrollBy(-PageRows());
      break;
    case SB_PAGEDOWN:
      ScrollBy(PageRows());
      break;
    case SB_TOP:
      ScrollTo(wrapped_.First());
      break;
    case SB_BOTTOM:
      ScrollTo(LastPageTop());
      break;
    case SB_ENDSCROLL:
      // Cleared first, since UpdateScrollBar leaves the bar alone while this is set. The call then
      // makes up for what the drag held back.
      tracking_ = false;
      UpdateScrollBar();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message's position has 16 bits; the tracking position has 32,
      // but only while the user drags the thumb: a program that sends the
      // message gives its position in the message.
      int position = HIWORD(request);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      // The low 16 bits must agree before the wider value is believed. A thumb at 70000 arrives in
      // the message as 4464, and 70000 & 0xFFFF is 4464 too, so 70000 is used.
      if (GetScrollInfo(window_, SB_VERT, &info) && (info.nTrackPos & 0xFFFF) == position) position = info.nTrackPos;
      // Must be set before ScrollTo below, which would otherwise move the bar under the user's
      // drag.
      tracking_ = LOWORD(request) == SB_THUMBTRACK;
      // The thumb at the bottom shows the last page, however the estimate of
      // the lines before it turns out.
      const int bottom = shownMaximum_ - static_cast<int>(shownPage_) + 1;
      // With a range end of 99 and a page of 20, bottom is 80, the furthest the thumb can go.
      if (bottom > 0 && position >= bottom)
        ScrollTo(LastPageTop());
      else
        ScrollTo(wrapped_.AtEstimatedIndex(static_cast<std::size_t>(std::max(0, position))));
      // Paints at once, so that the text keeps up with the thumb instead of waiting for the queue
      // to run empty.
      UpdateWindow(window_);
      break;
    }
    default:
      break;
  }
}

void TextView::OnMouseWheel(int delta) {
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Fine wheels send parts of a notch, which add up here: three deltas of 40 make one notch of
  // 120. The remainder keeps its sign and waits for the next message.
  wheelRest_ += delta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ %= WHEEL_DELTA;
  // A setting of 0 lines turns wheel scrolling off.
  if (notches == 0 || lines == 0) return;
  const std::ptrdiff_t rows =
      lines == WHEEL_PAGESCROLL ? PageRows() : static_cast<std::ptrdiff_t>(std::min<UINT>(lines, 1000));
  // A positive delta means that the wheel turned away from the user, which moves towards the start
  // of the text; hence the minus.
  ScrollBy(-notches * rows);
}

// ---- characters and words ------------------------------------------------

std::size_t TextView::SnapToCharacter(std::size_t offset) {
  // Returns the start of the character that holds the offset, so that EM_SETSEL cannot put a
  // selection's end between a lead byte and its trail byte. With a two-byte character at 10,
  // offset 11 gives 10. Offsets past the end give the end of the text.
  offset = std::min(offset, Length());
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  if (offset >= lines.End(line)) return lines.End(line);  // inside CR LF: before it
  const RowPosition row = wrapped_.RowOf(offset);
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), wrapped_.RowEnd(row), *widths_, placed_);
  for (const PlacedCharacter& character : placed_)
    if (offset < character.offset + character.length) return character.offset;
  return offset;
}

// A trail byte can have the same value as a single byte or a lead byte, so the text cannot be read
// backwards. The row is placed from its start, and the last character that begins before the
// offset is taken. At the start of a line the answer is the end of the line before, which steps
// over the line break in one move.
std::size_t TextView::PreviousCharacter(std::size_t offset) {
  if (offset == 0) return 0;
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  if (offset == lines.Start(line)) return lines.End(line - 1);
  RowPosition row = wrapped_.RowOf(offset);
  // At a wrap point the character before belongs to the row above, so that row is searched.
  if (offset == wrapped_.RowStart(row) && row.row > 0) --row.row;
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), wrapped_.RowEnd(row), *widths_, placed_);
  std::size_t previous = wrapped_.RowStart(row);
  for (const PlacedCharacter& character : placed_)
    if (character.offset < offset) previous = character.offset;
  return previous;
}

// Going forward needs no row, since the byte at the offset tells the length; the offset must
// therefore be the start of a character. At the end of a line it steps over the line break, and at
// the end of the text it stays there.
std::size_t TextView::NextCharacter(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  if (offset >= lines.End(line)) return line + 1 < lines.Count() ? lines.Start(line + 1) : Length();
  return offset + trinoke::CharacterLength(wrapped_.Text(), offset, lines.End(line));
}

// Collects the characters of neighbouring rows into around_, in the order of the text and within
// one line. The next call overwrites the list that the returned reference shows.
const std::vector<PlacedCharacter>& TextView::CharactersAround(RowPosition row, std::size_t rowsBefore,
                                                               std::size_t rowsAfter) {
  around_.clear();
  // Near the start of a line the walk begins at row 0 but still counts its full number of rows.
  // For row 5 with 32 before and 0 after it covers rows 0 to 32 if the line has them. Callers must
  // therefore look up their offset and not rely on the end of the list.
  const RowPosition from{row.line, row.row > rowsBefore ? row.row - rowsBefore : 0};
  for (std::size_t i = 0; i <= rowsBefore + rowsAfter; ++i) {
    const RowPosition current{row.line, from.row + i};
    trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(current), wrapped_.RowEnd(current), *widths_, placed_);
    around_.insert(around_.end(), placed_.begin(), placed_.end());
    if (wrapped_.IsLastRowOfLine(current)) break;
  }
  return around_;
}

// Finds the run of one character class that holds the offset. In "ab, cd" offset 1 gives 0 to 2,
// and offset 2 gives the comma alone, 2 to 3. At the end of a line there is no character to start
// from, and the range stays empty.
void TextView::WordAround(std::size_t offset, std::size_t& start, std::size_t& end) {
  const std::vector<PlacedCharacter>& characters = CharactersAround(wrapped_.RowOf(offset), kWordRows, kWordRows);
  start = end = offset;
  const auto at = std::find_if(characters.begin(), characters.end(),
                               [offset](const PlacedCharacter& c) { return offset < c.offset + c.length; });
  if (at == characters.end()) return;
  const CharacterClass wanted = ClassOf(at->code);
  auto first = at;
  for (std::size_t n = 0; first != characters.begin() && n < kLongestWord; ++n) {
    if (ClassOf(std::prev(first)->code) != wanted) break;
    --first;
  }
  auto last = at;
  for (std::size_t n = 0; std::next(last) != characters.end() && n < kLongestWord; ++n) {
    if (ClassOf(std::next(last)->code) != wanted) break;
    ++last;
  }
  start = first->offset;
  end = last->offset + last->length;
}

// Passes the rest of the current run and the blanks after it. In "ab  cd" both offset 0 and offset
// 2 lead to 4. At the end of a line it goes on to the start of the next.
std::size_t TextView::NextWordStart(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  const std::size_t end = lines.End(line);
  if (offset >= end) return NextCharacter(offset);
  const std::string& text = wrapped_.Text();
  auto classAt = [&](std::size_t at) {
    return ClassOf(trinoke::CharacterCode(text, at, trinoke::CharacterLength(text, at, end)));
  };
  const CharacterClass first = classAt(offset);
  // Both loops share this count, so one call passes no more than kLongestWord characters, even if
  // it stops inside a run.
  std::size_t steps = 0;
  if (first != CharacterClass::Blank)
    while (offset < end && classAt(offset) == first && steps++ < kLongestWord)
      offset += trinoke::CharacterLength(text, offset, end);
  while (offset < end && classAt(offset) == CharacterClass::Blank && steps++ < kLongestWord)
    offset += trinoke::CharacterLength(text, offset, end);
  return offset;
}

// In "ab  cd" offset 4 goes back over the two blanks and then over "ab" to 0. From the start of a
// line it goes to the end of the line before.
std::size_t TextView::PreviousWordStart(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  if (offset <= lines.Start(line)) return PreviousCharacter(offset);
  RowPosition row = wrapped_.RowOf(offset);
  if (offset == wrapped_.RowStart(row) && row.row > 0) --row.row;
  const std::vector<PlacedCharacter>& characters = CharactersAround(row, kWordRows, 0);
  // This is the first character at or after the offset, or the end of the list at the end of the
  // line. The element before it is the one to the left of the caret in either case.
  auto at = std::find_if(characters.begin(), characters.end(),
                         [offset](const PlacedCharacter& c) { return c.offset >= offset; });
  // Back over blanks, then over one word.
  while (at != characters.begin() && ClassOf(std::prev(at)->code) == CharacterClass::Blank) --at;
  if (at != characters.begin()) {
    const CharacterClass wanted = ClassOf(std::prev(at)->code);
    while (at != characters.begin() && ClassOf(std::prev(at)->code) == wanted) --at;
  }
  return at != characters.end() ? at->offset : offset;
}

// ---- caret and selection -------------------------------------------------

TextView::RowPosition TextView::CaretRow() {
  RowPosition row = wrapped_.RowOf(caret_);
  // An offset at a wrap point is both the end of one row and the start of the next, and RowOf
  // names the later row. The flag says that the caret belongs at the end of the earlier one.
  if (caretAfterWrap_ && row.row > 0 && caret_ == wrapped_.RowStart(row)) --row.row;
  return row;
}

// The result is counted from the left margin, not from the window's edge. An offset at or past the
// row's end gives the right edge of its last character, and an empty row gives 0.
int TextView::XInRow(RowPosition row, std::size_t offset) {
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), wrapped_.RowEnd(row), *widths_, placed_);
  for (const PlacedCharacter& character : placed_)
    if (character.offset >= offset) return character.x;
  return placed_.empty() ? 0 : placed_.back().x + placed_.back().width;
}

// Picks the nearest gap between characters, with x counted from the left margin. With two
// characters 8 pixels wide, x 3 gives the start of the first and x 4 the start of the second.
// afterWrap goes with the offset into Select, or the caret would show on the next row.
std::size_t TextView::OffsetAtX(RowPosition row, int x, bool& afterWrap) {
  afterWrap = false;
  const std::size_t end = wrapped_.RowEnd(row);
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), end, *widths_, placed_);
  for (const PlacedCharacter& character : placed_)
    if (x < character.x + character.width / 2) return character.offset;
  // Past the end of a wrapped display line: its end, not the next one's start.
  afterWrap = !wrapped_.IsLastRowOfLine(row);
  return end;
}

std::size_t TextView::OffsetAtPoint(POINT point, bool& afterWrap) {
  const int y = point.y - kTopMargin;
  // Rows above the top are rounded away from zero, because plain division would count the first of
  // them as row 0. At a line height of 16, y -1 and y -16 give -1, and y -17 gives -2.
  const int rows = y >= 0 ? y / lineHeight_ : -((-y + lineHeight_ - 1) / lineHeight_);
  return OffsetAtX(wrapped_.Move(top_, rows), point.x - leftMargin_, afterWrap);
}

// Walks down from the top for about a windowful, so it needs no exact row number from wrapped_.
// index counts from 0 at the top and is set only when the result is true.
bool TextView::RowInView(RowPosition row, int& index) {
  if (row < top_) return false;
  // The extra row allows for one that the lower edge cuts off.
  const int visible = clientHeight_ / lineHeight_ + 1;
  RowPosition current = top_;
  for (int i = 0; i <= visible; ++i) {
    if (current == row) {
      index = i;
      return true;
    }
    std::ptrdiff_t moved = 0;
    current = wrapped_.Move(current, 1, &moved);
    if (moved == 0) break;
  }
  return false;
}

// The anchor is the fixed end and the caret the moving one, so they may come in either order;
// readers take the smaller and the larger. Both are limited to the text. Select neither scrolls
// nor touches goalX_: that is left to the callers.
void TextView::Select(std::size_t anchor, std::size_t caret, bool afterWrap) {
  const std::size_t anchorBefore = anchor_;
  const std::size_t caretBefore = caret_;
  anchor_ = std::min(anchor, Length());
  caret_ = std::min(caret, Length());
  caretAfterWrap_ = afterWrap;
  Redraw();
  UpdateCaret();
  // Assistive programs hear only of a real change, though the redraw above happens in any case.
  if (anchor_ != anchorBefore || caret_ != caretBefore) accessible_.SelectionChanged();
}

void TextView::ScrollCaretIntoView() {
  const RowPosition row = CaretRow();
  if (row < top_) {
    ScrollTo(row);
    return;
  }
  const RowPosition bottom = wrapped_.Move(top_, PageRows() - 1);
  // Scrolls just far enough. With the top at 0 and a page of 20, a caret on row 25 makes row 6 the
  // top, so that the caret's row is the last full one.
  ScrollTo(row > bottom ? wrapped_.Move(row, -(PageRows() - 1)) : top_);
}

void TextView::UpdateCaret() {
  // The caret is shared by the windows of a thread, so this view makes one only while it has the
  // focus and destroys it on WM_KILLFOCUS.
  if (!focused_ || !created_) return;
  if (!caretCreated_) {
    caretCreated_ = CreateCaret(window_, nullptr, 1, lineHeight_) != FALSE;
    caretShown_ = false;
    if (!caretCreated_) return;
  }
  const RowPosition row = CaretRow();
  int index = 0;
  if (RowInView(row, index)) {
    // Held inside the window, so that the caret still shows when its place is past the right edge.
    const int x = std::min(leftMargin_ + XInRow(row, caret_), std::max(0, clientWidth_ - 1));
    SetCaretPos(x, kTopMargin + index * lineHeight_);
    // The system counts calls that hide the caret, so caretShown_ makes sure that each hide is
    // matched by one show.
    if (!caretShown_) caretShown_ = ShowCaret(window_) != FALSE;
  } else if (caretShown_) {
    HideCaret(window_);
    caretShown_ = false;
  }
}

void TextView::Redraw() {
  if (!redrawOn_) {
    // Remembered so that SetRedraw can make up for it with a single repaint when drawing is
    // switched on again.
    redrawMissed_ = true;
    return;
  }
  // Nothing is erased, because Paint fills the whole client area itself.
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void TextView::SetRedraw(bool on) {
  redrawOn_ = on;
  accessible_.Hold(!on);
  if (!on) return;
  // Under Wine each drawing of a scroll bar costs milliseconds: the bar is
  // set once, and only when what it shows has changed meanwhile.
  UpdateScrollBar();
  if (redrawMissed_) {
    redrawMissed_ = false;
    Redraw();
  }
}

// ---- keyboard and mouse --------------------------------------------------

void TextView::OnKeyDown(WPARAM key) {
  const bool shift = KeyHeld(VK_SHIFT);
  const bool control = KeyHeld(VK_CONTROL);
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      MoveCaret(key, shift, control);
      break;
    case 'A':
      if (control && !shift) Select(0, Length());
      break;
    case 'C':
    case VK_INSERT:
      if (control && !shift) CopySelection();
      break;
    default:
      // Read-only: every other key changes nothing. Tab, Esc and Enter are
      // the form's, which sees them before they are dispatched here.
      break;
  }
}

// Works out the new caret offset from the key and then selects up to it. With Shift the anchor
// stays, which extends the selection; without it the anchor follows. A left or right arrow without
// Shift on a selection only goes to that edge of it.
void TextView::MoveCaret(WPARAM key, bool shift, bool control) {
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  const bool selection = start != end;
  std::size_t target = caret_;
  bool afterWrap = false;
  bool keepGoal = false;
  switch (key) {
    case VK_LEFT:
      target = selection && !shift ? start : (control ? PreviousWordStart(caret_) : PreviousCharacter(caret_));
      break;
    case VK_RIGHT:
      target = selection && !shift ? end : (control ? NextWordStart(caret_) : NextCharacter(caret_));
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const RowPosition row = CaretRow();
      // The column of the first vertical move is kept for those that follow. Going down from x 200
      // through a short row, the caret returns to x 200 in the next long one.
      if (goalX_ < 0) goalX_ = XInRow(row, caret_);
      const std::ptrdiff_t page = PageRows();
      const std::ptrdiff_t rows = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
      // The view and the caret move by the same number of rows, so the caret keeps its height in
      // the window unless the view stops at either end of the text.
      if (key == VK_PRIOR || key == VK_NEXT) ScrollBy(rows);
      target = OffsetAtX(wrapped_.Move(row, rows), goalX_, afterWrap);
      keepGoal = true;
      break;
    }
    case VK_HOME:
      target = control ? 0 : wrapped_.RowStart(CaretRow());
      break;
    case VK_END:
      if (control) {
        target = Length();
      } else {
        const RowPosition row = CaretRow();
        target = wrapped_.RowEnd(row);
        // The end of a wrapped row has the same offset as the start of the next. Without the flag
        // the End key would show the caret one row further down.
        afterWrap = !wrapped_.IsLastRowOfLine(row);
      }
      break;
    default:
      return;
  }
  // A move to the side or to an edge sets a new column, so the old one is dropped.
  if (!keepGoal) goalX_ = -1;
  Select(shift ? anchor_ : target, target, afterWrap);
  ScrollCaretIntoView();
}

void TextView::OnButtonDown(POINT point, bool shift) {
  // The focus comes first: WM_SETFOCUS sets focused_, without which the UpdateCaret in Select does
  // nothing.
  if (GetFocus() != window_) SetFocus(window_);
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(point, afterWrap);
  goalX_ = -1;
  Select(shift ? anchor_ : offset, offset, afterWrap);
  ScrollCaretIntoView();
  // The capture keeps mouse messages coming when the pointer leaves the window, which scrolling by
  // dragging depends on.
  SetCapture(window_);
  dragging_ = true;
}

void TextView::OnMouseMove(POINT point) {
  if (!dragging_) return;
  // Dragging past the top or bottom edge scrolls the text along.
  if (point.y < 0)
    ScrollBy(-1);
  else if (point.y >= clientHeight_)
    ScrollBy(1);
  // Asked after the scroll, so that the offset fits the rows as they now stand.
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(point, afterWrap);
  // Select repaints the view, so moves that stay at the same place in the text are dropped here.
  if (offset != caret_ || afterWrap != caretAfterWrap_) Select(anchor_, offset, afterWrap);
}

void TextView::OnDoubleClick(POINT point) {
  if (GetFocus() != window_) SetFocus(window_);
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(point, afterWrap);
  std::size_t start = offset;
  std::size_t end = offset;
  WordAround(offset, start, end);
  goalX_ = -1;
  // A word that ends at a wrap point keeps the caret on its own display line.
  const RowPosition endRow = wrapped_.RowOf(end);
  Select(start, end, endRow.row > 0 && wrapped_.RowStart(endRow) == end);
}

void TextView::OnContextMenu(LPARAM lParam) {
  if (GetFocus() != window_) SetFocus(window_);
  POINT point = PointOf(lParam);
  // The mouse case brings screen coordinates, as TrackPopupMenu wants them, so only the keyboard
  // case has to convert.
  if (lParam == -1) {
    // From the keyboard: at the caret.
    point = {leftMargin_, kTopMargin};
    int index = 0;
    const RowPosition row = CaretRow();
    // One row further down than the caret, so that the menu does not cover its line. When the
    // caret is scrolled out of view the menu opens at the upper left corner.
    if (RowInView(row, index)) point = {leftMargin_ + XInRow(row, caret_), kTopMargin + (index + 1) * lineHeight_};
    ClientToScreen(window_, &point);
  }
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  AppendMenuA(menu, MF_STRING | (anchor_ == caret_ ? MF_GRAYED : 0), kCopyCommand, kCopyItem);
  AppendMenuA(menu, MF_STRING | (Length() == 0 ? MF_GRAYED : 0), kSelectAllCommand, kSelectAllItem);
  // TPM_RETURNCMD gives the choice as the result and TPM_NONOTIFY keeps the menu from sending
  // messages about it, so the choice is carried out right here.
  const BOOL command =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window_, nullptr);
  DestroyMenu(menu);
  if (command == static_cast<BOOL>(kCopyCommand)) CopySelection();
  if (command == static_cast<BOOL>(kSelectAllCommand)) Select(0, Length());
}

void TextView::CopySelection() {
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  // An empty selection must leave the clipboard alone, so it is tested before anything is opened
  // or emptied.
  if (start == end || !OpenClipboard(window_)) return;
  EmptyClipboard();
  const std::string_view selected = std::string_view(wrapped_.Text()).substr(start, end - start);
  // In the full text other characters may follow the selection. This copy supplies the closing
  // zero that the text formats need, and the sizes below count it.
  const std::string bytes(selected);
  PutOnClipboard(CF_TEXT, bytes.c_str(), bytes.size() + 1);
  // The Unicode form from the diary's own code page, whatever the system's
  // ANSI code page is.
  const int length = static_cast<int>(std::min<std::size_t>(selected.size(), INT_MAX));
  // The first call only counts the UTF-16 units, and the second writes them. The length leaves out
  // the closing zero, which the wide string adds by itself.
  const int wide = MultiByteToWideChar(kCodePage, 0, selected.data(), length, nullptr, 0);
  if (wide > 0) {
    std::wstring unicode(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(kCodePage, 0, selected.data(), length, unicode.data(), wide);
    PutOnClipboard(CF_UNICODETEXT, unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t));
  }
  const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);
  // Tells readers of CF_TEXT which language's code page its bytes are in.
  PutOnClipboard(CF_LOCALE, &japanese, sizeof japanese);
  CloseClipboard();
}

// ---- painting ------------------------------------------------------------

HBRUSH TextView::AskParentForColors(HDC dc) {
  HWND parent = GetParent(window_);
  // These colours are only a start: the parent may set others in the same DC while it answers the
  // message, and Paint then reads the text colour back from there. The brush is not this view's to
  // delete.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  auto* brush = parent != nullptr
                    ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(window_)))
                    : nullptr;
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE);
}

void TextView::Paint(HDC target) {
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // Drawn off screen and copied in one go, so scrolling does not flicker.
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = dc != nullptr ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr;
  // When the bitmap cannot be had, the drawing goes straight to the target: it may flicker, but it
  // shows.
  HDC drawing = bitmap != nullptr ? dc : target;
  const HGDIOBJ oldBitmap = bitmap != nullptr ? SelectObject(dc, bitmap) : nullptr;
  const HGDIOBJ oldFont = SelectObject(drawing, CurrentFont());

  HBRUSH background = AskParentForColors(drawing);
  // A disabled view is grey whatever colour the parent chose.
  const COLORREF textColor = IsWindowEnabled(window_) ? GetTextColor(drawing) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(drawing, &client, background);
  const int oldMode = SetBkMode(drawing, TRANSPARENT);

  // The selection shows while the view has the focus, as EDIT's does.
  std::size_t selectionStart = std::min(anchor_, caret_);
  std::size_t selectionEnd = std::max(anchor_, caret_);
  // Two equal ends select nothing, so PaintRow needs no case of its own for a view without the
  // focus.
  if (!focused_) selectionStart = selectionEnd = 0;

  RowPosition row = top_;
  // Goes on until a row would start below the window, so a row cut off by the lower edge is drawn
  // too.
  for (int y = kTopMargin; y < client.bottom; y += lineHeight_) {
    PaintRow(drawing, row, y, client.right, selectionStart, selectionEnd, textColor);
    std::ptrdiff_t moved = 0;
    row = wrapped_.Move(row, 1, &moved);
    if (moved == 0) break;
  }

  SetBkMode(drawing, oldMode);
  SelectObject(drawing, oldFont);
  if (bitmap != nullptr) {
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  if (dc != nullptr) DeleteDC(dc);
}

void TextView::PaintRow(HDC dc, RowPosition row, int y, int right, std::size_t selectionStart, std::size_t selectionEnd,
                        COLORREF textColor) {
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), wrapped_.RowEnd(row), *widths_, placed_);
  // The background is filled already, so an empty row needs nothing more.
  if (placed_.empty()) return;
  // The text goes out together with its widths, so each character is drawn just where
  // PlaceCharacters put it. Mouse hits and the caret use the same places and would drift from the
  // picture otherwise.
  drawText_.clear();
  drawWidths_.clear();
  for (const PlacedCharacter& character : placed_) {
    drawText_.push_back(Glyph(character.code));
    drawWidths_.push_back(character.width);
  }
  // Three runs: before, inside and after the selection.
  std::size_t first = 0;
  while (first < placed_.size() && placed_[first].offset < selectionStart) ++first;
  // With characters at offsets 0, 2, 4 and 5 and a selection from 2 to 5, first is 1 and last is
  // 3: the middle two are highlighted. In a row outside the selection the two are equal.
  std::size_t last = first;
  while (last < placed_.size() && placed_[last].offset < selectionEnd) ++last;
  const RECT clip{0, y, right, y + lineHeight_};
  auto draw = [&](std::size_t from, std::size_t to, COLORREF color) {
    if (from >= to) return;
    SetTextColor(dc, color);
    ExtTextOutW(dc, leftMargin_ + placed_[from].x, y, ETO_CLIPPED, &clip, drawText_.data() + from,
                static_cast<UINT>(to - from), drawWidths_.data() + from);
  };
  draw(0, first, textColor);
  // The highlight is filled before its text, which is drawn with a transparent background and
  // would be covered otherwise.
  if (first < last) {
    const RECT highlight{leftMargin_ + placed_[first].x, y, leftMargin_ + placed_[last - 1].x + placed_[last - 1].width,
                         y + lineHeight_};
    FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    draw(first, last, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  draw(last, placed_.size(), textColor);
}

// ---- EDIT's line queries -------------------------------------------------

LRESULT TextView::LineFromCharacter(WPARAM offset) {
  // A line here is a display row, as in an EDIT that wraps. The answer has to be exact, so the
  // scroll bar's estimate will not do. A negative offset asks for the row where the selection
  // starts.
  const auto asked = static_cast<INT_PTR>(offset);
  const std::size_t at = asked < 0 ? std::min(anchor_, caret_) : static_cast<std::size_t>(asked);
  return static_cast<LRESULT>(wrapped_.ExactIndex(wrapped_.RowOf(at)));
}

// Gives the offset at which a display row starts. A negative number asks for the caret's row, and
// one past the last row gives -1.
LRESULT TextView::LineIndex(WPARAM line) {
  const auto asked = static_cast<INT_PTR>(line);
  RowPosition row;
  if (asked < 0) {
    row = CaretRow();
  } else if (!wrapped_.AtExactIndex(static_cast<std::size_t>(asked), row)) {
    return -1;
  }
  return static_cast<LRESULT>(wrapped_.RowStart(row));
}

// The argument is an offset in the text and not a row number. The length is in bytes, so a
// double-byte character counts as 2.
LRESULT TextView::LineLength(WPARAM offset) {
  const auto asked = static_cast<INT_PTR>(offset);
  const RowPosition row = wrapped_.RowOf(asked < 0 ? caret_ : static_cast<std::size_t>(asked));
  return static_cast<LRESULT>(wrapped_.RowEnd(row) - wrapped_.RowStart(row));
}

LRESULT TextView::GetLine(WPARAM line, LPARAM buffer) {
  auto* target = reinterpret_cast<char*>(buffer);
  if (target == nullptr) return 0;
  // The caller puts the buffer's size into its first two bytes, so it must be read before the text
  // overwrites it. No closing zero is written; the result tells the length.
  WORD size = 0;
  std::memcpy(&size, target, sizeof size);
  RowPosition row;
  if (!wrapped_.AtExactIndex(static_cast<std::size_t>(line), row)) return 0;
  const std::size_t start = wrapped_.RowStart(row);
  const std::size_t length = std::min<std::size_t>(wrapped_.RowEnd(row) - start, size);
  std::memcpy(target, wrapped_.Text().data() + start, length);
  return static_cast<LRESULT>(length);
}

LRESULT TextView::PositionFromCharacter(WPARAM offset) {
  const std::size_t at = std::min(static_cast<std::size_t>(offset), Length());
  const RowPosition row = wrapped_.RowOf(at);
  const auto rows =
      static_cast<std::ptrdiff_t>(wrapped_.ExactIndex(row)) - static_cast<std::ptrdiff_t>(wrapped_.ExactIndex(top_));
  const auto y = static_cast<int>(std::clamp<std::ptrdiff_t>(kTopMargin + rows * lineHeight_, SHRT_MIN, SHRT_MAX));
  const int x = leftMargin_ + XInRow(row, at);
  return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

LRESULT TextView::CharacterFromPosition(LPARAM point) {
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(PointOf(point), afterWrap);
  const std::size_t line = wrapped_.ExactIndex(wrapped_.RowOf(offset));
  // Offset and row get 16 bits each and lose what is above: offset 70000 comes back as 4464.
  return static_cast<LRESULT>(
      static_cast<DWORD>(MAKELONG(static_cast<WORD>(offset & 0xFFFF), static_cast<WORD>(line & 0xFFFF))));
}

// ---- the window procedure --------------------------------------------------

LRESULT TextView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      // Stored first, because the SetText below already works with the window.
      window_ = window;
      // The text lives here, not in the window's own caption, which would
      // hold a second copy of a long text.
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      CREATESTRUCTA withoutText = *create;
      withoutText.lpszName = "";
      const LRESULT result = DefWindowProcA(window, message, wParam, reinterpret_cast<LPARAM>(&withoutText));
      // The name may be a resource number instead of a pointer, and a number must not be read as
      // text.
      if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) SetText(create->lpszName);
      return result;
    }
    case WM_CREATE:
      Create();
      return 0;
    case WM_DESTROY:
      accessible_.WindowDestroyed(window);
      Destroy();
      return 0;
    case WM_NCDESTROY:
      // From here on ScrollTo and Redraw find no window and leave the system alone.
      window_ = nullptr;
      break;

    case WM_GETOBJECT: {
      LRESULT result = 0;
      if (accessible_.AnswerGetObject(window, wParam, lParam, result)) return result;
      break;
    }
    case WM_SETREDRAW:
      SetRedraw(wParam != FALSE);
      return 0;
    case WM_SETTEXT:
      SetText(lParam != 0 ? std::string(reinterpret_cast<const char*>(lParam)) : std::string());
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the closing zero as well: a buffer of 10 takes 9 bytes of text.
      const std::size_t copied = std::min<std::size_t>(Length(), wParam - 1);
      std::memcpy(buffer, wrapped_.Text().data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Length());
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam));
      if (LOWORD(lParam) != 0) UpdateWindow(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      UpdateLayout(false);
      return 0;

    case WM_ERASEBKGND:
      // Reports the background as done, since Paint fills it off screen; erasing it here would
      // flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      Redraw();
      return 0;

    case WM_SETFOCUS:
      focused_ = true;
      // After focused_ is set, since UpdateCaret does nothing without it. The redraw that follows
      // brings out the selection, which is hidden without the focus.
      UpdateCaret();
      Redraw();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      dragging_ = false;
      if (caretCreated_) {
        DestroyCaret();
        caretCreated_ = caretShown_ = false;
      }
      Redraw();
      return 0;
    case WM_GETDLGCODE:
      // Claims the arrows and characters but not Tab, which is left to move between the form's
      // controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_CHAR:
      return 0;  // read-only
    case WM_COPY:
      CopySelection();
      return 0;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return 0;

    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM)));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      OnButtonDown(PointOf(lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) ReleaseCapture();
      dragging_ = false;
      return 0;
    case WM_CAPTURECHANGED:
      // Another window has taken the mouse, so the button's release may never arrive here; the
      // drag ends now.
      dragging_ = false;
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(lParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_VSCROLL:
      OnVerticalScroll(wParam);
      return 0;

    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(std::min(anchor_, caret_));
      const auto end = static_cast<DWORD>(std::max(anchor_, caret_));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The result has room for 16 bits an end, so larger offsets give -1 and are to be had only
      // through the two pointers.
      return start > 0xFFFF || end > 0xFFFF ? -1 : static_cast<LRESULT>(MAKELONG(start, end));
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      goalX_ = -1;
      if (start < 0) {
        Select(caret_, caret_);  // only the selection goes; the caret stays
      } else {
        // The first offset becomes the anchor and the second the caret, even when the second is
        // smaller. 0 and -1 select the whole text.
        const std::size_t anchor = SnapToCharacter(static_cast<std::size_t>(start));
        Select(anchor, end < 0 ? Length() : SnapToCharacter(static_cast<std::size_t>(end)));
      }
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollCaretIntoView();
      return TRUE;
    case EM_REPLACESEL:
      if (lParam != 0) ReplaceSelection(reinterpret_cast<const char*>(lParam));
      return 0;
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(wrapped_.ExactIndex(top_));
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(wrapped_.ExactRows());
    case EM_LINEFROMCHAR:
      return LineFromCharacter(wParam);
    case EM_LINEINDEX:
      return LineIndex(wParam);
    case EM_LINELENGTH:
      return LineLength(wParam);
    case EM_GETLINE:
      return GetLine(wParam, lParam);
    case EM_POSFROMCHAR:
      return PositionFromCharacter(wParam);
    case EM_CHARFROMPOS:
      return CharacterFromPosition(lParam);
    case EM_LINESCROLL:
      // lParam counts rows, downwards when positive. The count of columns in wParam is left out,
      // since wrapped text does not scroll sideways.
      ScrollBy(static_cast<std::ptrdiff_t>(static_cast<int>(lParam)));
      return TRUE;
    case EM_SCROLL: {
      const std::size_t before = wrapped_.ExactIndex(top_);
      OnVerticalScroll(LOWORD(wParam));  // EM_SCROLL has no thumb position
      const auto moved = static_cast<std::ptrdiff_t>(wrapped_.ExactIndex(top_)) - static_cast<std::ptrdiff_t>(before);
      // Reports the rows really moved: a page down that reaches the end after 3 rows gives 3.
      return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(moved), TRUE)));
    }
    case EM_GETRECT:
      if (lParam != 0)
        *reinterpret_cast<RECT*>(lParam) = {leftMargin_, kTopMargin, leftMargin_ + WrapWidth(), clientHeight_};
      return 0;
    case EM_SETMARGINS:
      // Only the sides named in wParam change. EC_USEFONTINFO asks for a margin taken from the
      // font, and here it leaves the margin as it is.
      if ((wParam & EC_LEFTMARGIN) != 0 && LOWORD(lParam) != EC_USEFONTINFO) leftMargin_ = LOWORD(lParam);
      if ((wParam & EC_RIGHTMARGIN) != 0 && HIWORD(lParam) != EC_USEFONTINFO) rightMargin_ = HIWORD(lParam);
      // Other margins change the width left for the text, so the rows may have to be wrapped
      // again.
      UpdateLayout(false);
      return 0;
    case EM_GETMARGINS:
      return static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(leftMargin_), static_cast<WORD>(rightMargin_))));
    case EM_GETLIMITTEXT:
      return 0x7FFFFFFE;
    case EM_SETREADONLY:
      return TRUE;         // always read-only
    case EM_SETLIMITTEXT:  // no limit to take
    case EM_SETMODIFY:
    case EM_EMPTYUNDOBUFFER:
    case EM_GETMODIFY:
    case EM_CANUNDO:
    case EM_UNDO:
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace win
