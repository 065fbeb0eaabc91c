// How fast a text box of the main window scrolls and repaints, on a small
// day and on huge ones, against the system's EDIT control doing the same on
// the small day in the same run.
//
// The box is the first text box of the real main window, in the active
// window with the focus, driven in-process by window messages and mouse
// input only, as the window system drives it: a repaint (InvalidateRect), a
// click on the bar's down arrow (SB_LINEDOWN), a click below the thumb
// (SB_PAGEDOWN), the thumb sent to the middle and to the end of the bar
// (SB_THUMBTRACK to the position, then SB_THUMBPOSITION when it is let go),
// and the thumb dragged there with the mouse. Each scroll ends with
// SB_ENDSCROLL, as the bar sends it when the button goes up. An action's
// time runs until the box is painted and every message it left behind has
// been handled: a scroll bar set later, or a box invalidated for later, is
// still part of what the user waits for. Under Wine, setting a scroll bar
// that redraws costs milliseconds, often more than the text.
//
// Each action starts from the top of the text (SB_TOP, untimed), so a step
// always moves. The thumb positions are read from the bar's range
// (GetScrollInfo), so both controls go to the same fraction of their bar. A
// message carries 16 bits of position: on a bar of more than 65,535
// positions only the mouse drag, which hands the control the full position,
// is measured.
//
// Built twice: with the program's own text view (scroll_bench, which runs
// the whole benchmark), and with the system's EDIT control
// (scroll_bench_system_edit, the peer, which it runs beside itself). Each
// day is measured in a process of its own, the view's and the peer's in
// turn, round after round, so a slow moment of the machine falls on both.
//
// usage: scroll_bench [--short]
// (both builds measure one day with --day NAME FOLDER --runs N)
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/zandrek1.h"

#include "bench_child.h"
#include "bench_files.h"
#include "bench_timing.h"

namespace {

#ifdef TRINOKE_BENCH_SYSTEM_EDIT
constexpr bool kSystemEdit = true;
#else
constexpr bool kSystemEdit = false;
#endif

using bench::Median;
using bench::NowMs;

enum class Action { Repaint, LineStep, PageStep, ThumbToMiddle, ThumbToEnd, DragToMiddle, DragToEnd };
constexpr std::array<Action, 7> kActions = {Action::Repaint,       Action::LineStep,   Action::PageStep,
                                            Action::ThumbToMiddle, Action::ThumbToEnd, Action::DragToMiddle,
                                            Action::DragToEnd};

const char* ActionName(Action action) {
  static constexpr const char* kNames[] = {"repaint",   "line_step",   "page_step", "thumb_middle",
                                           "thumb_end", "drag_middle", "drag_end"};
  return kNames[static_cast<int>(action)];
}

// "日記を書いた。" and the like, without a blank or a line end.
std::string JapaneseWithoutBreak(std::size_t total) {
  // 今日は図書館で日記を書いた。
  static const char kSentence[] =
      "\x8d\xa1\x93\xfa\x82\xcd\x90\x7d\x8f\x91\x8a\xd9\x82\xc5\x93\xfa\x8b\x4c\x82\xf0\x8f\x91\x82\xa2\x82\xbd\x81"
      "\x42";
  std::string text;
  text.reserve(total);
  while (text.size() + sizeof kSentence - 1 <= total) text.append(kSentence, sizeof kSentence - 1);
  return text;
}

// 2 KB of UTF-8 lines of one sentence: kana, emoji (with a variation
// selector, a skin tone and a ZWJ sequence) or kanji beyond the Basic
// Multilingual Plane, each drawn as its own glyphs, for the repaint of a box
// full of them against one of kana.
std::string Utf8LinesOf(const char* sentence) {
  std::string text;
  const std::string line = std::string(sentence) + sentence + "\r\n";
  while (text.size() + line.size() <= 2 * 1024) text += line;
  return text;
}
// あいうえおかきくけこさしすせそ
constexpr const char kKana[] =
    "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a\xe3\x81\x8b\xe3\x81\x8d\xe3\x81\x8f"
    "\xe3\x81\x91\xe3\x81\x93\xe3\x81\x95\xe3\x81\x97\xe3\x81\x99\xe3\x81\x9b\xe3\x81\x9d";
// 😊🍣❤️👍🏻☀♡👨‍👩‍👧
constexpr const char kEmoji[] =
    "\xf0\x9f\x98\x8a\xf0\x9f\x8d\xa3\xe2\x9d\xa4\xef\xb8\x8f\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb\xe2\x98\x80"
    "\xe2\x99\xa1\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
// 𠮷𩸽𠮷𩸽𠮷𩸽𠮷
constexpr const char kExtensionB[] =
    "\xf0\xa0\xae\xb7\xf0\xa9\xb8\xbd\xf0\xa0\xae\xb7\xf0\xa9\xb8\xbd\xf0\xa0\xae\xb7\xf0\xa9\xb8\xbd"
    "\xf0\xa0\xae\xb7";

struct Day {
  const char* name;
  std::function<std::string()> bytes;
  bool peerTries;    // the EDIT control is given the day too, with a deadline
  bool peerRepeats;  // and it is quick enough to be measured every round
};

std::vector<Day> Days() {
  return {
      {"2KB", [] { return bench::LinesOfTotal(2 * 1024, 40); }, true, true},
      {"1MB_98B_lines", [] { return bench::LinesOfTotal(1 << 20, 98); }, true, true},
      {"one_16MB_line", [] { return bench::LineOfLength(16 << 20); }, false, false},
      {"2MB_blanks", [] { return std::string(2 << 20, ' '); }, true, false},
      {"1MB_japanese", [] { return JapaneseWithoutBreak(1 << 20); }, true, false},
      {"2KB_kana", [] { return Utf8LinesOf(kKana); }, false, false},
      {"2KB_emoji", [] { return Utf8LinesOf(kEmoji); }, false, false},
      {"2KB_ext_b", [] { return Utf8LinesOf(kExtensionB); }, false, false},
  };
}

constexpr const char* kDayFile = "20240305.dat";
constexpr int kNoPosition = -1;

// With pressedAt, the time the mouse button's press on a window frame, the
// scroll bar's, is handed to its window.
void Pump(double* pressedAt = nullptr) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    const bool press = message.message == WM_NCLBUTTONDOWN || message.message == WM_NCLBUTTONDBLCLK;
    if (pressedAt != nullptr && press && *pressedAt < 0) *pressedAt = NowMs();
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Scroll(HWND box, WORD request, int position = 0) {
  SendMessageA(box, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(position)), 0);
}

SCROLLINFO ScrollBar(HWND box) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(box, SB_VERT, &info)) info = SCROLLINFO{};
  return info;
}

// The thumb position a fraction of the way down the bar, or none where the
// bar has more positions than a scroll message can carry.
int ThumbPosition(HWND box, double fraction) {
  const SCROLLINFO bar = ScrollBar(box);
  const int last = std::max(bar.nMin, bar.nMax - static_cast<int>(std::max<UINT>(bar.nPage, 1)) + 1);
  const int position = bar.nMin + static_cast<int>((last - bar.nMin) * fraction);
  return position > 0xFFFF ? kNoPosition : position;
}

void ToTop(HWND box) {
  Scroll(box, SB_TOP);
  Scroll(box, SB_ENDSCROLL);
  UpdateWindow(box);
  Pump();
}

// Absolute positions are in 1/65536 of the primary screen; aiming at the
// middle of the pixel lands on it whichever way the system rounds.
INPUT MouseInput(int x, int y, DWORD buttons) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  const long long width = GetSystemMetrics(SM_CXSCREEN);
  const long long height = GetSystemMetrics(SM_CYSCREEN);
  input.mi.dx = static_cast<LONG>((2LL * x + 1) * 65536 / (2 * width));
  input.mi.dy = static_cast<LONG>((2LL * y + 1) * 65536 / (2 * height));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  return input;
}

// The thumb dragged with the mouse, through the system's input queue, from
// where it is to a fraction of its way down and let go: the scroll bar's
// own drag, which gives the control the thumb's full position however many
// the bar has. The time runs from the press reaching the box until the drag
// has ended and the queue is empty; negative when there is no thumb to drag.
double DragThumb(HWND box, double fraction) {
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  if (!GetScrollBarInfo(box, OBJID_VSCROLL, &bar) || bar.xyThumbBottom <= bar.xyThumbTop ||
      (bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) != 0)
    return -1;
  // Two presses in a row on the same spot would make a double-click: the
  // drags to the middle and to the end grab the thumb at either side.
  const int width = bar.rcScrollBar.right - bar.rcScrollBar.left;
  const int x = bar.rcScrollBar.left + (fraction >= 1.0 ? width * 3 / 4 : width / 4);
  const int grab = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  const int thumb = bar.xyThumbBottom - bar.xyThumbTop;
  const int travel = bar.rcScrollBar.bottom - bar.rcScrollBar.top - 2 * bar.dxyLineButton - thumb;
  // Past the end of its travel the thumb stays at the end: the end is aimed
  // at on the arrow below it, clear of how the bar rounds its pixels.
  const int target = fraction >= 1.0
                         ? bar.rcScrollBar.bottom - bar.dxyLineButton / 2
                         : bar.rcScrollBar.top + bar.dxyLineButton + thumb / 2 + static_cast<int>(travel * fraction);
  INPUT inputs[] = {MouseInput(x, grab, 0), MouseInput(x, grab, MOUSEEVENTF_LEFTDOWN), MouseInput(x, target, 0),
                    MouseInput(x, target, MOUSEEVENTF_LEFTUP)};
  SendInput(1, inputs, sizeof(INPUT));
  Pump();
  const double start = NowMs();
  SendInput(3, inputs + 1, sizeof(INPUT));
  // The drag is the bar's loop inside the dispatch of the button press; it
  // ends with the button going up. The time the input takes to reach the
  // program is the window system's, the same for any control, and is left
  // out.
  double pressedAt = -1;
  const double deadline = start + 5000;
  while (NowMs() < deadline) {
    Pump(&pressedAt);
    if (pressedAt >= 0 && GetCapture() == nullptr && ScrollBar(box).nPos != 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return pressedAt < 0 ? -1 : NowMs() - pressedAt;
}

// One action from the top of the text, timed until the box is painted and
// the queue is empty; negative when it cannot be sent.
double Act(HWND box, Action action) {
  ToTop(box);
  if (action == Action::DragToMiddle || action == Action::DragToEnd)
    return DragThumb(box, action == Action::DragToEnd ? 1.0 : 0.5);
  int position = 0;
  if (action == Action::ThumbToMiddle || action == Action::ThumbToEnd) {
    position = ThumbPosition(box, action == Action::ThumbToEnd ? 1.0 : 0.5);
    if (position == kNoPosition) return -1;
  }
  const double start = NowMs();
  switch (action) {
    case Action::Repaint:
      InvalidateRect(box, nullptr, TRUE);
      break;
    case Action::LineStep:
      Scroll(box, SB_LINEDOWN);
      Scroll(box, SB_ENDSCROLL);
      break;
    case Action::PageStep:
      Scroll(box, SB_PAGEDOWN);
      Scroll(box, SB_ENDSCROLL);
      break;
    case Action::DragToMiddle:
    case Action::DragToEnd:
      break;
    case Action::ThumbToMiddle:
    case Action::ThumbToEnd:
      // The box follows the thumb while it is held, and the bar takes the
      // thumb's place once it is let go.
      Scroll(box, SB_THUMBTRACK, position);
      UpdateWindow(box);
      Scroll(box, SB_THUMBPOSITION, position);
      Scroll(box, SB_ENDSCROLL);
      break;
  }
  UpdateWindow(box);
  Pump();
  return NowMs() - start;
}

std::string ResultFile(const std::string& root) { return root + "result.txt"; }

// The child's part: the day in the first text box of the main window, each
// action once cold and then the given number of times, interleaved. It
// writes the bar's range and, for each action, the cold time and the runs.
int MeasureDay(const std::string& root, const std::string& name, int runs) {
  const std::string settingsFile = bench::ProgramFolder() + "Kestova.ini";
  bench::WriteBytes(settingsFile, "[Option]\r\nDataPath=" + root + name + "\\\r\n");
  TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
  form.RunCreateEvent();
  // As the user has it: the window active, the focus and the caret in the
  // first text box. An inactive window scrolls in half the time under Wine,
  // and the first click on a scroll bar would make it active halfway.
  ShowWindow(form.Handle(), SW_SHOW);
  SetForegroundWindow(form.Handle());
  UpdateWindow(form.Handle());
  Pump();
  HWND box = form.Memo1->Handle();
  if (GetFocus() != box) SetFocus(box);
  Pump();
  std::map<Action, std::vector<double>> times;
  std::map<Action, int> landed;  // where each action left the thumb
  for (int run = 0; run <= runs; ++run)
    for (Action action : kActions) {
      times[action].push_back(Act(box, action));
      landed[action] = ScrollBar(box).nPos;
    }
  ToTop(box);
  const SCROLLINFO bar = ScrollBar(box);
  std::ostringstream result;
  result << "bar " << bar.nMin << ' ' << bar.nMax << ' ' << bar.nPage << ' ' << ThumbPosition(box, 0.5) << ' '
         << ThumbPosition(box, 1.0) << '\n';
  result << "focus " << (GetForegroundWindow() == form.Handle() ? "active" : "inactive") << ' '
         << (GetFocus() == box ? "in_the_box" : "elsewhere") << '\n';
  result << "landed";
  for (Action action : kActions) result << ' ' << ActionName(action) << '=' << landed[action];
  result << '\n';
  for (Action action : kActions) {
    result << ActionName(action);
    for (double time : times[action]) result << ' ' << time;
    result << '\n';
  }
  bench::WriteBytes(ResultFile(root), result.str());
  DeleteFileA(settingsFile.c_str());
  return 0;
}

// What the runs of one control on one day gave.
struct DayFigures {
  bool measured = false;
  bool tooSlow = false;
  std::string bar;     // rows, page and the thumb positions
  std::string landed;  // where each action left the thumb
  std::string focus;   // whether the window was active and the box focused
  std::map<std::string, double> cold;
  std::map<std::string, std::vector<double>> runs;

  double MedianOf(Action action) const {
    const auto found = runs.find(ActionName(action));
    if (found == runs.end() || found->second.empty() || found->second.front() < 0) return -1;
    return Median(found->second);
  }
};

// Runs one build's child on a day and adds what it measured.
void MeasureInChild(const std::string& program, const std::string& root, const Day& day, int runs, DWORD deadline,
                    DayFigures& figures) {
  DeleteFileA(ResultFile(root).c_str());
  const std::string arguments =
      "--day " + std::string(day.name) + bench::FolderArgument(root) + " --runs " + std::to_string(runs);
  if (!bench::RunProgram(program, arguments, deadline)) {
    figures.tooSlow = true;
    return;
  }
  std::istringstream result(bench::ReadBytes(ResultFile(root)));
  std::string line;
  while (std::getline(result, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "bar") {
      int minimum = 0, maximum = 0, page = 0, middle = 0, end = 0;
      fields >> minimum >> maximum >> page >> middle >> end;
      char text[160];
      std::snprintf(text, sizeof text, "%d positions, page %d, thumb middle %d, end %d", maximum - minimum + 1, page,
                    middle, end);
      figures.bar = text;
      continue;
    }
    if (key == "focus") {
      std::getline(fields, figures.focus);
      continue;
    }
    if (key == "landed") {
      std::getline(fields, figures.landed);
      continue;
    }
    double time = 0;
    bool first = true;
    while (fields >> time) {
      if (first && !figures.measured)
        figures.cold[key] = time;
      else if (!first)
        figures.runs[key].push_back(time);
      first = false;
    }
  }
  figures.measured = true;
}

void PrintMs(double ms, int width) {
  if (ms < 0)
    std::printf(" %*s", width, "-");
  else
    std::printf(" %*.2f", width, ms);
}

void PrintTable(const std::vector<Day>& days, const std::map<std::string, DayFigures>& view,
                const std::map<std::string, DayFigures>& peer) {
  const DayFigures& peerSmall = peer.at("2KB");
  const DayFigures& viewSmall = view.at("2KB");
  std::printf(
      "\n(view: the own text view, median; cold: its first time after the day was shown; EDIT 2KB: the system EDIT\n"
      " on the 2 KB day, median; ratio: view / EDIT 2KB, target <= 1.1; repaint / 2KB: against the view's own\n"
      " 2 KB repaint, target <= 2; EDIT same day: the system EDIT on this day, where it opens it in time)\n");
  std::printf("%-13s %-14s %9s %9s %11s %7s %-6s %11s %13s\n", "action", "day", "view ms", "cold ms", "EDIT 2KB ms",
              "ratio", "", "repaint/2KB", "EDIT same day");
  for (Action action : kActions) {
    const double peerFigure = peerSmall.MedianOf(action);
    for (const Day& day : days) {
      const auto found = view.find(day.name);
      if (found == view.end()) continue;
      const DayFigures& figures = found->second;
      std::printf("%-13s %-14s", ActionName(action), day.name);
      if (!figures.measured) {
        std::printf(" %9s\n", "too slow");
        continue;
      }
      const double figure = figures.MedianOf(action);
      PrintMs(figure, 9);
      const auto cold = figures.cold.find(ActionName(action));
      PrintMs(cold == figures.cold.end() ? -1 : cold->second, 9);
      PrintMs(peerFigure, 11);
      if (figure >= 0 && peerFigure > 0) {
        const double ratio = figure / peerFigure;
        std::printf(" %6.2fx %-6s", ratio, ratio <= 1.1 ? "holds" : "missed");
      } else {
        std::printf(" %7s %-6s", "-", "");
      }
      const double viewRepaint = viewSmall.MedianOf(Action::Repaint);
      if (action == Action::Repaint && figure >= 0 && viewRepaint > 0) {
        const double ratio = figure / viewRepaint;
        std::printf(" %5.2fx %-5s", ratio, ratio <= 2 ? "holds" : "missed");
      } else {
        std::printf(" %11s", "");
      }
      const auto peerDay = peer.find(day.name);
      if (peerDay == peer.end())
        std::printf(" %13s", "skipped");
      else if (!peerDay->second.measured)
        std::printf(" %13s", "too slow");
      else
        PrintMs(peerDay->second.MedianOf(action), 13);
      std::printf("\n");
    }
  }
  const auto kana = view.find("2KB_kana");
  if (kana != view.end() && kana->second.measured && kana->second.MedianOf(Action::Repaint) > 0) {
    std::printf("\nA repaint of a box of emoji or of CJK Extension B against a box of kana (UTF-8), target <= 2:\n");
    for (const char* name : {"2KB_emoji", "2KB_ext_b"}) {
      const auto found = view.find(name);
      if (found == view.end() || !found->second.measured) continue;
      const double ratio = found->second.MedianOf(Action::Repaint) / kana->second.MedianOf(Action::Repaint);
      std::printf("%-14s %9.2f ms against %9.2f ms: %5.2fx %s\n", name, found->second.MedianOf(Action::Repaint),
                  kana->second.MedianOf(Action::Repaint), ratio, ratio <= 2 ? "holds" : "missed");
    }
  }
  std::printf("\nScroll bars, and the thumb position each action led to from the top:\n");
  for (const Day& day : days) {
    const auto print = [&day](const char* control, const std::map<std::string, DayFigures>& figures) {
      const auto found = figures.find(day.name);
      if (found == figures.end() || !found->second.measured) return;
      std::printf("%-14s %-9s %s; window%s\n%-24s%s\n", day.name, control, found->second.bar.c_str(),
                  found->second.focus.c_str(), "", found->second.landed.c_str());
    };
    print("view", view);
    print("EDIT", peer);
  }
}

int Run(bool shortRun) {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string root = std::string(temp) + "trinoke-scroll-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(root.c_str(), nullptr);
  const std::string self = bench::ProgramFolder() + "scroll_bench.exe";
  const std::string peerProgram = bench::ProgramFolder() + "scroll_bench_system_edit.exe";
  const int rounds = shortRun ? 1 : 3;
  const int runs = shortRun ? 1 : 3;
  const DWORD viewDeadline = shortRun ? 60000 : 120000;
  const DWORD peerDeadline = shortRun ? 30000 : 60000;
  const std::vector<Day> days = Days();
  for (const Day& day : days) {
    const std::string folder = root + day.name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "data").c_str(), nullptr);
    bench::WriteBytes(folder + "data\\" + kDayFile, day.bytes());
  }
  std::printf("== Scrolling and repainting the first text box of the main window; %d rounds of %d runs\n", rounds,
              runs);
  std::printf("(the peer's deadline: %lu s to open a day and do every action %d times)\n", peerDeadline / 1000,
              runs + 1);
  std::map<std::string, DayFigures> view, peer;
  for (int round = 0; round < rounds; ++round) {
    for (const Day& day : days) {
      MeasureInChild(self, root, day, runs, viewDeadline, view[day.name]);
      MeasureInChild(peerProgram, root, days.front(), runs, peerDeadline, peer[days.front().name]);
      const bool peerHere = day.peerTries && &day != &days.front() && !shortRun;
      if (!peerHere) continue;
      DayFigures& peerDay = peer[day.name];
      if (peerDay.tooSlow || (round > 0 && !day.peerRepeats)) continue;
      MeasureInChild(peerProgram, root, day, runs, peerDeadline, peerDay);
    }
    std::printf("round %d of %d done\n", round + 1, rounds);
  }
  PrintTable(days, view, peer);
  bench::RemoveTree(root);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments parsed = bench::ParseArguments(argc, argv);
  const std::vector<std::string>& arguments = parsed.rest;
  const int runs = parsed.runs;
  setvbuf(stdout, nullptr, _IONBF, 0);
  try {
    if (arguments.size() == 3 && arguments[0] == "--day") return MeasureDay(arguments[2] + "\\", arguments[1], runs);
    if constexpr (kSystemEdit) {
      std::fprintf(stderr, "scroll_bench_system_edit is the peer that scroll_bench runs; run scroll_bench\n");
      return 2;
    }
    return Run(parsed.shortRun);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scroll_bench: %s\n", error.what());
    return 1;
  }
}
