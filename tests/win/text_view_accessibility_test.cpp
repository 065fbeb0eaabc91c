// The text boxes as a screen reader reads them through UI Automation: what
// the element says it is (asked through the system's own client), the text
// pattern's text, units, selection and places on screen (asked of the
// provider directly: Wine's client side stubs the text pattern), the events
// raised while a client listens, and a box that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "tests/support/key_input.h"
#include "tests/support/message_pump.h"
#include "tests/support/pixel_canvas.h"
#include "tests/support/ui_automation.h"
#include "tests/win/text_box_form.h"
#include "win/base/win32.h"
#include "win/controls/form.h"
#include "win/controls/memo.h"
#include "win/uia/automation_types.h"
#include "win/uia/call_threads.h"

namespace {

namespace texts = trinoke::texts;
namespace uia = win::uia;
using test_support::PumpUntil;
using test_support::Utf16;
using Range = win::ComPtr<ITextRangeProvider>;

// 今日 2024年03月05日 火曜日
constexpr char kName[] =
    "\x8d\xa1\x93\xfa 2024\x94N03\x8c\x8e"
    "05\x93\xfa \x89\xce\x97j\x93\xfa";

// A Japanese day: a line that wraps, words, an empty line, a tab,
// half-width katakana, and a last line without a line break.
std::string JapaneseDay() {
  // The same sentence is appended twelve times without a line break. It takes 23 bytes in the code
  // page and 12 UTF-16 units, so the line comes to 276 bytes and 144 units, long enough to wrap.
  std::string wrapped;
  // 今日は晴れ。 散歩した。
  for (int i = 0; i < 12; ++i)
    wrapped += "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x42 \x8eU\x95\xe0\x82\xb5\x82\xbd\x81\x42";
  // Four line breaks make five paragraphs, and the paragraph count of 4 in the moving test rests
  // on that. The last one has no break, so the end of the text is also the end of a row.
  return wrapped + "\r\nwalk in the park\r\n\r\n\t\xc6\xaf\xb7 diary\r\n\x96\xbe\x93\xfa";  // ﾆｯｷ / 明日
}

// Takes ownership of the BSTR and frees it, so the caller must not use it afterwards. The length
// comes from SysStringLen, not from a terminator, so an embedded NUL would be kept. Null reads as
// an empty string.
std::wstring StringOf(BSTR text) {
  std::wstring result = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return result;
}

// The default of -1 asks for the text without a limit; other values count UTF-16 units. If the
// call fails, the expectation records it and the untouched null pointer yields an empty string.
std::wstring TextOf(ITextRangeProvider& range, int maxLength = -1) {
  BSTR text = nullptr;
  EXPECT_EQ(range.GetText(maxLength, &text), S_OK);
  return StringOf(text);
}

// COM out parameters come with a reference that the caller owns. Passing the raw pointer through
// here hands that reference to a Range, so the tests do not release it by hand.
Range Adopt(ITextRangeProvider* range) { return Range::Adopt(range); }

// Lets a test expand or move a copy while the original stays where it was, as the row by row
// reading does with its caret.
Range CloneOf(ITextRangeProvider& range) {
  ITextRangeProvider* clone = nullptr;
  EXPECT_EQ(range.Clone(&clone), S_OK);
  return Adopt(clone);
}

// Consumes the array: its references are released and it is destroyed here, while the returned
// ranges hold references of their own. A null array gives an empty list.
std::vector<Range> RangesOf(SAFEARRAY* array) {
  std::vector<Range> ranges;
  if (array == nullptr) return ranges;
  // The bounds start as an empty interval, 0 to -1, so the loop does not run if the bounds can't
  // be read.
  LONG lower = 0;
  LONG upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    IUnknown* object = nullptr;
    // SafeArrayGetElement adds a reference to the interface it copies out, and QueryInterface adds
    // another for the range. The first is released at the end of the pass; the second goes into
    // the Range.
    SafeArrayGetElement(array, &i, &object);
    void* range = nullptr;
    if (object != nullptr && SUCCEEDED(object->QueryInterface(uia::kITextRangeProvider, &range)))
      ranges.push_back(Adopt(static_cast<ITextRangeProvider*>(range)));
    if (object != nullptr) object->Release();
  }
  SafeArrayDestroy(array);
  return ranges;
}

// UI Automation gives rectangles as one flat array of doubles, four for each: left, top, width,
// height. They become RECTs with right and bottom edges here, so 10, 20, 30, 16 turns into
// (10,20)-(40,36).
std::vector<RECT> RectanglesOf(ITextRangeProvider& range) {
  SAFEARRAY* array = nullptr;
  EXPECT_EQ(range.GetBoundingRectangles(&array), S_OK);
  std::vector<RECT> rectangles;
  if (array == nullptr) return rectangles;
  double* values = nullptr;
  SafeArrayAccessData(array, reinterpret_cast<void**>(&values));
  const LONG count = static_cast<LONG>(array->rgsabound[0].cElements);
  // The condition i + 3 < count admits complete groups of four. Eight values give passes at 0 and
  // 4, hence two rectangles; a null array has already returned an empty list.
  for (LONG i = 0; i + 3 < count; i += 4) {
    const auto left = static_cast<LONG>(values[i]);
    const auto top = static_cast<LONG>(values[i + 1]);
    rectangles.push_back({left, top, left + static_cast<LONG>(values[i + 2]), top + static_cast<LONG>(values[i + 3])});
  }
  // The access lock must be dropped first, because SafeArrayDestroy refuses an array that is still
  // locked.
  SafeArrayUnaccessData(array);
  SafeArrayDestroy(array);
  return rectangles;
}

// Text for failure messages. A long has at most 11 characters on Windows, so four of them, seven
// marks and the terminator need 52 of the 80 bytes.
std::string Describe(const RECT& r) {
  char text[80];
  std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom));
  return text;
}

using win_test::kControl;
using win_test::kNone;
using win_test::kShift;
using win_test::Press;

// The fixture shows a form with two text boxes and holds the first one's provider and text
// pattern. Tests drive the box by messages or keys in byte offsets of the code page text, then ask
// the provider, which counts in UTF-16 units; Position and PositionOfByte bring both to the same
// scale.
class TextBoxElement : public testing::Test, protected win_test::TextBoxForm {
 protected:
  // The name callback is in place before the element is first asked for. If no element comes back,
  // text_ stays empty and SetUp reports it.
  TextBoxElement() : TextBoxForm("Text view accessibility test") {
    memo_.AccessibleName = [] { return std::string(kName); };
    element_ = test_support::ElementOf(memo_.Handle());
    if (element_) text_ = test_support::TextPatternOf(*element_);
  }

  // Fatal assertions cannot be used in a constructor, so what it obtained is checked here. A
  // failure keeps the test body from running on a null element or pattern.
  void SetUp() override {
    ASSERT_TRUE(element_) << "no element for WM_GETOBJECT";
    ASSERT_TRUE(text_) << "no text pattern";
  }

  // Each call asks the provider for a fresh range, so a caller may move its endpoints without
  // disturbing another range. Position relies on this.
  Range Document() const {
    ITextRangeProvider* range = nullptr;
    EXPECT_EQ(text_->get_DocumentRange(&range), S_OK);
    return Adopt(range);
  }

  // One range is expected even when nothing is selected: it is then empty and lies at the caret.
  // If the provider gives none, the failure is recorded and a null Range comes back.
  Range Selection() const {
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(text_->GetSelection(&array), S_OK);
    std::vector<Range> ranges = RangesOf(array);
    EXPECT_EQ(ranges.size(), 1u);
    return ranges.empty() ? Range() : ranges.front();
  }

  // A range over bytes of the text, made as the user's selection makes one.
  Range RangeOver(std::size_t start, std::size_t end) {
    // This really changes the box's selection, so a test that has placed the caret must expect it
    // to move. Equal offsets give an empty range, the caret of a reader. The range then stands by
    // itself: a later EM_SETSEL does not shift it.
    Send(EM_SETSEL, start, static_cast<LPARAM>(end));
    return Selection();
  }

  // Where an endpoint lies, in UTF-16 units from the start of the text.
  std::size_t Position(ITextRangeProvider& range, TextPatternRangeEndpoint endpoint) const {
    // The end of a fresh document range is pulled back to the endpoint, and the length of what
    // remains is the position. In "abc def", an endpoint before the space leaves "abc" and gives
    // 3.
    const Range before = Document();
    EXPECT_EQ(before->MoveEndpointByRange(TextPatternRangeEndpoint_End, &range, endpoint), S_OK);
    return TextOf(*before).size();
  }
  // The same place of a byte offset.
  std::size_t PositionOfByte(std::size_t offset) const { return Utf16(memo_.Text().substr(0, offset)).size(); }

  // The answer is a byte offset into the code page text. It has to go through PositionOfByte
  // before it is compared with a Position.
  std::size_t LineIndex(LRESULT row) const { return static_cast<std::size_t>(Send(EM_LINEINDEX, row)); }
  // The bytes of each row as EDIT's messages give them, with the line
  // break of a row that ends its line.
  std::vector<std::string> Rows() const {
    // A row runs to the start of the next one, and the last runs to the end of the text, so the
    // rows joined together give the whole text again. "ab\r\ncd" has rows starting at 0 and 4:
    // "ab\r\n" and "cd".
    std::vector<std::string> rows;
    const std::string& text = memo_.Text();
    const LRESULT count = Send(EM_GETLINECOUNT);
    for (LRESULT row = 0; row < count; ++row) {
      const std::size_t start = LineIndex(row);
      const std::size_t next = row + 1 < count ? LineIndex(row + 1) : text.size();
      rows.push_back(text.substr(start, next - start));
    }
    return rows;
  }

  int LineHeight() const {
    HDC dc = GetDC(Memo());
    // The metrics are those of the font selected into the device context, so the box's own font
    // must be selected before measuring.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The context gets its previous font back before it is released, so the box's font is not left
    // selected in it.
    SelectObject(dc, previous);
    ReleaseDC(Memo(), dc);
    return static_cast<int>(metrics.tmHeight);
  }

  POINT ScreenPointOf(std::size_t offset) const {
    // The answer packs two signed 16-bit client coordinates. Going through short keeps places
    // above or left of the client area negative: 0xFFF0 becomes -16, not 65520.
    const auto position = static_cast<DWORD>(Send(EM_POSFROMCHAR, offset));
    POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ClientToScreen(Memo(), &point);
    return point;
  }

  // Members are destroyed before base classes, so these references are dropped while the form
  // still exists. GoneTextBox covers the opposite order.
  win::ComPtr<IRawElementProviderSimple> element_;
  win::ComPtr<ITextProvider> text_;
};

TEST_F(TextBoxElement, TheSystemsClientReadsWhatTheBoxIs) {
  // The columns a type does not use are expected to be empty, zero or false. They are compared as
  // well, so a value that arrives in the wrong kind of field fails the row.
  struct Row {
    const char* name;
    PROPERTYID property;
    VARTYPE type;
    std::wstring text;
    int number;
    bool flag;
  };
  // The fixture has already caused provider calls, so the counters are judged by their change from
  // here on.
  const uia::ProviderCalls before = uia::CountedProviderCalls();
  const Row rows[] = {
      {"name: the row and its day", uia::kNameProperty, VT_BSTR, Utf16(kName), 0, false},
      {"automation id: the control's name", uia::kAutomationIdProperty, VT_BSTR, L"Memo1", 0, false},
      {"control type: document", uia::kControlTypeProperty, VT_I4, {}, uia::kDocumentControlType, false},
      {"keyboard focusable", uia::kIsKeyboardFocusableProperty, VT_BOOL, {}, 0, true},
      {"no password", uia::kIsPasswordProperty, VT_BOOL, {}, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const test_support::PropertyValue value = test_support::SystemClientProperty(Memo(), row.property);
    ASSERT_EQ(value.type, row.type);
    EXPECT_EQ(value.text, row.text);
    EXPECT_EQ(value.number, row.number);
    EXPECT_EQ(value.flag, row.flag);
  }

  // The keyboard focus, as it moves between the boxes.
  Activate();
  // Focus is checked in both directions: the box that loses it must answer false and the one that
  // gains it true, so a fixed answer cannot pass.
  EXPECT_TRUE(test_support::SystemClientProperty(Memo(), uia::kHasKeyboardFocusProperty).flag);
  SetFocus(other_.Handle());
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == other_.Handle(); }));
  EXPECT_FALSE(test_support::SystemClientProperty(Memo(), uia::kHasKeyboardFocusProperty).flag);
  EXPECT_TRUE(test_support::SystemClientProperty(other_.Handle(), uia::kHasKeyboardFocusProperty).flag);
  // Every one of those calls came on the windows' thread.
  const uia::ProviderCalls after = uia::CountedProviderCalls();
  // Without new calls, an unchanged count of calls from elsewhere would prove nothing, so the
  // total has to grow first.
  EXPECT_GT(after.calls, before.calls);
  EXPECT_EQ(after.elsewhere, before.elsewhere);

  // Tools that read edit controls by their style find a read-only
  // multi-line one; other object ids are left to the system.
  const auto style = GetWindowLongPtrA(Memo(), GWL_STYLE);
  // Both bits are compared at once, so a box that lacks either style fails.
  EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY), ES_MULTILINE | ES_READONLY);
  EXPECT_EQ(Send(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
}

// Each row checks the full text, a limited and a zero length, a refused length, and then what the
// old range says after the text is replaced.
TEST_F(TextBoxElement, DocumentTextIsTheBoxsTextInUtf16) {
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"empty", ""},
      {"a Japanese day", JapaneseDay()},
      {"lone LF, lone CR, tab and control bytes",
       "a\nb\rc\td\x01"
       "e"},
      {"a line break at the end", "\x89J\r\n"},  // 雨
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Show(row.text);
    const Range document = Document();
    const std::wstring expected = Utf16(row.text);
    EXPECT_TRUE(TextOf(*document) == expected);
    // The limit counts UTF-16 units, not bytes: for the Japanese day, 3 gives 今日は, which is six
    // bytes in the code page. For the empty text both sides are empty.
    EXPECT_TRUE(TextOf(*document, 3) == expected.substr(0, 3));
    EXPECT_TRUE(TextOf(*document, 0).empty());
    BSTR text = nullptr;
    // -1 is the one negative length with a meaning, so -2 must be refused rather than taken for
    // "no limit".
    EXPECT_EQ(document->GetText(-2, &text), E_INVALIDARG);
    // A range made before the text changed is cut to the new text.
    Show("x");
    // A range is cut but does not grow. The one over the empty text ran from 0 to 0 and stays
    // empty when "x" arrives; the longer ones end after one unit and read "x".
    EXPECT_TRUE(TextOf(*document) == (row.text.empty() ? L"" : L"x"));
  }
}

// Text given in UTF-8 must reach the provider without a loss, while the same box's ANSI text holds
// what the code page can express.
TEST_F(TextBoxElement, ADayInUtf8ReadsAsItsOwnCharacters) {
  // 10時〜12時 😊👍🏻 か゛ 𠮷: the JIS wave dash, emoji with a modifier, a
  // combining mark and a kanji beyond the Basic Multilingual Plane, none of
  // them "・".
  const std::string utf8 =
      "10\xe6\x99\x82\xe3\x80\x9c"
      "12\xe6\x99\x82 \xf0\x9f\x98\x8a\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb \xe3\x81\x8b\xe3\x82\x99 \xf0\xa0\xae\xb7";
  // wchar_t has 16 bits on Windows, so each character beyond the Basic Multilingual Plane is a
  // surrogate pair in this literal and counts as two units.
  const std::wstring expected = L"10\u6642\u301c12\u6642 \U0001f60a\U0001f44d\U0001f3fb \u304b\u3099 \U00020bb7";
  {
    // The clearing, the new lines and the caret move form one update. The block ends it before the
    // document range is taken.
    const win::TMemoUpdate updating{&memo_};
    memo_.Clear();
    memo_.AppendLines(utf8, trinoke::TextEncoding::kUtf8);
    memo_.CaretToStart();
  }
  const Range document = Document();
  EXPECT_TRUE(TextOf(*document) == expected);
  // Four units are 1, 0, 時 and 〜, so the cut falls right after the wave dash.
  EXPECT_TRUE(TextOf(*document, 4) == expected.substr(0, 4));
  // The ANSI window text is the code page's: 〜 as 81 60, か゛ as the one
  // kana が (82 AA), "・" for the rest.
  char ansi[64] = {};
  // The expected text is 23 bytes and a terminator, well within the buffer. The three marks after
  // 12時 stand for 😊, 👍 and the modifier: one for each code point, not one for each UTF-16 unit.
  GetWindowTextA(memo_.Handle(), ansi, sizeof ansi);
  EXPECT_EQ(std::string(ansi),
            "10\x8e\x9e\x81\x60"
            "12\x8e\x9e \x81\x45\x81\x45\x81\x45 \x82\xaa \x81\x45");
}

// Rows are compared with EDIT's own line messages and words with real key presses, so the provider
// is measured against what the box does rather than against a fixed list.
TEST_F(TextBoxElement, LinesAreTheRowsTheBoxShowsAndWordsAreWhereCtrlArrowsStop) {
  Show(JapaneseDay());
  const std::vector<std::string> rows = Rows();
  // The text has five paragraphs, so more than six rows means the first is spread over at least
  // three. Without wrapping, rows and paragraphs would be the same and the test would say nothing
  // about rows.
  ASSERT_GT(rows.size(), 6u) << "the first line wraps";
  // Row by row, as a reader moves its caret down.
  const Range caret = RangeOver(0, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // A copy is expanded, and the caret itself stays empty. An expanded range would move as a
    // whole unit from then on.
    const Range line = CloneOf(*caret);
    ASSERT_EQ(line->ExpandToEnclosingUnit(TextUnit_Line), S_OK);
    EXPECT_TRUE(TextOf(*line) == Utf16(rows[row]));
    EXPECT_EQ(Position(*line, TextPatternRangeEndpoint_Start), PositionOfByte(LineIndex(static_cast<LRESULT>(row))));
    int moved = 0;
    ASSERT_EQ(caret->Move(TextUnit_Line, 1, &moved), S_OK);
    // Move reports how many units it really went. On the last row there is nowhere to go, so it
    // still succeeds but reports 0.
    EXPECT_EQ(moved, row + 1 < rows.size() ? 1 : 0) << "the caret stops on the last row";
  }

  // Word by word, where Ctrl+Right puts the caret.
  Activate();
  Send(EM_SETSEL, 0, 0);
  std::vector<std::size_t> keyboard;
  // Each pass presses the key once and goes on from where the caret landed; reaching the end of
  // the text ends the loop. A press that does not move the caret fails the wait and leaves the
  // test, so the loop cannot spin.
  for (DWORD before = 0; before < memo_.Text().size();) {
    Press(VK_RIGHT, kControl);
    DWORD now = 0;
    ASSERT_TRUE(PumpUntil([&] {
      Send(EM_GETSEL, reinterpret_cast<WPARAM>(&now), 0);
      return now != before;
    })) << "Ctrl+Right from "
        << before;
    // The box reports bytes while Position counts UTF-16 units, so the stop is converted before it
    // is stored for comparison.
    keyboard.push_back(PositionOfByte(now));
    before = now;
  }
  ASSERT_GT(keyboard.size(), 8u);
  const Range word = RangeOver(0, 0);
  std::vector<std::size_t> provider;
  int moved = 0;
  // The walk ends when Move reports 0 at the end of the text. The cap of 1000 stops it if the
  // provider keeps reporting a move without getting there.
  while (word->Move(TextUnit_Word, 1, &moved) == S_OK && moved == 1 && provider.size() < 1000)
    provider.push_back(Position(*word, TextPatternRangeEndpoint_Start));
  EXPECT_EQ(provider, keyboard);
  // A word read whole runs from one stop to the next.
  const Range first = RangeOver(0, 0);
  ASSERT_EQ(first->ExpandToEnclosingUnit(TextUnit_Word), S_OK);
  EXPECT_EQ(Position(*first, TextPatternRangeEndpoint_End), keyboard.front());
}

// For each unit the stops going forward are recorded and then compared with single steps back,
// with large jumps and with a range that is one unit wide.
TEST_F(TextBoxElement, MovingThroughAJapaneseDayAndBackEndsWhereItStarted) {
  const std::string day = JapaneseDay();
  Show(day);
  struct Row {
    const char* name;
    TextUnit unit;
    std::size_t steps;  // to the end of the text
  };
  // Characters are counted from the bytes, independently of the provider. This day has 144 in the
  // wrapped line and 32 after it, each CR LF counted as one, which makes 176.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < day.size(); ++i) {
    const auto byte = static_cast<unsigned char>(day[i]);
    // Bytes 81 to 9F and E0 to FC begin a two-byte character in code page 932, so the byte after
    // them is skipped. The half-width katakana C6, AF and B7 lie between those ranges and count
    // one by one.
    if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) || (byte == '\r' && day[i + 1] == '\n')) ++i;
    ++characters;
  }
  const Row rows[] = {
      {"characters (CR LF is one)", TextUnit_Character, characters},
      {"words", TextUnit_Word, 0},
      {"rows", TextUnit_Line, Rows().size() - 1},
      {"paragraphs", TextUnit_Paragraph, 4},
      {"the whole text", TextUnit_Document, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // An empty range, as a reader's caret, step by step to the end...
    const Range caret = RangeOver(0, 0);
    // The starting place is in the list, so the number of steps is its size less one.
    std::vector<std::size_t> forward{0};
    int moved = 0;
    while (caret->Move(row.unit, 1, &moved) == S_OK && moved == 1 && forward.size() < 5000)
      forward.push_back(Position(*caret, TextPatternRangeEndpoint_Start));
    // Words and the whole text have 0 here, which means that no fixed count is expected of them;
    // the other checks still apply.
    if (row.steps > 0) {
      EXPECT_EQ(forward.size() - 1, row.steps);
    }
    EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()));
    // Being sorted would still allow two equal neighbours, that is, a step reported as made that
    // went nowhere. This finds such a pair.
    EXPECT_EQ(std::adjacent_find(forward.begin(), forward.end()), forward.end()) << "every step moves";
    // ...and back, through the same places.
    std::vector<std::size_t> backward{Position(*caret, TextPatternRangeEndpoint_Start)};
    while (caret->Move(row.unit, -1, &moved) == S_OK && moved == -1 && backward.size() < 5000)
      backward.push_back(Position(*caret, TextPatternRangeEndpoint_Start));
    // The places were collected from the end to the start: forward 0, 5, 9 comes back as 9, 5, 0
    // and has to be turned round to compare.
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    // The last place compared was the start endpoint. The end endpoint must be at 0 too, so the
    // range is still empty after the whole trip.
    EXPECT_EQ(Position(*caret, TextPatternRangeEndpoint_End), 0u);

    // Many units at once go as far as one at a time.
    const Range jump = RangeOver(0, 0);
    ASSERT_EQ(jump->Move(row.unit, 100000, &moved), S_OK);
    // The request exceeds the number of units, so the answer must be the count actually moved: 176
    // for characters, and -176 on the way back.
    EXPECT_EQ(static_cast<std::size_t>(moved), forward.size() - 1);
    ASSERT_EQ(jump->Move(row.unit, -100000, &moved), S_OK);
    EXPECT_EQ(static_cast<std::size_t>(-moved), forward.size() - 1);

    // A range of one unit moves as a whole unit, and back again.
    const Range unit = RangeOver(0, 0);
    ASSERT_EQ(unit->ExpandToEnclosingUnit(row.unit), S_OK);
    const std::wstring first = TextOf(*unit);
    EXPECT_FALSE(first.empty());
    // Two steps need a third stop to land on. The whole text has stops at 0 and at its end, so for
    // that unit the move is left out.
    if (forward.size() > 2) {
      ASSERT_EQ(unit->Move(row.unit, 2, &moved), S_OK);
      EXPECT_EQ(moved, 2);
      EXPECT_EQ(Position(*unit, TextPatternRangeEndpoint_Start), forward[2]);
      ASSERT_EQ(unit->Move(row.unit, -2, &moved), S_OK);
      EXPECT_EQ(moved, -2);
    }
    EXPECT_TRUE(TextOf(*unit) == first);
  }
  // An endpoint moved past the other takes it along.
  const Range range = RangeOver(4, 8);
  int moved = 0;
  // Bytes 4 to 8 are は晴, units 2 to 4. The end has four characters before it, so -100 is cut to -4
  // and the start is pulled from 2 to 0.
  ASSERT_EQ(range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, -100, &moved), S_OK);
  EXPECT_EQ(moved, -4);
  EXPECT_EQ(Position(*range, TextPatternRangeEndpoint_Start), 0u);
  EXPECT_TRUE(TextOf(*range).empty());
  // One step by the whole text carries the end from 0 to the end of the text. The start stays, so
  // the range now covers the whole day.
  ASSERT_EQ(range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Document, 1, &moved), S_OK);
  EXPECT_TRUE(TextOf(*range) == Utf16(day));
}

// Thirty numbered lines and a Japanese one are more than the box shows at once, so the test can
// tell rows in view from rows scrolled away.
TEST_F(TextBoxElement, BoundingRectanglesAreTheRowsOnScreen) {
  std::string text;
  for (int line = 1; line <= 30; ++line) {
    if (line > 1) text += "\r\n";
    text += "line " + std::to_string(line);
  }
  text += "\r\n\x93\xfa\x8bL\x82\xf0\x8f\x91\x82\xad";  // 日記を書く
  Show(text);
  Activate();
  const int lineHeight = LineHeight();
  const std::vector<std::string> rows = Rows();
  RECT client{};
  GetClientRect(Memo(), &client);

  // Each row in view: where the box says it starts, as tall as a line, as
  // wide as its text; its pixels lie inside.
  test_support::PixelCanvas canvas(client.right, client.bottom);
  ASSERT_TRUE(canvas.Made());
  Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  const test_support::Picture picture = canvas.Read();
  // The bottom right corner serves as the background sample: the lines are short and do not reach
  // it.
  const COLORREF background = picture.At(client.right - 1, client.bottom - 1);
  // The picture is in client coordinates and the rectangles are in screen coordinates. This is the
  // offset between the two.
  POINT origin{0, 0};
  ClientToScreen(Memo(), &origin);
  for (LRESULT row = 0; row < 3; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const std::size_t start = LineIndex(row);
    const Range line = RangeOver(start, start);
    ASSERT_EQ(line->ExpandToEnclosingUnit(TextUnit_Line), S_OK);
    const std::vector<RECT> boxes = RectanglesOf(*line);
    ASSERT_EQ(boxes.size(), 1u);
    const RECT& box = boxes.front();
    const POINT at = ScreenPointOf(start);
    EXPECT_EQ(box.left, at.x) << Describe(box);
    EXPECT_EQ(box.top, at.y) << Describe(box);
    EXPECT_EQ(box.bottom - box.top, lineHeight);
    const std::string shown =
        rows[static_cast<std::size_t>(row)].substr(0, rows[static_cast<std::size_t>(row)].find('\r'));
    const POINT end = ScreenPointOf(start + shown.size() - 1);
    EXPECT_GT(box.right, end.x) << "reaches past the last character's start";
    // The extremes start beyond the picture on either side, so the first inked pixel sets both. If
    // none is found, inkRight stays at -1 and the assertion below fails.
    int inkLeft = client.right;
    int inkRight = -1;
    // Vertically the scan keeps to the box, but it covers the whole client width, so ink to the
    // left or right of the box is found as well.
    for (int y = box.top - origin.y; y < box.bottom - origin.y; ++y)
      for (int x = 0; x < client.right; ++x)
        if (picture.At(x, y) != background) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
    ASSERT_GE(inkRight, 0) << "the row shows";
    EXPECT_GE(inkLeft + origin.x, box.left);
    // The right edge of a RECT is exclusive. The extra 1 lets ink reach the column at box.right
    // itself, one pixel of overhang and no more.
    EXPECT_LT(inkRight + origin.x, box.right + 1);
  }

  // The whole text: one rectangle for each row in view, none for the rest.
  // Whole rows only, as the box shows them.
  const int pageRows = static_cast<int>((client.bottom - 1) / lineHeight);
  const int rowsInView = pageRows;
  EXPECT_EQ(RectanglesOf(*Document()).size(), static_cast<std::size_t>(rowsInView));
  SAFEARRAY* visible = nullptr;
  ASSERT_EQ(text_->GetVisibleRanges(&visible), S_OK);
  const std::vector<Range> inView = RangesOf(visible);
  ASSERT_EQ(inView.size(), 1u);
  EXPECT_EQ(Position(*inView.front(), TextPatternRangeEndpoint_Start), 0u);
  const std::string& lastInView = rows[static_cast<std::size_t>(rowsInView - 1)];
  // The visible range ends before the line break of the last row in view, not after it, so the
  // expected offset is where that row's CR stands.
  EXPECT_EQ(Position(*inView.front(), TextPatternRangeEndpoint_End),
            PositionOfByte(LineIndex(rowsInView - 1) + lastInView.find('\r')));

  // The caret: one caret-sized box where the system caret stands.
  const Range caret = RangeOver(3, 3);
  // GetCaretPos answers in the client coordinates of the window that owns the caret, so the point
  // is converted before it is compared with a rectangle on screen.
  POINT caretAt{};
  GetCaretPos(&caretAt);
  ClientToScreen(Memo(), &caretAt);
  const std::vector<RECT> caretBoxes = RectanglesOf(*caret);
  ASSERT_EQ(caretBoxes.size(), 1u);
  EXPECT_EQ(caretBoxes.front().left, caretAt.x);
  EXPECT_EQ(caretBoxes.front().top, caretAt.y);
  EXPECT_EQ(caretBoxes.front().bottom - caretBoxes.front().top, lineHeight);

  // The point under a character gives the place before it.
  const POINT third = ScreenPointOf(2);
  ITextRangeProvider* atPoint = nullptr;
  // One pixel right and down puts the point inside the third character instead of on its edge. The
  // answer is an empty range at unit 2, not a range over the character.
  ASSERT_EQ(text_->RangeFromPoint({third.x + 1.0, third.y + 1.0}, &atPoint), S_OK);
  const Range pointRange = Adopt(atPoint);
  EXPECT_EQ(Position(*pointRange, TextPatternRangeEndpoint_Start), 2u);
  EXPECT_TRUE(TextOf(*pointRange).empty());

  // Scrolled out of view, a row has no rectangle; scrolled to, it has.
  const Range last = RangeOver(text.size(), text.size());
  ASSERT_EQ(last->ExpandToEnclosingUnit(TextUnit_Line), S_OK);
  Send(EM_SETSEL, 0, 0);
  // The caret is set to the start and then scrolled to, which takes the last row out of view. The
  // range over that row keeps its place, since it does not follow the selection.
  Send(EM_SCROLLCARET);
  EXPECT_TRUE(RectanglesOf(*last).empty());
  ASSERT_EQ(last->ScrollIntoView(TRUE), S_OK);
  // With 31 rows and, say, 8 to a page, the first visible row can be 23 at most, although the call
  // asks for the last row at the top.
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(rows.size()) - pageRows)
      << "the last row can rise no higher than the last page";
  EXPECT_EQ(RectanglesOf(*last).size(), 1u);
  const Range middle = RangeOver(LineIndex(15), LineIndex(15));
  ASSERT_EQ(middle->ScrollIntoView(TRUE), S_OK);
  // Row 15 has enough rows below it to really reach the top, unlike the last row.
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 15);
  ASSERT_EQ(middle->ScrollIntoView(FALSE), S_OK);
  // With 8 rows to a page the first visible row is 15 - 8 + 1 = 8, so rows 8 to 15 show and row 15
  // is the lowest.
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 15 - pageRows + 1) << "the row at the bottom";
}

// The selection is changed by keys, by the mouse and by the provider in turn. After each change
// the other side is asked, so box and provider must agree on one selection.
TEST_F(TextBoxElement, SelectionFollowsTheKeysAndTheMouse) {
  const std::string text =
      "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\r\nwalk in the park\r\n\x90\xb0\x82\xea";  // 今日は晴れ / ... / 晴れ
  Show(text);
  Activate();
  SupportedTextSelection supported = SupportedTextSelection_None;
  ASSERT_EQ(text_->get_SupportedTextSelection(&supported), S_OK);
  EXPECT_EQ(supported, SupportedTextSelection_Single);

  // Nothing selected: the empty range at the caret.
  Range selection = Selection();
  EXPECT_TRUE(TextOf(*selection).empty());
  EXPECT_EQ(Position(*selection, TextPatternRangeEndpoint_Start), 0u);

  Press(VK_RIGHT, kShift);
  Press(VK_RIGHT, kShift);
  // The provider is asked again until the keys have been handled. Two characters are selected,
  // which is four bytes and two units.
  ASSERT_TRUE(PumpUntil([&] { return TextOf(*Selection()) == Utf16("\x8d\xa1\x93\xfa"); }))  // 今日
      << "Shift+Right twice";
  Press(VK_RIGHT);
  // Without Shift, Right drops the selection and leaves the caret at its right end, unit 2, rather
  // than a character further.
  ASSERT_TRUE(PumpUntil([&] { return TextOf(*Selection()).empty(); }));
  EXPECT_EQ(Position(*Selection(), TextPatternRangeEndpoint_Start), 2u);

  // A drag with the mouse over "walk".
  const std::size_t walk = text.find("walk");
  // Mouse messages carry client coordinates, so the position is used without conversion to the
  // screen. The few added pixels put the point inside the character and not on its border.
  const auto inside = [&](std::size_t offset) {
    const auto position = static_cast<DWORD>(Send(EM_POSFROMCHAR, offset));
    return MAKELPARAM(LOWORD(position) + 1, HIWORD(position) + 2);
  };
  // The messages are sent, not posted, so each is handled before the next. The button flag is set
  // for the press and the move and is gone on release, as in a real drag.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, inside(walk));
  Send(WM_MOUSEMOVE, MK_LBUTTON, inside(walk + 4));
  Send(WM_LBUTTONUP, 0, inside(walk + 4));
  EXPECT_TRUE(TextOf(*Selection()) == L"walk");

  // A client selects what it found, as the user would have.
  const BSTR fine = SysAllocString(Utf16("\x90\xb0\x82\xea").c_str());  // 晴れ
  ITextRangeProvider* found = nullptr;
  // 晴れ occurs twice, first at byte 6. TRUE searches backward, so the one at the end must be found.
  ASSERT_EQ(Document()->FindText(fine, TRUE, FALSE, &found), S_OK);
  SysFreeString(fine);
  ASSERT_NE(found, nullptr);
  const Range lastFine = Adopt(found);
  ASSERT_EQ(lastFine->Select(), S_OK);
  DWORD start = 0;
  DWORD end = 0;
  Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The found text is two characters of two bytes each, hence the 4 bytes before the end.
  EXPECT_EQ(start, text.size() - 4);
  EXPECT_EQ(end, text.size());
  EXPECT_TRUE(TextOf(*Selection()) == Utf16("\x90\xb0\x82\xea"));
  // One selection at a time.
  EXPECT_EQ(lastFine->AddToSelection(), uia::kInvalidOperation);
  EXPECT_EQ(lastFine->RemoveFromSelection(), uia::kInvalidOperation);
}

// The count of events is exact: a missing one would leave a reader silent, and a second one would
// make it speak twice.
TEST_F(TextBoxElement, ASelectionEventForEachCaretMoveWhileAClientListensAndNoneWithout) {
  Show("\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea walk");  // 今日は晴れ walk
  Activate();
  test_support::EventRecorder recorder(true);
  // Events are counted for this element alone; the size check on the whole list catches those of
  // other kinds or elements.
  const auto selectionEvents = [&] { return recorder.Count(uia::kTextSelectionChangedEvent, element_.Get()); };

  // Keys that move nothing are followed by one that does, so the count is
  // taken once both have been handled.
  struct Key {
    WORD key;
    unsigned modifiers;
  };
  struct Step {
    const char* name;
    std::vector<Key> keys;
    DWORD caret;  // the end of the selection after the keys
  };
  // Offsets here are bytes, so a step over a Japanese character is 2, while Left from the end goes
  // back 1 over the final "k".
  const auto end = static_cast<DWORD>(memo_.Text().size());
  const Step steps[] = {
      {"Right", {{VK_RIGHT, kNone}}, 2},
      {"Right again", {{VK_RIGHT, kNone}}, 4},
      {"Shift+Right", {{VK_RIGHT, kShift}}, 6},
      {"Ctrl+End", {{VK_END, kControl}}, end},
      {"Right at the end, then Left", {{VK_RIGHT, kNone}, {VK_LEFT, kNone}}, end - 1},
      {"Ctrl+Home", {{VK_HOME, kControl}}, 0},
      {"Left at the start, then Right", {{VK_LEFT, kNone}, {VK_RIGHT, kNone}}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    recorder.Clear();
    for (const Key& key : step.keys) Press(key.key, key.modifiers);
    // The end of the selection is watched, not its start: after Shift+Right the start stays at 4
    // while the end goes to 6.
    ASSERT_TRUE(PumpUntil([&] {
      DWORD now = 0;
      Send(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&now));
      return now == step.caret;
    }));
    // The caret may already stand right while messages are still waiting. They are handled first,
    // so a late second event would be counted.
    test_support::PumpPending();
    EXPECT_EQ(selectionEvents(), 1);
    EXPECT_EQ(recorder.Events().size(), 1u) << "only the selection changed";
  }
  // The program's own moves of the caret count once, and not when it stays.
  recorder.Clear();
  // The last key step left the caret at 2, so the first call moves it and the second finds it at 6
  // already. One event is the answer for both.
  Send(EM_SETSEL, 6, 6);
  Send(EM_SETSEL, 6, 6);
  EXPECT_EQ(selectionEvents(), 1);

  // A new day in the box: one text change, and its name told again.
  recorder.Clear();
  Show("\x89J");  // 雨
  EXPECT_EQ(recorder.Count(uia::kTextChangedEvent, element_.Get()), 1);
  ASSERT_EQ(recorder.Count(20004, element_.Get()), 1);
  // The name is the last event recorded, after the text change, and it carries the new value, so a
  // client need not ask for it.
  EXPECT_EQ(recorder.Events().back().property, uia::kNameProperty);
  EXPECT_TRUE(recorder.Events().back().value == Utf16(kName));

  // Nobody listening: the box asks, and raises nothing.
  recorder.SetListening(false);
  // Cleared after listening is turned off, so both the events and the questions below belong to
  // the silent part.
  recorder.Clear();
  Send(EM_SETSEL, 0, 0);
  Show("\x90\xb0\x82\xea");
  Press(VK_RIGHT);
  // The key has to be handled before the list is judged; otherwise an empty list could just mean
  // that nothing has happened yet.
  ASSERT_TRUE(PumpUntil([&] {
    DWORD now = 0;
    Send(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&now));
    return now == 2;
  }));
  EXPECT_TRUE(recorder.Events().empty());
  // Nothing raised is not enough by itself. A question shows that the changes reached the point
  // where an event would have been raised.
  EXPECT_GT(recorder.Questions(), 0);

  // A box no client has asked for never even asks.
  const int questions = recorder.Questions();
  // Listening is on again, so it cannot be the reason for silence. This test has asked for no
  // element of other_, and its changes leave the count of questions as it was.
  recorder.SetListening(true);
  other_.AppendLines("other day");
  SendMessageA(other_.Handle(), EM_SETSEL, 2, 2);
  EXPECT_EQ(recorder.Questions(), questions);
  EXPECT_TRUE(recorder.Events().empty());
}

TEST_F(TextBoxElement, TheTextHasOneReadOnlyLookAndIsSearchedAsJapaneseText) {
  // A COLORREF holds blue, green and red from the high byte down, so this is red F0, green E0,
  // blue D0. The three differ, so swapped channels would show in the attribute check.
  memo_.SetColor(0x00D0E0F0);
  memo_.SetFontColor(0x00102030);
  const std::string text = "\x90\xb0\x82\xea\x82\xc4 Walk, \x90\xb0\x82\xea";  // 晴れて Walk, 晴れ
  Show(text);
  const Range document = Document();
  // The number serves both flags and integers, and the text serves strings; the type decides which
  // one is compared.
  struct Row {
    const char* name;
    TEXTATTRIBUTEID attribute;
    VARTYPE type;
    int number;
    std::wstring text;
  };
  const Row rows[] = {
      {"read-only", uia::kIsReadOnlyAttribute, VT_BOOL, 1, {}},
      {"font name", uia::kFontNameAttribute, VT_BSTR, 0, Utf16(texts::kWindowFontFace)},
      {"text colour", uia::kForegroundColorAttribute, VT_I4, 0x00102030, {}},
      {"background colour", uia::kBackgroundColorAttribute, VT_I4, 0x00D0E0F0, {}},
      {"Japanese", uia::kCultureAttribute, VT_I4, 0x0411, {}},
      {"upright", uia::kIsItalicAttribute, VT_BOOL, 0, {}},
      {"normal weight", uia::kFontWeightAttribute, VT_I4, FW_NORMAL, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VARIANT value{};
    ASSERT_EQ(document->GetAttributeValue(row.attribute, &value), S_OK);
    ASSERT_EQ(value.vt, row.type);
    if (value.vt == VT_BOOL) {
      // VARIANT_TRUE is -1, so truth is compared with truth and not with the number 1.
      EXPECT_EQ(value.boolVal != VARIANT_FALSE, row.number != 0);
    } else if (value.vt == VT_I4) {
      EXPECT_EQ(value.lVal, row.number);
    } else {
      // StringOf frees the string inside the variant, so value must not be used or cleared after
      // this. The search below therefore allocates a string of its own.
      EXPECT_TRUE(StringOf(value.bstrVal) == row.text);
    }
    // What the whole text has is found as the whole range.
    ITextRangeProvider* found = nullptr;
    VARIANT wanted{};
    if (row.type == VT_BSTR) {
      wanted.vt = VT_BSTR;
      wanted.bstrVal = SysAllocString(row.text.c_str());
    } else {
      // A flag or an integer owns no memory, so a plain copy is enough and clearing it later frees
      // nothing.
      wanted = value;
    }
    ASSERT_EQ(document->FindAttribute(row.attribute, wanted, FALSE, &found), S_OK);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(TextOf(*Adopt(found)) == Utf16(text));
    VariantClear(&wanted);
  }
  VARIANT size{};
  ASSERT_EQ(document->GetAttributeValue(uia::kFontSizeAttribute, &size), S_OK);
  ASSERT_EQ(size.vt, VT_R8);
  // 12 pixels at 96 dpi are 12 * 72 / 96 = 9 points. The margin of one point allows for a slightly
  // different font height.
  EXPECT_NEAR(size.dblVal, 9.0, 1.0) << "12 pixels at 96 dpi";
  // An attribute the box does not know: the system's reserved value.
  VARIANT unknown{};
  ASSERT_EQ(document->GetAttributeValue(40000, &unknown), S_OK);  // animation style
  EXPECT_EQ(unknown.vt, VT_UNKNOWN);
  // The reserved value is an interface pointer, so clearing the variant gives back its reference.
  VariantClear(&unknown);
  VARIANT otherColour{};
  otherColour.vt = VT_I4;
  otherColour.lVal = 0x00FFFFFF;
  // The pointer starts as something other than null, so the check proves that the provider wrote
  // null. Not found is a success with a null range, not an error.
  ITextRangeProvider* none = reinterpret_cast<ITextRangeProvider*>(1);
  ASSERT_EQ(document->FindAttribute(uia::kForegroundColorAttribute, otherColour, FALSE, &none), S_OK);
  EXPECT_EQ(none, nullptr);

  // Places are byte offsets into the text, and npos means that nothing may be found. The length is
  // then not used.
  struct Search {
    const char* name;
    std::wstring wanted;
    bool backward;
    bool ignoreCase;
    std::size_t at;  // byte offset, npos for not found
    std::size_t length;
  };
  const Search searches[] = {
      {"first 晴れ", Utf16("\x90\xb0\x82\xea"), false, false, 0, 4},
      {"last 晴れ", Utf16("\x90\xb0\x82\xea"), true, false, text.size() - 4, 4},
      {"letter case kept", L"walk", false, false, std::string::npos, 0},
      {"letter case ignored", L"walk", false, true, text.find("Walk"), 4},
      {"not there", Utf16("\x89J"), false, false, std::string::npos, 0},
  };
  for (const Search& search : searches) {
    SCOPED_TRACE(search.name);
    const BSTR wanted = SysAllocString(search.wanted.c_str());
    ITextRangeProvider* found = reinterpret_cast<ITextRangeProvider*>(1);
    ASSERT_EQ(document->FindText(wanted, search.backward, search.ignoreCase, &found), S_OK);
    SysFreeString(wanted);
    if (search.at == std::string::npos) {
      EXPECT_EQ(found, nullptr);
      // There is no range to adopt when nothing was found, so the row ends here.
      continue;
    }
    ASSERT_NE(found, nullptr);
    const Range range = Adopt(found);
    // "Walk" starts at byte 7, which is unit 4, and the last 晴れ at byte 13, which is unit 10.
    EXPECT_EQ(Position(*range, TextPatternRangeEndpoint_Start), PositionOfByte(search.at));
    EXPECT_TRUE(TextOf(*range) == Utf16(text.substr(search.at, search.length)));
  }
  ITextRangeProvider* found = nullptr;
  const BSTR empty = SysAllocString(L"");
  // Empty text would match anywhere, so it is refused as an argument instead of being reported as
  // found or not found.
  EXPECT_EQ(document->FindText(empty, FALSE, FALSE, &found), E_INVALIDARG);
  SysFreeString(empty);
}

TEST_F(TextBoxElement, RangesKnowTheirOwnBoxAndItsElement) {
  Show("abc def");
  const Range document = Document();
  const Range clone = CloneOf(*document);
  BOOL same = FALSE;
  // The clone is a separate object. Ranges are equal by their endpoints, not by their address.
  ASSERT_EQ(document->Compare(clone.Get(), &same), S_OK);
  EXPECT_TRUE(same);
  const Range part = RangeOver(1, 3);
  ASSERT_EQ(document->Compare(part.Get(), &same), S_OK);
  EXPECT_FALSE(same);
  int order = 0;
  ASSERT_EQ(
      part->CompareEndpoints(TextPatternRangeEndpoint_Start, document.Get(), TextPatternRangeEndpoint_Start, &order),
      S_OK);
  EXPECT_EQ(order, 1);
  ASSERT_EQ(part->CompareEndpoints(TextPatternRangeEndpoint_End, document.Get(), TextPatternRangeEndpoint_End, &order),
            S_OK);
  // The ends lie at 3 and 7, four units apart, yet -1 is expected: the answer gives the order, not
  // the distance.
  EXPECT_EQ(order, -1);
  // The clone's start moves to the end of "bc", offset 3, and its own end stays, which leaves "
  // def".
  ASSERT_EQ(clone->MoveEndpointByRange(TextPatternRangeEndpoint_Start, part.Get(), TextPatternRangeEndpoint_End), S_OK);
  EXPECT_TRUE(TextOf(*clone) == L" def");

  // A range of the other box is no range of this one.
  const win::ComPtr<IRawElementProviderSimple> otherElement = test_support::ElementOf(other_.Handle());
  ASSERT_TRUE(otherElement);
  const win::ComPtr<ITextProvider> otherText = test_support::TextPatternOf(*otherElement);
  ITextRangeProvider* otherDocument = nullptr;
  ASSERT_EQ(otherText->get_DocumentRange(&otherDocument), S_OK);
  const Range otherRange = Adopt(otherDocument);
  EXPECT_EQ(document->Compare(otherRange.Get(), &same), E_INVALIDARG);
  EXPECT_FALSE(same);
  EXPECT_EQ(document->CompareEndpoints(TextPatternRangeEndpoint_Start, otherRange.Get(), TextPatternRangeEndpoint_Start,
                                       &order),
            E_INVALIDARG);

  // The element around a range is the box's own, and the text holds no
  // embedded objects.
  IRawElementProviderSimple* enclosing = nullptr;
  ASSERT_EQ(part->GetEnclosingElement(&enclosing), S_OK);
  EXPECT_EQ(enclosing, element_.Get());
  // The element came with a reference for the caller. It is released by hand because the raw
  // pointer was not put into a ComPtr.
  enclosing->Release();
  SAFEARRAY* children = nullptr;
  ASSERT_EQ(part->GetChildren(&children), S_OK);
  EXPECT_TRUE(RangesOf(children).empty());
  // Starts as something other than null: on failure too, the provider has to write null, so a
  // client does not pick up a stale pointer.
  ITextRangeProvider* ofChild = reinterpret_cast<ITextRangeProvider*>(1);
  EXPECT_EQ(text_->RangeFromChild(otherElement.Get(), &ofChild), E_INVALIDARG);
  EXPECT_EQ(ofChild, nullptr);
  // TextUnit ends with TextUnit_Document, which is 6, so 7 is the first value past the known
  // units.
  EXPECT_EQ(part->ExpandToEnclosingUnit(static_cast<TextUnit>(7)), E_INVALIDARG);
}

// An enumeration's value as a client in another language may send it: any
// 32-bit number.
template <typename Enumeration>
Enumeration OutOfRange(int value) {
  // Casting a number outside an enumeration's range can be undefined, so the bits are copied
  // instead. That needs equal sizes, which this line checks when compiling.
  static_assert(sizeof(Enumeration) == sizeof(int));
  Enumeration result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// A text range of another program: every call fails, and none is a range
// of the box.
class ForeignRange final : public uia::ComObject<ITextRangeProvider> {
 public:
  // It implements the same interface as the box's ranges, so its type does not give it away. Its
  // methods answer E_NOTIMPL; the rows expect E_INVALIDARG, so passing its failure on would be
  // noticed.
  ForeignRange() : ComObject(uia::kITextRangeProvider) {}
  HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider*, BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint, ITextRangeProvider*, TextPatternRangeEndpoint,
                                             int*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID, VARIANT, BOOL, ITextRangeProvider**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindText(BSTR, BOOL, BOOL, ITextRangeProvider**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetText(int, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Move(TextUnit, int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint, TextUnit, int, int*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint, ITextRangeProvider*,
                                                TextPatternRangeEndpoint) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Select() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddToSelection() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY**) override { return E_NOTIMPL; }
};

// Each row makes one bad call on the same range, text pattern or element. The result code must
// match, and the range must read as before afterwards.
TEST_F(TextBoxElement, HostileCallsAreRefusedAsTheDocumentationSaysAndChangeNothing) {
  Show("abc def\r\nghi");
  // Covers "bc d". Neither end lies at an end of the text, so a wrong move in either direction
  // would change what it reads.
  const Range range = RangeOver(1, 5);
  // A Range that holds null, for the row that passes no range.
  const Range other = Adopt(static_cast<ITextRangeProvider*>(nullptr));
  ITextRangeProvider* otherBoxRange = nullptr;
  const win::ComPtr<IRawElementProviderSimple> otherElement = test_support::ElementOf(other_.Handle());
  ASSERT_TRUE(otherElement);
  ASSERT_EQ(test_support::TextPatternOf(*otherElement)->get_DocumentRange(&otherBoxRange), S_OK);
  const Range otherBox = Adopt(otherBoxRange);
  const Range foreign = Adopt(new ForeignRange());
  const auto start = TextPatternRangeEndpoint_Start;
  const auto badEndpoint = OutOfRange<TextPatternRangeEndpoint>(2);
  const auto negativeEndpoint = OutOfRange<TextPatternRangeEndpoint>(-1);
  const auto badUnit = OutOfRange<TextUnit>(7);
  const auto negativeUnit = OutOfRange<TextUnit>(-1);
  // These are shared by the rows as places for answers; value also serves as the wanted value of
  // FindAttribute. No row depends on what an earlier one left in them.
  int number = 0;
  BOOL flag = FALSE;
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 0;
  const BSTR needle = SysAllocString(L"b");
  struct Row {
    const char* name;
    // The call is stored and made later in the loop, under the row's trace. The lambdas capture by
    // reference, so what they use must live until the loop is done.
    std::function<HRESULT()> call;
    HRESULT expected;
  };
  const Row rows[] = {
      {"CompareEndpoints: endpoint 2",
       [&] { return range->CompareEndpoints(badEndpoint, range.Get(), start, &number); }, E_INVALIDARG},
      {"CompareEndpoints: target endpoint -1",
       [&] { return range->CompareEndpoints(start, range.Get(), negativeEndpoint, &number); }, E_INVALIDARG},
      {"CompareEndpoints: no target", [&] { return range->CompareEndpoints(start, nullptr, start, &number); },
       E_INVALIDARG},
      {"CompareEndpoints: another box's range",
       [&] { return range->CompareEndpoints(start, otherBox.Get(), start, &number); }, E_INVALIDARG},
      {"CompareEndpoints: another program's range",
       [&] { return range->CompareEndpoints(start, foreign.Get(), start, &number); }, E_INVALIDARG},
      {"CompareEndpoints: no answer", [&] { return range->CompareEndpoints(start, range.Get(), start, nullptr); },
       E_POINTER},
      {"Compare: another program's range", [&] { return range->Compare(foreign.Get(), &flag); }, E_INVALIDARG},
      {"Compare: no range", [&] { return range->Compare(nullptr, &flag); }, E_INVALIDARG},
      {"Compare: no answer", [&] { return range->Compare(range.Get(), nullptr); }, E_POINTER},
      {"MoveEndpointByUnit: endpoint 2",
       [&] { return range->MoveEndpointByUnit(badEndpoint, TextUnit_Character, 1, &number); }, E_INVALIDARG},
      {"MoveEndpointByUnit: endpoint -1",
       [&] { return range->MoveEndpointByUnit(negativeEndpoint, TextUnit_Character, -1, &number); }, E_INVALIDARG},
      {"MoveEndpointByUnit: unit 7", [&] { return range->MoveEndpointByUnit(start, badUnit, 1, &number); },
       E_INVALIDARG},
      {"MoveEndpointByUnit: no answer",
       [&] { return range->MoveEndpointByUnit(start, TextUnit_Character, 1, nullptr); }, E_POINTER},
      {"MoveEndpointByRange: endpoint 2", [&] { return range->MoveEndpointByRange(badEndpoint, range.Get(), start); },
       E_INVALIDARG},
      {"MoveEndpointByRange: target endpoint 2",
       [&] { return range->MoveEndpointByRange(start, range.Get(), badEndpoint); }, E_INVALIDARG},
      {"MoveEndpointByRange: another box's range",
       [&] { return range->MoveEndpointByRange(start, otherBox.Get(), start); }, E_INVALIDARG},
      {"MoveEndpointByRange: another program's range",
       [&] { return range->MoveEndpointByRange(start, foreign.Get(), start); }, E_INVALIDARG},
      {"MoveEndpointByRange: no range", [&] { return range->MoveEndpointByRange(start, other.Get(), start); },
       E_INVALIDARG},
      {"Move: unit -1", [&] { return range->Move(negativeUnit, 1, &number); }, E_INVALIDARG},
      {"Move: unit 7", [&] { return range->Move(badUnit, 1, &number); }, E_INVALIDARG},
      {"Move: no answer", [&] { return range->Move(TextUnit_Word, 1, nullptr); }, E_POINTER},
      {"ExpandToEnclosingUnit: unit 7", [&] { return range->ExpandToEnclosingUnit(badUnit); }, E_INVALIDARG},
      {"GetAttributeValue: id 39999", [&] { return range->GetAttributeValue(39999, &value); }, E_INVALIDARG},
      {"GetAttributeValue: id 0", [&] { return range->GetAttributeValue(0, &value); }, E_INVALIDARG},
      {"GetAttributeValue: no answer", [&] { return range->GetAttributeValue(uia::kIsReadOnlyAttribute, nullptr); },
       E_POINTER},
      {"FindAttribute: id 50000",
       [&] {
         ITextRangeProvider* found = nullptr;
         return range->FindAttribute(50000, value, FALSE, &found);
       },
       E_INVALIDARG},
      {"FindAttribute: no answer",
       [&] { return range->FindAttribute(uia::kIsReadOnlyAttribute, value, FALSE, nullptr); }, E_POINTER},
      {"FindText: no text",
       [&] {
         ITextRangeProvider* found = nullptr;
         return range->FindText(nullptr, FALSE, FALSE, &found);
       },
       E_INVALIDARG},
      {"FindText: no answer", [&] { return range->FindText(needle, FALSE, FALSE, nullptr); }, E_POINTER},
      {"GetText: length -2",
       [&] {
         BSTR text = nullptr;
         return range->GetText(-2, &text);
       },
       E_INVALIDARG},
      {"GetText: INT_MIN",
       [&] {
         BSTR text = nullptr;
         // The most negative int has no positive counterpart, so a length check that negates it
         // would overflow. It must be refused like any negative length but -1.
         return range->GetText(INT_MIN, &text);
       },
       E_INVALIDARG},
      {"GetText: no answer", [&] { return range->GetText(-1, nullptr); }, E_POINTER},
      {"GetBoundingRectangles: no answer", [&] { return range->GetBoundingRectangles(nullptr); }, E_POINTER},
      {"GetEnclosingElement: no answer", [&] { return range->GetEnclosingElement(nullptr); }, E_POINTER},
      {"GetChildren: no answer", [&] { return range->GetChildren(nullptr); }, E_POINTER},
      {"Clone: no answer", [&] { return range->Clone(nullptr); }, E_POINTER},
      {"RangeFromPoint: not a number",
       [&] {
         ITextRangeProvider* found = nullptr;
         // NaN compares false with everything, so a plain range check can let it through, and it
         // has no pixel to convert to.
         return text_->RangeFromPoint({std::nan(""), 0.0}, &found);
       },
       E_INVALIDARG},
      {"RangeFromPoint: no answer",
       [&] {
         return text_->RangeFromPoint({0.0, 0.0}, nullptr);
       },
       E_POINTER},
      {"DocumentRange: no answer", [&] { return text_->get_DocumentRange(nullptr); }, E_POINTER},
      {"GetSelection: no answer", [&] { return text_->GetSelection(nullptr); }, E_POINTER},
      {"GetVisibleRanges: no answer", [&] { return text_->GetVisibleRanges(nullptr); }, E_POINTER},
      {"SupportedTextSelection: no answer", [&] { return text_->get_SupportedTextSelection(nullptr); }, E_POINTER},
      {"GetPatternProvider: no answer", [&] { return element_->GetPatternProvider(uia::kTextPattern, nullptr); },
       E_POINTER},
      {"GetPropertyValue: no answer", [&] { return element_->GetPropertyValue(uia::kNameProperty, nullptr); },
       E_POINTER},
      {"ProviderOptions: no answer", [&] { return element_->get_ProviderOptions(nullptr); }, E_POINTER},
  };
  const std::wstring before = TextOf(*range);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.call(), row.expected);
    // Compared after each call and not once at the end, so the trace names the row that moved the
    // range.
    EXPECT_TRUE(TextOf(*range) == before) << "the range stays as it was";
  }
  // Freed after the loop, because the FindText row reads it through its captured reference.
  SysFreeString(needle);
}

// A form the test can take away while a client holds the box's element.
struct FormToTakeAway : win_test::TextBoxForm {
  // Held by a unique_ptr and not used as a fixture's base, so the test decides when the form goes.
  // Memo is made public for the test, which does not derive from the form.
  FormToTakeAway() : TextBoxForm("Text view accessibility test") {}
  using TextBoxForm::Memo;
};

TEST(GoneTextBox, ItsElementAnswersThatItIsNotAvailable) {
  auto form = std::make_unique<FormToTakeAway>();
  // Kept aside because the form cannot be asked for the handle once it is gone.
  HWND memo = form->Memo();
  // The system holds the element too, as it does for a real client.
  EXPECT_NE(SendMessageA(memo, WM_GETOBJECT, 0, static_cast<LPARAM>(uia::kRootObjectId)), 0);
  const win::ComPtr<IRawElementProviderSimple> element = test_support::ElementOf(memo);
  ASSERT_TRUE(element);
  const win::ComPtr<ITextProvider> text = test_support::TextPatternOf(*element);
  ASSERT_TRUE(text);
  ITextRangeProvider* document = nullptr;
  ASSERT_EQ(text->get_DocumentRange(&document), S_OK);
  const Range range = Adopt(document);

  // The window goes while element, text pattern and range are still referenced here. These objects
  // must outlive it and answer for its absence.
  form.reset();
  // Fatal, since the answers below mean something only if the window is really gone.
  ASSERT_FALSE(IsWindow(memo));
  VARIANT value{};
  EXPECT_EQ(element->GetPropertyValue(uia::kNameProperty, &value), uia::kElementNotAvailable);
  IUnknown* pattern = nullptr;
  // The pattern handed out earlier stays a valid object, but a new one is not given, and the out
  // pointer must remain null.
  EXPECT_EQ(element->GetPatternProvider(uia::kTextPattern, &pattern), uia::kElementNotAvailable);
  EXPECT_EQ(pattern, nullptr);
  IRawElementProviderSimple* host = nullptr;
  EXPECT_EQ(element->get_HostRawElementProvider(&host), uia::kElementNotAvailable);
  ITextRangeProvider* again = nullptr;
  EXPECT_EQ(text->get_DocumentRange(&again), uia::kElementNotAvailable);
  SAFEARRAY* array = nullptr;
  EXPECT_EQ(text->GetSelection(&array), uia::kElementNotAvailable);
  BSTR content = nullptr;
  // A range made while the box lived has no copy of the text to fall back on: it has to report the
  // missing element, and it must not leave a string that the caller would need to free.
  EXPECT_EQ(range->GetText(-1, &content), uia::kElementNotAvailable);
  EXPECT_EQ(content, nullptr);
  int moved = 0;
  // Moving needs the text, and the calls after it need the window as well. They report the same
  // code, so a client can recognise a gone box whichever call it makes first.
  EXPECT_EQ(range->Move(TextUnit_Word, 1, &moved), uia::kElementNotAvailable);
  EXPECT_EQ(range->GetBoundingRectangles(&array), uia::kElementNotAvailable);
  EXPECT_EQ(range->Select(), uia::kElementNotAvailable);
  EXPECT_EQ(range->ScrollIntoView(TRUE), uia::kElementNotAvailable);
}

}  // namespace
