// How long a text box takes to show a huge day and to move through it: the
// text set and painted, the scroll to its end, a hundred lines up, and the
// display lines counted exactly. Built with the program's own text view
// (huge_text_bench) and with the system's EDIT (huge_text_bench_system_edit),
// which is given only the days it can take.
//
// usage: huge_text_bench [--short]   (--short: the small days only)
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/texts.h"
#include "tests/shared/huge_days.h"
#include "win/controls/form.h"
#include "win/controls/memo.h"

#include "bench_timing.h"

namespace {

using bench::NowMs;
namespace texts = trinoke::texts;

// clang-format off
const std::array<win::ControlDefinition, 1> kControls{{
  {win::ControlKind::Memo, "Memo1", 16, 24, 553, 145, "", nullptr, trinoke::clBtnFace, 0},
}};
const win::FormDefinition kDefinition{
    "Huge text bench", 0, 0, 592, 423,
    win::FontSpec{texts::kWindowFontFace, SHIFTJIS_CHARSET, 12, trinoke::clWindowText},
    trinoke::clBtnFace, 0, kControls,
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  const bool shortRun = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  const bool systemEdit = std::strcmp(win::TMemo::WindowClassName(), "Edit") == 0;
  win::TForm form(kDefinition);
  auto& memo = form.Component<win::TMemo>("Memo1");
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(form.Handle());
  HWND box = memo.Handle();

  std::printf("%-24s %-16s %14s %12s %14s %22s\n", "day", "text box", "set + paint ms", "to end ms", "100 up ms",
              "display lines, ms");
  for (const test_texts::HugeDay& row : test_texts::HugeDays()) {
    if ((systemEdit && !row.forSystemEdit) || (shortRun && !row.inShortRun)) continue;
    const std::string text = test_texts::TextOf(row);
    const double start = NowMs();
    {
      const win::TMemoUpdate updating{&memo};
      memo.Clear();
      memo.AppendLines(text);
      memo.CaretToStart();
    }
    UpdateWindow(box);
    const double shown = NowMs();
    SendMessageA(box, WM_VSCROLL, SB_BOTTOM, 0);
    UpdateWindow(box);
    const double atEnd = NowMs();
    for (int i = 0; i < 100; ++i) {
      SendMessageA(box, WM_VSCROLL, SB_LINEUP, 0);
      UpdateWindow(box);
    }
    const double scrolled = NowMs();
    const LRESULT lines = SendMessageA(box, EM_GETLINECOUNT, 0, 0);
    const double counted = NowMs();
    std::printf("%-24s %-16s %14.1f %12.1f %14.1f %12ld, %7.1f\n", row.name, win::TMemo::WindowClassName(),
                shown - start, atEnd - shown, scrolled - atEnd, static_cast<long>(lines), counted - scrolled);
  }
  memo.Clear();
  return 0;
}
