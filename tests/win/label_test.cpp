// TLabel sizes itself to its text with its left and top edges fixed, the
// way the date and weekday labels grow from their short design texts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/texts.h"
#include "win/base/win32.h"
#include "win/controls/form.h"
#include "win/controls/label.h"

namespace {

namespace texts = trinoke::texts;

// clang-format off
const std::array<win::ControlDefinition, 2> kControls{{
  {win::ControlKind::Label, "Label1", 40, 30, 12, 12, "d1", nullptr, {}, -1},
  {win::ControlKind::Label, "Label2", 40, 60, 12, 12, "d2", nullptr, {}, -1},
}};

const win::FormDefinition kDefinition{
    "Label test", 0, 0, 300, 100,
    win::FontSpec{texts::kWindowFontFace, SHIFTJIS_CHARSET, 12, trinoke::clWindowText},
    trinoke::clBtnFace, 0, kControls,
};
// clang-format on

RECT BoundsInForm(const win::TLabel& label) {
  RECT bounds;
  GetWindowRect(label.Handle(), &bounds);
  MapWindowPoints(nullptr, label.Owner().Handle(), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// The size the label's own font gives the text on one line.
SIZE TextSize(const win::TLabel& label, const std::string& text) {
  HDC dc = GetDC(label.Handle());
  auto* font = reinterpret_cast<HFONT>(SendMessageA(label.Handle(), WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  if (text.empty()) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    size.cy = metrics.tmHeight;
  } else {
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  SelectObject(dc, previous);
  ReleaseDC(label.Handle(), dc);
  return size;
}

TEST(Label, SizesItselfToItsText) {
  win::TForm form(kDefinition);
  auto& label = form.Component<win::TLabel>("Label1");
  // clang-format off
  const char* const captions[] = {
      "2024\x94N03\x8c\x8e" "05\x93\xfa",  // 2024年03月05日
      "\x89\xce\x97\x6a\x93\xfa",          // 火曜日
      "Wednesday, a longer text than the others",
      "x",
      "",
      "&Accel",  // no prefix: the ampersand is drawn and measured
  };
  // clang-format on
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    label.SetCaption(caption);
    EXPECT_EQ(label.Caption(), caption);
    const RECT bounds = BoundsInForm(label);
    const SIZE expected = TextSize(label, caption);
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 30);
    EXPECT_EQ(bounds.right - bounds.left, expected.cx);
    EXPECT_EQ(bounds.bottom - bounds.top, expected.cy);
    EXPECT_GT(expected.cy, 0);
  }
}

TEST(Label, DesignTextIsMeasuredAtCreation) {
  win::TForm form(kDefinition);
  const auto& label = form.Component<win::TLabel>("Label2");
  const RECT bounds = BoundsInForm(label);
  const SIZE expected = TextSize(label, "d2");
  EXPECT_EQ(bounds.left, 40);
  EXPECT_EQ(bounds.top, 60);
  EXPECT_EQ(bounds.right - bounds.left, expected.cx);
  EXPECT_EQ(bounds.bottom - bounds.top, expected.cy);
}

}  // namespace
