// What one refresh of the main window costs on big days, against what it
// cannot do without: reading and scanning the same three day files once.
// The window is the real one, stepped in-process one day forward and back,
// so each refresh reads the three files of its day. A refresh of days with
// no files is measured beside each case, interleaved, and taken off.
//
// Built twice: with the program's own text view, and with the system's EDIT
// control (refresh_bench_system_edit), whose figures are the peer. The
// classic way of filling an EDIT, one line at a time with EM_REPLACESEL, is
// timed here too.
//
// The growth table steps days of 1 KB to 16 MB of lines: the time of a
// refresh per byte shown should stay flat, and the memory a refresh takes
// beyond an empty window should stay within a few times the bytes shown.
//
// Days of 4 MB in UTF-8 are measured beside the same text in Shift-JIS and in
// UTF-16, stepped in turn in one process: what reading another editor's
// file costs over the diary's own encoding.
//
// usage: refresh_bench [--short] [--encodings-only]
// (it runs itself with --case or --per-line NAME FOLDER --runs N for each
// case, and --encodings FOLDER --runs N)
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/zandrek1.h"
#include "core/day_file_text.h"
#include "core/diary_text.h"
#include "core/wrapped_text.h"
#include "tests/shared/caught_element.h"
#include "win/system/code_page_conversion.h"
#include "win/system/file_system.h"
#include "win/uia/automation_types.h"
#include "win/uia/system_functions.h"

#include "bench_child.h"
#include "bench_files.h"
#include "bench_timing.h"

namespace {

#ifdef TRINOKE_BENCH_SYSTEM_EDIT
constexpr bool kSystemEdit = true;
#else
constexpr bool kSystemEdit = false;
#endif

using bench::LineOfLength;
using bench::LinesOfTotal;
using bench::NowMs;
using bench::RemoveTree;
using bench::RunChild;
using bench::WriteBytes;

// Wine reports the high-water mark of the process's resident memory.
SIZE_T PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) return 0;
  return memory.PeakWorkingSetSize;
}

using bench::Median;

// A Japanese diary, in lines of some forty characters, until its UTF-8 has
// the given size: 今日は晴れ。公園を散歩して、日記を書いた。 and the line's
// number.
std::u16string JapaneseLines(std::size_t utf8Bytes) {
  static const char16_t kLine[] =
      u"\u4eca\u65e5\u306f\u6674\u308c\u3002\u516c\u5712\u3092\u6563\u6b69\u3057\u3066\u3001"
      u"\u65e5\u8a18\u3092\u66f8\u3044\u305f\u3002";
  std::u16string text;
  std::size_t utf8 = 0;
  for (int line = 0; utf8 < utf8Bytes; ++line) {
    for (int twice = 0; twice < 2; ++twice) text += kLine;
    const std::string number = std::to_string(line);
    text += u' ';
    text.append(number.begin(), number.end());
    text += u"\r\n";
    utf8 += 3 * 2 * (sizeof kLine / sizeof kLine[0] - 1) + number.size() + 3;
  }
  return text;
}

std::string Encoded(const std::u16string& text, UINT codePage) {
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  std::string bytes(
      static_cast<std::size_t>(WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(codePage, 0, wide, length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

std::string Utf16WithMark(const std::u16string& text) {
  std::string bytes = "\xff\xfe";
  bytes.append(reinterpret_cast<const char*>(text.data()), 2 * text.size());
  return bytes;
}

struct Case {
  const char* name;
  std::function<std::string()> bytes;
  bool slowForEdit;  // an EDIT control takes far too long on it
  bool inShortRun;
};

// The six day files one forward and one back step read.
constexpr const char* kDays[2][3] = {{"20240305", "20230305", "20220305"}, {"20240306", "20230306", "20220306"}};

class Bench {
 public:
  // With no root, a fresh folder that is removed at the end; a child
  // process works in its parent's folder.
  explicit Bench(const std::string& root) : root_(root), owner_(root.empty()) {
    if (owner_) {
      char temp[MAX_PATH + 1] = {};
      GetTempPathA(MAX_PATH, temp);
      root_ = std::string(temp) + "trinoke-refresh-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
      CreateDirectoryA(root_.c_str(), nullptr);
    }
    settingsFile_ = bench::ProgramFolder() + "Kestova.ini";
  }
  ~Bench() {
    if (!owner_) return;
    DeleteFileA(settingsFile_.c_str());
    RemoveTree(root_);
  }

  const std::string& Root() const { return root_; }
  void RemoveDataFolder(const std::string& name) const { RemoveTree(root_ + name + "\\"); }

  // A data folder with the six day files of the given bytes, or none.
  std::string MakeDataFolder(const std::string& name, const std::string* bytes) {
    const std::string folder = root_ + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "data").c_str(), nullptr);
    if (bytes)
      for (const auto& step : kDays)
        for (const char* day : step) WriteBytes(folder + "data\\" + day + ".dat", *bytes);
    return folder;
  }

  void UseDataFolder(const std::string& folder) {
    WriteBytes(settingsFile_, "[Option]\r\nDataPath=" + folder + "\r\n");
    dataFolder_ = folder;
  }

  // The form's next step, painted: forward and back in turn.
  double Refresh(TZandrekform& form) {
    const double start = NowMs();
    if (forward_)
      form.SpeedButton2Click();
    else
      form.SpeedButton1Click();
    forward_ = !forward_;
    UpdateWindow(form.Handle());
    Pump();
    return NowMs() - start;
  }

  // The files the last refresh read, read and scanned once.
  double Floor() const {
    const double start = NowMs();
    std::size_t shown = 0;
    const win::SystemCodePageConversion conversion;
    for (const char* day : kDays[forward_ ? 0 : 1]) {
      trinoke::DayFileText diary(conversion, trinoke::DayTextForm::kAllOfUnicode);
      win::ReadFileInPieces(
          dataFolder_ + "data\\" + day + ".dat", [&diary](std::string_view piece) { return diary.Feed(piece); },
          [&diary](std::uint64_t size) { diary.Reserve(static_cast<std::size_t>(size)); });
      diary.Finish();
      shown += diary.TakeText().size();
    }
    const double elapsed = NowMs() - start;
    if (shown == 0) std::printf("(no text read)\n");
    return elapsed;
  }

  // The parts of the reading that the files' encodings can change: the
  // files' bytes alone, and the line index and estimates a text box builds
  // over each text read (the text laid out nowhere).
  struct ReadParts {
    double files = 0;
    double index = 0;
  };
  ReadParts Parts() const {
    ReadParts parts;
    const win::SystemCodePageConversion conversion;
    std::size_t bytes = 0;
    double start = NowMs();
    for (const char* day : kDays[forward_ ? 0 : 1])
      win::ReadFileInPieces(dataFolder_ + "data\\" + day + ".dat", [&bytes](std::string_view piece) {
        bytes += piece.size();
        return true;
      });
    parts.files = NowMs() - start;
    for (const char* day : kDays[forward_ ? 0 : 1]) {
      trinoke::DayFileText diary(conversion, trinoke::DayTextForm::kAllOfUnicode);
      win::ReadFileInPieces(dataFolder_ + "data\\" + day + ".dat",
                            [&diary](std::string_view piece) { return diary.Feed(piece); });
      diary.Finish();
      const trinoke::TextEncoding encoding = diary.TextEncodingOfText();
      std::string text = diary.TakeText();
      trinoke::WrappedText wrapped;
      start = NowMs();
      wrapped.SetText(std::move(text), encoding);
      parts.index += NowMs() - start;
    }
    if (bytes == 0) std::printf("(no file read)\n");
    return parts;
  }

  // The three files the last refresh read, put into three EDIT controls of
  // the text box's size one line at a time: the classic way. Its deadline
  // is the parent's: this runs in a child process.
  double AppendPerLine(const TZandrekform& form) const {
    RECT box;
    GetWindowRect(form.Memo1->Handle(), &box);
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    HWND edits[3];
    for (int i = 0; i < 3; ++i) {
      edits[i] = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0,
                                 i * (box.bottom - box.top), box.right - box.left, box.bottom - box.top, host, nullptr,
                                 nullptr, nullptr);
      SendMessageA(edits[i], WM_SETFONT, SendMessageA(form.Memo1->Handle(), WM_GETFONT, 0, 0), FALSE);
      SendMessageA(edits[i], EM_SETLIMITTEXT, 0, 0);
    }
    ShowWindow(host, SW_SHOWNOACTIVATE);
    Pump();
    const double start = NowMs();
    int index = 0;
    for (const char* day : kDays[forward_ ? 0 : 1]) {
      HWND edit = edits[index++];
      trinoke::DiaryTextBuilder diary;
      win::ReadFileInPieces(dataFolder_ + "data\\" + day + ".dat",
                            [&diary](std::string_view piece) { return diary.Feed(piece); });
      diary.Finish();
      const std::string& text = diary.Text();
      std::size_t lineStart = 0;
      bool first = true;
      std::string line;
      while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find("\r\n", lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        line.assign(first ? "" : "\r\n");
        line.append(text, lineStart, lineEnd - lineStart);
        SendMessageA(edit, EM_SETSEL, INT_MAX, INT_MAX);
        SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
        first = false;
        lineStart = lineEnd + 2;
      }
      SendMessageA(edit, EM_SETSEL, 0, 0);
      SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    }
    UpdateWindow(host);
    Pump();
    const double elapsed = NowMs() - start;
    DestroyWindow(host);
    Pump();
    return elapsed;
  }

  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

 private:
  bool forward_ = true;
  std::string root_;
  bool owner_;
  std::string settingsFile_;
  std::string dataFolder_;
};

std::vector<Case> Cases() {
  return {
      {"2KB", [] { return LinesOfTotal(2 * 1024, 40); }, false, true},
      {"1MB_98B_lines", [] { return LinesOfTotal(1 << 20, 98); }, false, true},
      {"one_1MB_line", [] { return LineOfLength(1 << 20); }, false, false},
      {"one_16MB_line", [] { return LineOfLength(16 << 20); }, true, false},
  };
}

// The figures of one case, measured in a process of its own so that a case
// the control cannot cope with is ended at its deadline and the run goes on.
struct CaseFigures {
  double refresh = -1;
  double extra = -1;
  double floor = -1;
  int runs = 0;
  double peakGrowth = 0;  // bytes
  double fromEmptyExtra = -1;
};

// The figures a child wrote, all of them or none (the defaults).
CaseFigures FiguresOf(const std::string& text) {
  std::istringstream in(text);
  CaseFigures read;
  if (in >> read.refresh >> read.extra >> read.floor >> read.runs >> read.peakGrowth >> read.fromEmptyExtra)
    return read;
  return CaseFigures{};
}

std::string ResultFile(const std::string& root) { return root + "result.txt"; }

void WriteResult(const std::string& root, const std::string& text) { WriteBytes(ResultFile(root), text); }

std::string ReadResult(const std::string& root) { return bench::ReadBytes(ResultFile(root)); }

// How a child starts: the window created and shown on days without files,
// and stepped twice.
void ShowOnEmptyDays(Bench& bench, TZandrekform& form, const std::string& emptyFolder) {
  bench.UseDataFolder(emptyFolder);
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  Bench::Pump();
  bench.Refresh(form);
  bench.Refresh(form);
}

// The child's part: one case's refreshes against empty days and the floor,
// and how far its first refresh raised the peak working set over that of
// the window with empty days.
int MeasureCase(const std::string& root, const std::string& name, int runs) {
  Bench bench(root);
  const std::string emptyFolder = root + "empty\\";
  const std::string folder = root + name + "\\";
  TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
  ShowOnEmptyDays(bench, form, emptyFolder);
  const SIZE_T emptyPeak = PeakWorkingSet();
  // Warm up: the files in the system's cache, the window's first layout.
  bench.UseDataFolder(folder);
  const double first = bench.Refresh(form);
  const SIZE_T fullPeak = PeakWorkingSet();
  // A case whose refresh takes seconds is measured fewer times.
  const int caseRuns = first > 3000 ? 1 : runs;
  std::vector<double> empty, fromEmpty, full, floor;
  for (int run = 0; run < caseRuns; ++run) {
    bench.UseDataFolder(emptyFolder);
    bench.Refresh(form);  // from the full days back to empty ones
    empty.push_back(bench.Refresh(form));
    bench.UseDataFolder(folder);
    // The first step onto full days also turns on the text boxes' scroll
    // bars; stepping on through days of the same size leaves them be.
    fromEmpty.push_back(bench.Refresh(form));
    full.push_back(bench.Refresh(form));
    floor.push_back(bench.Floor());
  }
  char text[200];
  std::snprintf(text, sizeof text, "%f %f %f %d %f %f", Median(full), Median(full) - Median(empty), Median(floor),
                caseRuns, static_cast<double>(fullPeak) - static_cast<double>(emptyPeak),
                Median(fromEmpty) - Median(empty));
  WriteResult(root, text);
  return 0;
}

// The same Japanese text in each encoding, a data folder each, for the
// encodings' child.
struct EncodingCase {
  const char* name;
  std::string (*bytes)(const std::u16string& text);
};

const EncodingCase kEncodings[] = {
    {"shift_jis", [](const std::u16string& text) { return Encoded(text, 932); }},
    {"utf8", [](const std::u16string& text) { return Encoded(text, CP_UTF8); }},
    {"utf16", Utf16WithMark},
};
constexpr std::size_t kEncodingCount = sizeof kEncodings / sizeof kEncodings[0];

// The child's part: steps between three days of each encoding in turn, in
// one process, each beside a step between empty days and the reading alone,
// so the encodings are measured side by side under the same conditions.
int MeasureEncodings(const std::string& root, int runs) {
  Bench bench(root);
  TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
  ShowOnEmptyDays(bench, form, root + "empty\\");
  // The peak working set is a high-water mark: Shift-JIS first, so what UTF-8
  // adds over it shows; UTF-16 after them shows only what goes beyond both.
  const SIZE_T emptyPeak = PeakWorkingSet();
  double peaks[kEncodingCount] = {};
  for (std::size_t i = 0; i < kEncodingCount; ++i) {
    bench.UseDataFolder(root + "encoding_" + kEncodings[i].name + "\\");
    bench.Refresh(form);
    bench.Refresh(form);
    peaks[i] = static_cast<double>(PeakWorkingSet()) - static_cast<double>(emptyPeak);
  }
  std::vector<double> empty;
  std::vector<double> steps[kEncodingCount], floors[kEncodingCount], files[kEncodingCount], indexes[kEncodingCount];
  for (int run = 0; run < runs; ++run) {
    bench.UseDataFolder(root + "empty\\");
    bench.Refresh(form);
    empty.push_back(bench.Refresh(form));
    for (std::size_t i = 0; i < kEncodingCount; ++i) {
      bench.UseDataFolder(root + "encoding_" + kEncodings[i].name + "\\");
      bench.Refresh(form);  // from the days of the encoding before
      steps[i].push_back(bench.Refresh(form));
      floors[i].push_back(bench.Floor());
      const Bench::ReadParts parts = bench.Parts();
      files[i].push_back(parts.files);
      indexes[i].push_back(parts.index);
    }
  }
  std::string text = std::to_string(Median(empty));
  for (std::size_t i = 0; i < kEncodingCount; ++i)
    for (const double figure : {Median(steps[i]), Median(floors[i]), peaks[i], Median(files[i]), Median(indexes[i])})
      text.append(1, ' ').append(std::to_string(figure));
  WriteResult(root, text);
  return 0;
}

// A day of 4 MB in UTF-8 beside the same text in Shift-JIS and in UTF-16,
// three days of each. Target: showing the UTF-8 days takes at most 1.5x the
// time of the Shift-JIS ones.
void Encodings(Bench& bench, const std::string& rootArgument, bool shortRun) {
  const std::u16string text = JapaneseLines(shortRun ? (256 << 10) : (4 << 20));
  std::size_t bytes[kEncodingCount];
  for (std::size_t i = 0; i < kEncodingCount; ++i) {
    const std::string file = kEncodings[i].bytes(text);
    bytes[i] = file.size();
    bench.MakeDataFolder(std::string("encoding_") + kEncodings[i].name, &file);
  }
  const int runs = shortRun ? 1 : 15;
  DeleteFileA(ResultFile(bench.Root()).c_str());
  double empty = -1, step[kEncodingCount] = {}, floor[kEncodingCount] = {}, peak[kEncodingCount] = {},
         files[kEncodingCount] = {}, index[kEncodingCount] = {};
  if (RunChild("--encodings" + rootArgument + " --runs " + std::to_string(runs), shortRun ? 20000 : 120000)) {
    std::istringstream in(ReadResult(bench.Root()));
    double read[1 + 5 * kEncodingCount] = {};
    for (double& figure : read) in >> figure;
    if (in) {
      empty = read[0];
      for (std::size_t i = 0; i < kEncodingCount; ++i) {
        step[i] = read[1 + 5 * i];
        floor[i] = read[2 + 5 * i];
        peak[i] = read[3 + 5 * i];
        files[i] = read[4 + 5 * i];
        index[i] = read[5 + 5 * i];
      }
    }
  }
  for (const EncodingCase& encoding : kEncodings) bench.RemoveDataFolder(std::string("encoding_") + encoding.name);
  std::printf("\n== The same Japanese text in three encodings, three days of each, stepped in turn; median of %d\n",
              runs);
  std::printf(
      "(extra: a step between the days minus a step between empty days; read: the three files read alone\n"
      " into the text a box keeps, as the program reads them; of it, files: their bytes alone; index: the\n"
      " line index and estimates built over the texts; rest: extra - read - index, the layout of the rows\n"
      " shown, the paint and the rest; peak: the peak working set over that of empty days, in this order,\n"
      " a high-water mark)\n");
  if (empty < 0) {
    std::printf("too slow\n");
    return;
  }
  std::printf("%-10s %10s %9s %9s %6s %8s %6s %8s %8s %8s %8s  %s\n", "encoding", "file bytes", "step ms", "extra ms",
              "ratio", "read ms", "ratio", "files ms", "index ms", "rest ms", "peak MB",
              "target (UTF-8 extra <= 1.5x Shift-JIS)");
  const double shiftJisExtra = step[0] - empty;
  for (std::size_t i = 0; i < kEncodingCount; ++i) {
    const double extra = step[i] - empty;
    const bool utf8 = std::strcmp(kEncodings[i].name, "utf8") == 0;
    std::printf("%-10s %10zu %9.2f %9.2f %6.2f %8.2f %6.2f %8.2f %8.2f %8.2f %8.2f  %s\n", kEncodings[i].name, bytes[i],
                step[i], extra, extra / shiftJisExtra, floor[i], floor[i] / floor[0], files[i], index[i],
                extra - floor[i] - index[i], peak[i] / (1024.0 * 1024.0),
                utf8 ? (extra <= 1.5 * shiftJisExtra ? "holds" : "missed") : "");
  }
}

// The child's part: the classic per-line fill of the case's three files.
int MeasurePerLine(const std::string& root, const std::string& name, int runs) {
  Bench bench(root);
  bench.UseDataFolder(root + name + "\\");
  TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
  form.RunCreateEvent();
  bench.AppendPerLine(form);  // warm up
  std::vector<double> appends;
  for (int run = 0; run < runs; ++run) appends.push_back(bench.AppendPerLine(form));
  WriteResult(root, std::to_string(Median(appends)));
  return 0;
}

constexpr double kSkipped = -2;

void PrintFigure(double ms) {
  if (ms == kSkipped)
    std::printf(" %12s", "skipped");
  else if (ms < 0)
    std::printf(" %12s", "too slow");
  else
    std::printf(" %12.2f", ms);
}

struct GrowthSize {
  const char* label;
  std::size_t bytes;  // of each of the three days
  int runs;           // the small ones are noisy and cheap
  bool inShortRun;
};

// Time and memory of a refresh against the bytes it shows, each size in a
// process of its own so that its peak working set is its own. The per-byte
// figure of the whole extra time carries the fixed cost of three text boxes,
// which swamps the small sizes; the slope from one size to the next is the
// size-dependent part alone. The fixed part differs by a few milliseconds
// from one process to the next, more than a step of under 8 MB moves the
// time, so such a slope is shown in brackets and left out of the spread.
void Growth(Bench& bench, const std::string& rootArgument, bool shortRun) {
  const std::vector<GrowthSize> sizes = {
      {"1KB", 1 << 10, 31, true}, {"16KB", 16 << 10, 31, false}, {"256KB", 256 << 10, 15, true},
      {"4MB", 4 << 20, 7, false}, {"16MB", 16 << 20, 7, false},
  };
  constexpr double kResolvableStep = 8 << 20;
  const std::string& root = bench.Root();
  std::printf("\n== Growth: one refresh against the bytes shown, three days of 98-byte lines\n");
  std::printf(
      "(extra = refresh minus an empty refresh, median; peak = peak working set after the first refresh\n"
      " minus after an empty refresh, in a fresh process; slopes from the size before)\n");
  std::printf("%-6s %5s %12s %10s %11s %11s %9s %10s %10s\n", "size", "runs", "bytes shown", "extra ms", "ns/B extra",
              "ns/B slope", "peak MB", "peak/byte", "peak slope");
  double previousBytes = 0, previousExtra = 0, previousPeak = 0;
  std::vector<double> perByte, slopes, peakRatios;
  for (const GrowthSize& size : sizes) {
    if (shortRun && !size.inShortRun) continue;
    const std::string name = std::string("growth_") + size.label;
    const std::string bytes = LinesOfTotal(size.bytes, 98);
    bench.MakeDataFolder(name, &bytes);
    CaseFigures figures;
    DeleteFileA(ResultFile(root).c_str());
    const int runs = shortRun ? 1 : size.runs;
    if (RunChild("--case " + name + rootArgument + " --runs " + std::to_string(runs), shortRun ? 20000 : 120000))
      figures = FiguresOf(ReadResult(root));
    bench.RemoveDataFolder(name);
    if (figures.runs == 0) {
      std::printf("%-6s too slow\n", size.label);
      continue;
    }
    // What the three text boxes show: the lines carry no comment and no end.
    const double shown = 3.0 * static_cast<double>(bytes.size());
    const double nsPerByte = figures.extra * 1e6 / shown;
    const double peakRatio = figures.peakGrowth / shown;
    perByte.push_back(nsPerByte);
    peakRatios.push_back(peakRatio);
    std::printf("%-6s %5d %12.0f %10.2f %11.2f", size.label, figures.runs, shown, figures.extra, nsPerByte);
    char slope[32] = "";
    char peakSlope[32] = "";
    if (previousBytes > 0) {
      const double step = shown - previousBytes;
      const double ns = (figures.extra - previousExtra) * 1e6 / step;
      if (step >= kResolvableStep) {
        slopes.push_back(ns);
        std::snprintf(slope, sizeof slope, "%.2f", ns);
      } else {
        std::snprintf(slope, sizeof slope, "(%.2f)", ns);
      }
      std::snprintf(peakSlope, sizeof peakSlope, "%.2f", (figures.peakGrowth - previousPeak) / step);
    }
    std::printf(" %11s %9.2f %10.2f %10s\n", slope, figures.peakGrowth / (1024.0 * 1024.0), peakRatio, peakSlope);
    previousBytes = shown;
    previousExtra = figures.extra;
    previousPeak = figures.peakGrowth;
  }
  const auto spread = [](const std::vector<double>& values) {
    if (values.size() < 2) return 1.0;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *low > 0 ? *high / *low : 0.0;
  };
  std::printf("largest / smallest ns/B: of the extra time %.2f, of the slope %.2f (target <= 1.5)\n", spread(perByte),
              spread(slopes));
  if (!peakRatios.empty())
    std::printf("peak / bytes shown: at the largest size %.2f, worst %.2f (target < 3)\n", peakRatios.back(),
                *std::max_element(peakRatios.begin(), peakRatios.end()));
}

// The same steps once a screen reader has asked each box for its element:
// every step raises the boxes' events. Whether a client listens is a fake
// that says yes or no (Wine's own question never says yes); the events go
// to the system's functions. Blocks with and without listening alternate,
// so the two share the machine's moods.
bool listening = false;
BOOL WINAPI ListeningFake() { return listening ? TRUE : FALSE; }

void StepsWithScreenReaders(Bench& bench, TZandrekform& form, int steps, double none) {
  auto& functions = win::uia::Functions();
  const auto real = functions;
  std::vector<win::ComPtr<IRawElementProviderSimple>> elements;
  for (win::TMemo* memo : {form.Memo1, form.Memo2, form.Memo3}) {
    if (auto element = test_shared::CaughtElementOf(memo->Handle())) elements.push_back(std::move(element));
  }
  functions.clientsAreListening = &ListeningFake;
  std::vector<double> quiet;
  std::vector<double> heard;
  for (int block = 0; block < 10; ++block) {
    listening = block % 2 == 1;
    for (int i = 0; i < steps / 10; ++i) (listening ? heard : quiet).push_back(bench.Refresh(form));
  }
  functions.clientsAreListening = real.clientsAreListening;
  const std::size_t handedOut = elements.size();
  elements.clear();
  std::printf(
      "with the boxes' elements handed out (%zu): median step %.2f ms nobody listening, %.2f ms with "
      "clients listening (%+.1f %% over no provider at all)\n",
      handedOut, Median(quiet), Median(heard), none > 0 ? (Median(heard) / none - 1) * 100 : 0.0);
}

int Run(bool shortRun, bool encodingsOnly) {
  Bench bench({});
  const int runs = shortRun ? 1 : 7;
  const std::string& root = bench.Root();
  bench.MakeDataFolder("empty", nullptr);
  const DWORD caseDeadline = shortRun ? 20000 : (kSystemEdit ? 60000 : 120000);
  const DWORD perLineDeadline = shortRun ? 5000 : 20000;
  if (encodingsOnly) {
    if (!kSystemEdit) Encodings(bench, bench::FolderArgument(root), shortRun);
    return 0;
  }

  std::printf("== One refresh of the main window (%s), three days of each size; median of %d\n",
              kSystemEdit ? "system EDIT control" : "own text view", runs);
  std::printf("(a figure past its deadline, %lu s a refresh case and %lu s a per-line fill, shows as too slow)\n",
              caseDeadline / 1000, perLineDeadline / 1000);
  std::printf(
      "(refresh and extra: a step to a day of the same size; first: the extra of the step from empty days,\n"
      " which also turns the scroll bars on)\n");
  std::printf("%-15s %12s %12s %12s %8s %12s %8s %12s  %s\n", "case", "refresh ms", "extra ms", "floor ms", "ratio",
              "first ms", "ratio", "per-line ms", kSystemEdit ? "" : "target (<= 3x floor, <= 300 ms)");
  const std::string rootArgument = bench::FolderArgument(root);
  for (const Case& c : Cases()) {
    if (shortRun && !c.inShortRun) continue;
    // The short run keeps to what takes a few seconds.
    const bool peerInShortRun = std::strcmp(c.name, "2KB") == 0;
    if (shortRun && kSystemEdit && !peerInShortRun) continue;
    if (kSystemEdit && c.slowForEdit) {
      std::printf("%-15s skipped (too slow)\n", c.name);
      continue;
    }
    {
      const std::string bytes = c.bytes();
      bench.MakeDataFolder(c.name, &bytes);
    }
    CaseFigures figures;
    DeleteFileA(ResultFile(root).c_str());
    if (RunChild("--case " + std::string(c.name) + rootArgument + " --runs " + std::to_string(runs), caseDeadline))
      figures = FiguresOf(ReadResult(root));
    double perLine = c.slowForEdit ? kSkipped : -1;
    // The per-line fill is the same plain EDIT in both builds: timed once,
    // in the build with the own text view.
    if (kSystemEdit || (shortRun && !peerInShortRun)) perLine = kSkipped;
    if (perLine != kSkipped) {
      DeleteFileA(ResultFile(root).c_str());
      if (RunChild("--per-line " + std::string(c.name) + rootArgument + " --runs " + std::to_string(shortRun ? 1 : 3),
                   perLineDeadline))
        perLine = std::atof(ReadResult(root).c_str());
    }
    if (figures.runs == 0) {
      std::printf("%-15s %12s %12s %12s %8s %12s %8s", c.name, "too slow", "", "", "", "", "");
      PrintFigure(perLine);
      std::printf("  %s\n", kSystemEdit ? "peer" : "missed");
      bench.RemoveDataFolder(c.name);
      continue;
    }
    const double ratio = figures.floor > 0 ? figures.extra / figures.floor : 0;
    const double firstRatio = figures.floor > 0 ? figures.fromEmptyExtra / figures.floor : 0;
    const bool holds = figures.extra <= 3 * figures.floor && figures.extra <= 300;
    std::printf("%-15s %12.2f %12.2f %12.2f %8.2f %12.2f %8.2f", c.name, figures.refresh, figures.extra, figures.floor,
                ratio, figures.fromEmptyExtra, firstRatio);
    PrintFigure(perLine);
    std::printf("  %s%s\n", kSystemEdit ? "peer" : (holds ? "holds" : "missed"),
                figures.runs < runs ? " (1 run: over 3 s)" : "");
    bench.RemoveDataFolder(c.name);
  }
  if (!kSystemEdit) Encodings(bench, rootArgument, shortRun);

  // The EDIT control takes seconds already on 1 MB: only the own view grows.
  if constexpr (!kSystemEdit) Growth(bench, rootArgument, shortRun);

  // Stepping through small days: every step as the user sees it.
  {
    const std::string bytes = LinesOfTotal(2 * 1024, 40);
    bench.UseDataFolder(bench.MakeDataFolder("steps", &bytes));
    TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
    form.RunCreateEvent();
    ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    Bench::Pump();
    for (int i = 0; i < 10; ++i) bench.Refresh(form);
    const int steps = shortRun ? 20 : 200;
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) times.push_back(bench.Refresh(form));
    std::printf("\n== %d refreshes in a row on 2 KB days (%s)\n", steps,
                kSystemEdit ? "system EDIT control" : "own text view");
    std::printf("median step %.2f ms, worst step %.2f ms\n", Median(times),
                *std::max_element(times.begin(), times.end()));
    if constexpr (!kSystemEdit) StepsWithScreenReaders(bench, form, steps, Median(times));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments parsed = bench::ParseArguments(argc, argv);
  const std::vector<std::string>& arguments = parsed.rest;
  const int runs = parsed.runs;
  setvbuf(stdout, nullptr, _IONBF, 0);
  try {
    if (arguments.size() == 3 && arguments[0] == "--case") return MeasureCase(arguments[2] + "\\", arguments[1], runs);
    if (arguments.size() == 2 && arguments[0] == "--encodings") return MeasureEncodings(arguments[1] + "\\", runs);
    if (arguments.size() == 3 && arguments[0] == "--per-line")
      return MeasurePerLine(arguments[2] + "\\", arguments[1], runs);
    const bool encodingsOnly = arguments.size() == 1 && arguments[0] == "--encodings-only";
    return Run(parsed.shortRun, encodingsOnly);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "refresh_bench: %s\n", error.what());
    return 1;
  }
}
