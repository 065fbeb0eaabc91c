// Days written by other editors, in UTF-8 and UTF-16, with characters beyond
// code page 932: what leaves the boxes is the day's own text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/texts.h"
#include "tests/exe/program_driver.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/picture_files.h"
#include "tests/support/pixel_canvas.h"
#include "win/base/win32.h"

namespace {

using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::Utf16LittleEndianOf;
using exe_test::Utf8Of;
using exe_test::WaitUntil;

// Everyday diary text of phones and today's editors: the JIS forms of a
// time range, a temperature and dashes, symbols, emoji with a variation
// selector and a modifier, kanji beyond the Basic Multilingual Plane, a
// combining sound mark and a no-break space.
constexpr std::u16string_view kDay =
    u"10\u6642\u301c12\u6642\u306b\u4f1a\u8b70\u3002\u6c17\u6e29\u306f\u22125\u2103\u3001\u98a8\u304c\u5f37\u3044"
    u"\u2014\u2014\u660e\u65e5\u306f\u6674\u308c\u2600\u304b\u306a\u2661\r\n"
    u"\U0001f60a\U0001f363\u2764\ufe0f\U0001f44d\U0001f3fb \u2661\u2600\u2601\u2602\u2713\u20ac\u00e9 "
    u"\U00020bb7\U00029e3d \u304b\u3099 a\u00a0b \u2016\u00a2\u00a3\u00ac";

// The same in code page 932, as the ANSI messages give it: the JIS
// characters in their code page forms (81 60, 81 7C, 81 5C, 81 61, 81 91,
// 81 92, 81 CA), か with its combining sound mark as が (82 AA), "・" (81 45)
// for each code point the code page lacks, one for a character beyond the
// Basic Multilingual Plane.
constexpr std::string_view kDayInCodePage =
    "\x31\x30\x8e\x9e\x81\x60\x31\x32\x8e\x9e\x82\xc9\x89\xef\x8b\x63\x81\x42\x8b\x43\x89\xb7\x82\xcd\x81\x7c\x35"
    "\x81\x8e\x81\x41\x95\x97\x82\xaa\x8b\xad\x82\xa2\x81\x5c\x81\x5c\x96\xbe\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81"
    "\x45\x82\xa9\x82\xc8\x81\x45\x0d\x0a\x81\x45\x81\x45\x81\x45\x81\x45\x81\x45\x81\x45\x20\x81\x45\x81\x45\x81"
    "\x45\x81\x45\x81\x45\x81\x45\x81\x45\x20\x81\x45\x81\x45\x20\x82\xaa\x20\x61\x81\x45\x62\x20\x81\x61"
    "\x81\x91\x81\x92\x81\xca";

std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

// The program shown on a diary whose today is a text in UTF-8 and whose day
// a year before is the same text in UTF-16, and brought to the front.
struct ProgramOnUnicodeDays {
  explicit ProgramOnUnicodeDays(std::u16string_view day) : program(WithDays(sandbox, day)) { program.Activate(); }

  static const Sandbox& WithDays(const Sandbox& sandbox, std::u16string_view day) {
    const exe_test::Day today = exe_test::Today();
    sandbox.WriteDayFile(today, Utf8Of(day));
    sandbox.WriteDayFile(exe_test::YearsEarlier(today, 1), Utf16LittleEndianOf(day));
    return sandbox;
  }

  Sandbox sandbox;
  Program program;
  const MainWindow main{program, program.ShownMainWindow()};
};

TEST(UnicodeDay, ItsBoxesCopyEveryCharacterAndAnswerInTheCodePage) {
  if (exe_test::Today().IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  ProgramOnUnicodeDays started(kDay);
  Program& program = started.program;
  const MainWindow& main = started.main;
  const struct {
    const char* encoding;
    HWND box;
  } rows[] = {{"UTF-8", main.memo1}, {"UTF-16", main.memo2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.encoding);
    EXPECT_EQ(TextOf(row.box), kDayInCodePage);
    // The selection's ends as EDIT answers them: places in the code page's
    // text.
    const auto selection = [&] {
      const auto ends = static_cast<DWORD>(SendMessageA(row.box, EM_GETSEL, 0, 0));
      return std::pair<std::size_t, std::size_t>{LOWORD(ends), HIWORD(ends)};
    };
    ASSERT_EQ(selection(), std::make_pair(std::size_t{0}, std::size_t{0})) << "the caret starts at the start";
    exe_test::ClickAt(exe_test::CentreOnScreen(row.box));
    ASSERT_TRUE(program.FocusComesTo(row.box));
    // The first box has the focus before the click: the click has been
    // handled once the caret has left the start (the day's lines end above
    // the middle of the box), and no key comes before it.
    ASSERT_TRUE(WaitUntil([&] {
      const auto [start, end] = selection();
      return start == end && start != 0;
    })) << "the click places the caret";
    test_support::EmptyTheClipboard();
    exe_test::PressKey('A', exe_test::kControl);
    ASSERT_TRUE(WaitUntil([&] { return selection() == std::make_pair(std::size_t{0}, kDayInCodePage.size()); }))
        << "Ctrl+A selects the whole day";
    const DWORD sequenceNumber = GetClipboardSequenceNumber();
    exe_test::PressKey('C', exe_test::kControl);
    ASSERT_TRUE(WaitUntil(test_support::ClipboardHoldsText))
        << "after Ctrl+C " << test_support::ClipboardStateSince(sequenceNumber) << "; the program is process "
        << program.Id();
    EXPECT_EQ(test_support::ClipboardUnicode(), Wide(kDay));
    EXPECT_EQ(test_support::ClipboardText(), kDayInCodePage);
  }
}

// The characters under test: every character of the everyday lines above
// that is not a blank, after what a character without a glyph would look
// like: "・" and a code point that no font has (U+10FFFD), which the font
// draws as its missing-glyph box.
constexpr std::size_t kReferences = 2;
const std::vector<std::vector<std::u16string_view>> kGlyphLines = {
    {u"\u30fb", u"\U0010fffd", u"\u301c", u"\u2212", u"\u2014", u"\u2016", u"\u00a2", u"\u00a3"},
    {u"\u00ac", u"\u2600", u"\u2661", u"\U0001f60a", u"\U0001f363", u"\u2764\ufe0f", u"\U0001f44d\U0001f3fb",
     u"\u2601"},
    {u"\u2602", u"\u2713", u"\u20ac", u"\u00e9", u"\U00020bb7", u"\U00029e3d", u"\u304b\u3099", u"\u6674"},
};

// Three ideographic spaces stand before each character, so that each one's
// ink stands apart from the next; an empty line starts the day (the caret
// stands there) and parts the lines, so that a glyph taller than its line
// stays in a band of its own.
std::u16string GlyphDay() {
  std::u16string day = u"\r\n";
  for (const auto& line : kGlyphLines) {
    for (const std::u16string_view character : line) day += u"\u3000\u3000\u3000" + std::u16string(character);
    day += u"\r\n\r\n";
  }
  return day;
}

std::string Name(std::u16string_view character) {
  std::string name;
  for (const char16_t unit : character) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s%04X", name.empty() ? "" : " ", static_cast<unsigned>(unit));
    name += hex;
  }
  return name;
}

// The pixels of one character as drawn: the columns and rows that hold its
// ink, and their colours.
struct Cell {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The colour most of a picture shows.
COLORREF Background(const test_support::Picture& shown) {
  std::map<COLORREF, int> counts;
  for (const COLORREF colour : shown.pixels) ++counts[colour];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The cells of the row [top, top + height) of a box: runs of columns with
// ink (any colour but the box's background) inside the frame that a
// control may draw on its edge, parted by at least `gap` columns without.
std::vector<Cell> CellsOfRow(const test_support::Picture& shown, COLORREF background, int top, int height, int gap) {
  constexpr int kFrame = 2;
  top = std::max(top, kFrame);
  const int bottom = std::min(shown.height - kFrame, top + height);
  const auto inkAt = [&](int x, int y) { return shown.At(x, y) != background; };
  const auto columnHasInk = [&](int x) {
    for (int y = top; y < bottom; ++y)
      if (inkAt(x, y)) return true;
    return false;
  };
  std::vector<Cell> cells;
  const int right = shown.width - kFrame;
  for (int x = kFrame; x < right;) {
    if (!columnHasInk(x)) {
      ++x;
      continue;
    }
    int end = x + 1;
    for (int blank = 0; end < right && blank < gap; ++end) blank = columnHasInk(end) ? 0 : blank + 1;
    while (end > x + 1 && !columnHasInk(end - 1)) --end;
    int first = bottom;
    int last = top;
    for (int y = top; y < bottom; ++y)
      for (int c = x; c < end; ++c)
        if (inkAt(c, y)) {
          first = std::min(first, y);
          last = std::max(last, y);
        }
    Cell cell{end - x, last - first + 1, {}};
    for (int y = first; y <= last; ++y)
      for (int c = x; c < end; ++c) cell.pixels.push_back(shown.At(c, y));
    cells.push_back(std::move(cell));
    x = end;
  }
  return cells;
}

// The cells of each line of the glyph day in a box, the lines placed by
// EM_LINEINDEX and EM_POSFROMCHAR as the box answers them: a band from half
// a line above each to half a line below.
std::vector<std::vector<Cell>> CellsOfLines(HWND box, bool unicode) {
  const auto send = [&](UINT message, WPARAM wParam) {
    return unicode ? SendMessageW(box, message, wParam, 0) : SendMessageA(box, message, wParam, 0);
  };
  const auto topOf = [&](std::size_t line) {
    return static_cast<int>(
        static_cast<short>(HIWORD(send(EM_POSFROMCHAR, static_cast<WPARAM>(send(EM_LINEINDEX, line))))));
  };
  const int height = topOf(1) - topOf(0);
  const test_support::Picture shown = test_support::ClientAreaOnScreen(box);
  const COLORREF background = Background(shown);
  std::vector<std::vector<Cell>> lines;
  for (std::size_t line = 0; line < kGlyphLines.size(); ++line)
    lines.push_back(CellsOfRow(shown, background, topOf(1 + 2 * line) - height / 2, 2 * height, height));
  return lines;
}

// What a box shows for each character under test, line by line: "glyph",
// "・", "missing-glyph box" (a cell that starts as that of U+10FFFD, as
// two boxes for a surrogate pair do), or the count of cells of its line
// where that is not one a character.
std::vector<std::vector<std::string>> Reading(const std::vector<std::vector<Cell>>& lines) {
  const auto startsAs = [](const Cell& cell, const Cell& reference) {
    if (cell.height != reference.height || cell.width < reference.width) return false;
    for (int y = 0; y < reference.height; ++y)
      for (int x = 0; x < reference.width; ++x)
        if (cell.pixels[static_cast<std::size_t>(y * cell.width + x)] !=
            reference.pixels[static_cast<std::size_t>(y * reference.width + x)])
          return false;
    return true;
  };
  std::vector<std::vector<std::string>> reading;
  for (std::size_t line = 0; line < kGlyphLines.size(); ++line) {
    std::vector<std::string> shown;
    for (std::size_t i = line == 0 ? kReferences : 0; i < kGlyphLines[line].size(); ++i) {
      if (lines[line].size() != kGlyphLines[line].size() || lines[0].size() != kGlyphLines[0].size())
        shown.push_back("cells of the line: " + std::to_string(lines[line].size()));
      else if (lines[line][i] == lines[0][0])
        shown.push_back("\xe3\x83\xbb");  // ・
      else if (startsAs(lines[line][i], lines[0][1]))
        shown.push_back("missing-glyph box");
      else
        shown.push_back("glyph");
    }
    reading.push_back(shown);
  }
  return reading;
}

// The same text in the system's Unicode EDIT control, in the program's font,
// on the screen beside the program's window.
class SystemEdit {
 public:
  explicit SystemEdit(const std::u16string& text) {
    LOGFONTA look{};
    look.lfHeight = -12;
    look.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(look.lfFaceName, trinoke::texts::kWindowFontFace, LF_FACESIZE);
    font_ = CreateFontIndirectA(&look);
    edit_ = CreateWindowExW(WS_EX_TOPMOST, L"EDIT", reinterpret_cast<const wchar_t*>(text.c_str()),
                            WS_POPUP | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY, 0, 540, 1000, 200, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    UpdateWindow(edit_);
  }
  SystemEdit(const SystemEdit&) = delete;
  SystemEdit& operator=(const SystemEdit&) = delete;
  ~SystemEdit() {
    DestroyWindow(edit_);
    DeleteObject(font_);
  }
  HWND Window() const { return edit_; }

 private:
  HFONT font_ = nullptr;
  HWND edit_ = nullptr;
};

// Through the real exe, every character of the lines above is drawn as a
// glyph in both Unicode encodings: neither as "・" nor as the font's
// missing-glyph box (their cells as drawn in the same run); the system's
// Unicode EDIT shows the same text beside it, and where it draws a glyph ours
// must too. What the EDIT shows for each character is printed.
TEST(UnicodeDay, EveryCharacterIsDrawnAsAGlyphWhereTheSystemEditDrawsOne) {
  if (exe_test::Today().IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  const std::u16string day = GlyphDay();
  const ProgramOnUnicodeDays started(day);
  const MainWindow& main = started.main;
  const SystemEdit edit(day);
  const auto cellCounts = [](const std::vector<std::vector<Cell>>& lines) {
    std::string counts;
    for (const auto& line : lines) counts += " " + std::to_string(line.size());
    return counts;
  };
  std::vector<std::vector<Cell>> systemCells;
  ASSERT_TRUE(WaitUntil([&] {
    systemCells = CellsOfLines(edit.Window(), true);
    return systemCells[0].size() >= kReferences && !systemCells.back().empty();
  })) << "the EDIT shows no characters; cells a line:"
      << cellCounts(systemCells);
  const auto systemReading = Reading(systemCells);
  const auto character = [](std::size_t line, std::size_t i) {
    return kGlyphLines[line][line == 0 ? kReferences + i : i];
  };
  for (std::size_t line = 0; line < kGlyphLines.size(); ++line)
    for (std::size_t i = 0; i < systemReading[line].size(); ++i)
      std::printf("system EDIT: %s %s\n", Name(character(line, i)).c_str(), systemReading[line][i].c_str());
  const struct {
    const char* encoding;
    HWND box;
  } rows[] = {{"UTF-8", main.memo1}, {"UTF-16", main.memo2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.encoding);
    std::vector<std::vector<Cell>> cells;
    // Drawn once every line shows a cell for each of its characters.
    ASSERT_TRUE(WaitUntil([&] {
      cells = CellsOfLines(row.box, false);
      for (std::size_t line = 0; line < kGlyphLines.size(); ++line)
        if (cells[line].size() != kGlyphLines[line].size()) return false;
      return true;
    })) << "cells a line:"
        << cellCounts(cells);
    ASSERT_NE(cells[0][0], cells[0][1]) << "the missing-glyph box looks like \xe3\x83\xbb";
    const auto reading = Reading(cells);
    for (std::size_t line = 0; line < kGlyphLines.size(); ++line)
      for (std::size_t i = 0; i < reading[line].size(); ++i)
        EXPECT_EQ(reading[line][i], "glyph")
            << Name(character(line, i)) << " (the system EDIT: " << systemReading[line][i] << ")";
  }
}

}  // namespace
