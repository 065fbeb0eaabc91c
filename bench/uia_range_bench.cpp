// What a screen reader's calls cost on the largest days: every text range
// method of a text box's UI Automation provider, called in-process through
// its COM interfaces, on days of 1 MB, 16 MB and the size limit, in the
// shapes that cost most (Japanese lines, one line of words, a line of
// hanging blanks, one letter repeated), each held as Shift-JIS and as UTF-8
// (the text of a UTF-8 day, read by grapheme clusters), with the counts 1,
// 1000, INT_MAX and INT_MIN. Every call is to stay bounded: at most 50 ms on the largest
// day, except where the answer itself is the size of the day (the whole
// text's characters, words or rows counted, its whole text converted, or a
// needle that is nowhere in it).
//
// usage: uia_range_bench [--short] [--utf8]   (--short: the 1 MB days only;
//                                             --utf8: the UTF-8 days only)
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/zandrek1.h"
#include "core/text_encoding.h"
#include "core/texts.h"
#include "tests/shared/caught_element.h"
#include "win/controls/form.h"
#include "win/controls/memo.h"
#include "win/uia/automation_types.h"
#include "win/uia/system_functions.h"

#include "bench_timing.h"

namespace {

using bench::NowMs;
namespace texts = trinoke::texts;
namespace uia = win::uia;

// clang-format off
const std::array<win::ControlDefinition, 1> kControls{{
  {win::ControlKind::Memo, "Memo1", 16, 24, 553, 145, "", nullptr, trinoke::clBtnFace, 0},
}};
const win::FormDefinition kDefinition{
    "Screen reader bench", 0, 0, 592, 423,
    win::FontSpec{texts::kWindowFontFace, SHIFTJIS_CHARSET, 12, trinoke::clWindowText},
    trinoke::clBtnFace, 0, kControls,
};
// clang-format on

enum class Shape { JapaneseLines, OneLineOfWords, HangingBlanks, OneLetter };
const char* NameOf(Shape shape) {
  switch (shape) {
    case Shape::JapaneseLines:
      return "Japanese lines";
    case Shape::OneLineOfWords:
      return "one line of words";
    case Shape::HangingBlanks:
      return "hanging blanks";
    case Shape::OneLetter:
      return "one letter";
  }
  return "";
}

std::string DayOf(Shape shape, std::size_t bytes, trinoke::TextEncoding encoding) {
  std::string text;
  text.reserve(bytes + 64);
  switch (shape) {
    case Shape::JapaneseLines:
      // 今日は晴れ。散歩した。日記を書く。 and its line break
      while (text.size() < bytes)
        text += encoding == trinoke::TextEncoding::kUtf8
                    ? "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xaf\xe6\x99\xb4\xe3\x82\x8c\xe3\x80\x82\xe6\x95\xa3"
                      "\xe6\xad\xa9\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82\xe6\x97\xa5\xe8\xa8\x98\xe3\x82\x92"
                      "\xe6\x9b\xb8\xe3\x81\x8f\xe3\x80\x82 diary\r\n"
                    : "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x42\x8eU\x95\xe0\x82\xb5\x82\xbd\x81\x42"
                      "\x93\xfa\x8bL\x82\xf0\x8f\x91\x82\xad\x81\x42 diary\r\n";
      break;
    case Shape::OneLineOfWords:
      while (text.size() < bytes) text += "walk in the park ";
      break;
    case Shape::HangingBlanks:
      text = "walk";
      text.resize(bytes, ' ');
      break;
    case Shape::OneLetter:
      text.assign(bytes, 'a');
      break;
  }
  text.resize(bytes, ' ');
  return text;
}

// The box's text pattern, as a client would get it.
ITextProvider* TextPatternOf(IRawElementProviderSimple& element) {
  IUnknown* pattern = nullptr;
  element.GetPatternProvider(uia::kTextPattern, &pattern);
  void* text = nullptr;
  if (pattern != nullptr) pattern->QueryInterface(uia::kITextProvider, &text);
  if (pattern != nullptr) pattern->Release();
  return static_cast<ITextProvider*>(text);
}

// An empty range at the start or the end of the text, or the whole text.
enum class Place { Start, End, Whole };
ITextRangeProvider* RangeAt(ITextProvider& text, Place place) {
  ITextRangeProvider* document = nullptr;
  text.get_DocumentRange(&document);
  if (place == Place::Start)
    document->MoveEndpointByRange(TextPatternRangeEndpoint_End, document, TextPatternRangeEndpoint_Start);
  if (place == Place::End)
    document->MoveEndpointByRange(TextPatternRangeEndpoint_Start, document, TextPatternRangeEndpoint_End);
  return document;
}

// Milliseconds of one call, the slowest of a few: the first may lay out
// what later ones find laid out.
double Time(const std::function<void()>& call) {
  double slowest = 0;
  for (int i = 0; i < 3; ++i) {
    const double start = NowMs();
    call();
    slowest = std::max(slowest, NowMs() - start);
    if (slowest > 20) break;
  }
  return slowest;
}

const int kCounts[] = {1, 1000, INT_MAX, INT_MIN};

struct Unit {
  const char* name;
  TextUnit unit;
};
const Unit kUnits[] = {
    {"Character", TextUnit_Character}, {"Word", TextUnit_Word},     {"Line", TextUnit_Line},
    {"Paragraph", TextUnit_Paragraph}, {"Format", TextUnit_Format}, {"Page", TextUnit_Page},
    {"Document", TextUnit_Document},
};

void Print(const char* size, const std::string& label, const std::string& method, const std::vector<double>& ms,
           long long units = -1) {
  std::printf("%-7s %-24s %-34s", size, label.c_str(), method.c_str());
  for (const double value : ms) std::printf(" %10.2f", value);
  if (units >= 0) std::printf("   %lld units to the end", units);
  std::printf("\n");
  std::fflush(stdout);
}

// label: the day's shape, and its encoding when it is UTF-8.
void Measure(ITextProvider& text, const char* size, Shape shape, const std::string& label) {
  // The first count of every character and word of the day, which finds
  // the checkpoints the later ones start from.
  std::vector<double> first;
  for (const TextUnit unit : {TextUnit_Character, TextUnit_Word}) {
    const double start = NowMs();
    ITextRangeProvider* fresh = RangeAt(text, Place::Start);
    int moved = 0;
    fresh->Move(unit, INT_MAX, &moved);
    fresh->Release();
    first.push_back(NowMs() - start);
  }
  Print(size, label, "first Move Character, Word INT_MAX", first);
  // Moves of the caret and of a range's end, from the start for counts
  // forward and from the end for counts back.
  for (const Unit& unit : kUnits) {
    std::vector<double> move;
    std::vector<double> endpoint;
    long long units = 0;
    for (const int count : kCounts) {
      int moved = 0;
      move.push_back(Time([&] {
        ITextRangeProvider* fresh = RangeAt(text, count > 0 ? Place::Start : Place::End);
        fresh->Move(unit.unit, count, &moved);
        fresh->Release();
      }));
      if (count == INT_MAX) units = moved;
      endpoint.push_back(Time([&] {
        ITextRangeProvider* fresh = RangeAt(text, count > 0 ? Place::Start : Place::End);
        fresh->MoveEndpointByUnit(count > 0 ? TextPatternRangeEndpoint_End : TextPatternRangeEndpoint_Start, unit.unit,
                                  count, &moved);
        fresh->Release();
      }));
    }
    Print(size, label, std::string("Move ") + unit.name, move, units);
    Print(size, label, std::string("MoveEndpointByUnit ") + unit.name, endpoint);
    // A range of one unit moved on as a whole unit.
    std::vector<double> whole;
    for (const int count : kCounts) {
      whole.push_back(Time([&] {
        ITextRangeProvider* range = RangeAt(text, count > 0 ? Place::Start : Place::End);
        range->ExpandToEnclosingUnit(unit.unit);
        int moved = 0;
        range->Move(unit.unit, count, &moved);
        range->Release();
      }));
    }
    Print(size, label, std::string("Expand + Move ") + unit.name, whole);
  }

  // The whole text read, cut to the count (INT_MIN: -1, all of it).
  std::vector<double> read;
  for (const int count : kCounts) {
    ITextRangeProvider* document = RangeAt(text, Place::Whole);
    read.push_back(Time([&] {
      BSTR got = nullptr;
      document->GetText(count == INT_MIN ? -1 : count, &got);
      SysFreeString(got);
    }));
    document->Release();
  }
  Print(size, label, "GetText(count) of the document", read);

  // Searches: a word near the start and near the end, and a needle that is
  // nowhere (for one letter repeated: a million of it and another letter).
  const std::wstring nearStart = shape == Shape::OneLetter       ? L"aaaa"
                                 : shape == Shape::JapaneseLines ? L"diary"
                                                                 : L"walk";
  std::wstring nowhere = L"nowhere";
  if (shape == Shape::OneLetter) nowhere = std::wstring(1u << 20, L'a') + L"b";
  std::vector<double> search;
  for (const auto& [needle, backward] :
       {std::pair{nearStart, false}, std::pair{nearStart, true}, std::pair{nowhere, false}, std::pair{nowhere, true}}) {
    ITextRangeProvider* document = RangeAt(text, Place::Whole);
    const BSTR wanted = SysAllocStringLen(needle.data(), static_cast<UINT>(needle.size()));
    search.push_back(Time([&] {
      ITextRangeProvider* found = nullptr;
      document->FindText(wanted, backward ? TRUE : FALSE, TRUE, &found);
      if (found != nullptr) found->Release();
    }));
    SysFreeString(wanted);
    document->Release();
  }
  Print(size, label, "FindText first, last, none, none back", search);

  // One-step calls on the whole text.
  ITextRangeProvider* document = RangeAt(text, Place::Whole);
  std::vector<double> once;
  once.push_back(Time([&] {
    SAFEARRAY* rectangles = nullptr;
    document->GetBoundingRectangles(&rectangles);
    if (rectangles != nullptr) SafeArrayDestroy(rectangles);
  }));
  once.push_back(Time([&] {
    ITextRangeProvider* clone = nullptr;
    document->Clone(&clone);
    BOOL same = FALSE;
    document->Compare(clone, &same);
    int order = 0;
    document->CompareEndpoints(TextPatternRangeEndpoint_Start, clone, TextPatternRangeEndpoint_End, &order);
    clone->Release();
  }));
  once.push_back(Time([&] {
    VARIANT value{};
    document->GetAttributeValue(uia::kFontNameAttribute, &value);
    VariantClear(&value);
    VARIANT wanted{};
    wanted.vt = VT_BOOL;
    wanted.boolVal = VARIANT_TRUE;
    ITextRangeProvider* found = nullptr;
    document->FindAttribute(uia::kIsReadOnlyAttribute, wanted, FALSE, &found);
    if (found != nullptr) found->Release();
  }));
  once.push_back(Time([&] {
    SAFEARRAY* ranges = nullptr;
    text.GetVisibleRanges(&ranges);
    if (ranges != nullptr) SafeArrayDestroy(ranges);
    text.GetSelection(&ranges);
    if (ranges != nullptr) SafeArrayDestroy(ranges);
    ITextRangeProvider* atPoint = nullptr;
    text.RangeFromPoint({100.0, 100.0}, &atPoint);
    if (atPoint != nullptr) atPoint->Release();
  }));
  Print(size, label, "rectangles, compares, attributes, view", once);
  std::vector<double> scrolls;
  scrolls.push_back(Time([&] { document->ScrollIntoView(FALSE); }));
  scrolls.push_back(Time([&] { document->ScrollIntoView(TRUE); }));
  scrolls.push_back(Time([&] { document->Select(); }));
  ITextRangeProvider* start = RangeAt(text, Place::Start);
  scrolls.push_back(Time([&] { start->Select(); }));
  start->Release();
  document->Release();
  Print(size, label, "scroll to end, to start, select all, none", scrolls);
}

}  // namespace

int main(int argc, char** argv) {
  bool shortRun = false;
  bool utf8Only = false;
  for (int i = 1; i < argc; ++i) {
    shortRun = shortRun || std::strcmp(argv[i], "--short") == 0;
    utf8Only = utf8Only || std::strcmp(argv[i], "--utf8") == 0;
  }
  win::TForm form(kDefinition);
  auto& memo = form.Component<win::TMemo>("Memo1");
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(form.Handle());
  const auto element = test_shared::CaughtElementOf(memo.Handle());
  ITextProvider* text = element ? TextPatternOf(*element.Get()) : nullptr;
  if (text == nullptr) {
    std::printf("no text pattern\n");
    return 1;
  }
  struct Size {
    const char* name;
    std::size_t bytes;
  };
  const Size sizes[] = {
      {"1 MB", 1u << 20}, {"16 MB", 16u << 20}, {"256 MB", static_cast<std::size_t>(kLargestDayFile)}};
  std::printf("%-7s %-24s %-34s %10s %10s %10s %10s   (ms)\n", "day", "shape", "call", "1", "1000", "INT_MAX",
              "INT_MIN");
  for (const Size& size : sizes) {
    if (shortRun && size.bytes > (1u << 20)) break;
    for (const trinoke::TextEncoding encoding : {trinoke::TextEncoding::kShiftJis, trinoke::TextEncoding::kUtf8}) {
      if (utf8Only && encoding != trinoke::TextEncoding::kUtf8) continue;
      for (const Shape shape : {Shape::JapaneseLines, Shape::OneLineOfWords, Shape::HangingBlanks, Shape::OneLetter}) {
        const std::string label =
            encoding == trinoke::TextEncoding::kUtf8 ? std::string("UTF-8 ") + NameOf(shape) : NameOf(shape);
        {
          const std::string day = DayOf(shape, size.bytes, encoding);
          const win::TMemoUpdate updating{&memo};
          memo.Clear();
          memo.AppendLines(day, encoding);
          memo.CaretToStart();
        }
        UpdateWindow(memo.Handle());
        Measure(*text, size.name, shape, label);
      }
    }
  }
  text->Release();
  memo.Clear();
  return 0;
}
