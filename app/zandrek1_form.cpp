// The window definition of the main window: every control with its place,
// size, initial text, font, colour and Tab order. The date, weekday and text
// box texts are placeholders that the first refresh replaces.
#include <array>

#include "app/res/resource.h"
#include "app/zandrek1.h"
#include "core/texts.h"

namespace {

using trinoke::clBtnFace;
using trinoke::clGreen;
using trinoke::clWindowText;
using win::ControlKind;
namespace texts = trinoke::texts;

// The three title labels, Label4, Label5 and Label2, share this font through its address, so it
// has to outlive the definition and stand above the table that points to it. Its green is just the
// starting colour: LoadSettings sets the font colour of the numbered labels at each refresh.
const win::FontSpec kTitleFont{texts::kTitleFontFace, SHIFTJIS_CHARSET, 13, clGreen};

// clang-format off
const std::array<win::ControlDefinition, 15> kControls{{
  // kind                    name            left  top width height text                     font         colour     tab
  {ControlKind::Label,       "Label4",         16,   8,  26,  13,  texts::kToday,           &kTitleFont, clBtnFace, -1},
  {ControlKind::Label,       "d1",             80,   8,  12,  12,  "d1",                    nullptr,     {},        -1},
  {ControlKind::Label,       "W1",            176,   8,  15,  12,  "W1",                    nullptr,     {},        -1},
  {ControlKind::Label,       "Label5",         16, 176,  26,  13,  texts::kLastYear,        &kTitleFont, clBtnFace, -1},
  {ControlKind::Label,       "d2",             80, 176,  12,  12,  "d2",                    nullptr,     {},        -1},
  {ControlKind::Label,       "W2",            176, 176,  15,  12,  "W1",                    nullptr,     {},        -1},
  {ControlKind::Label,       "Label2",         16, 288,  39,  13,  texts::kYearBeforeLast,  &kTitleFont, clBtnFace, -1},
  {ControlKind::Label,       "d3",             80, 288,  12,  12,  "d3",                    nullptr,     {},        -1},
  {ControlKind::Label,       "W3",            176, 288,  15,  12,  "W1",                    nullptr,     {},        -1},
  {ControlKind::SpeedButton, "SpeedButton1",   88, 392,  25,  25,  texts::kPrevious,        nullptr,     {},        -1},
  {ControlKind::SpeedButton, "SpeedButton2",  120, 392,  25,  25,  texts::kNext,            nullptr,     {},        -1},
  {ControlKind::Memo,        "Memo1",          16,  24, 553, 145,  "Memo1",                 nullptr,     clBtnFace,  0},
  {ControlKind::Memo,        "Memo2",          16, 192, 553,  89,  "Memo2",                 nullptr,     clBtnFace,  1},
  {ControlKind::Memo,        "Memo3",          16, 304, 553,  81,  "Memo3",                 nullptr,     clBtnFace,  2},
  {ControlKind::Button,      "Button1",       255, 392,  81,  25,  texts::kClose,           nullptr,     {},         3},
}};
// clang-format on

}  // namespace

// TZandrekform's constructor passes this to its base and then looks up each control by name and
// type, so a name or kind changed in the table must change there too. LoadSettings also finds
// controls by name ("Label", "Memo" or "d" plus a number) and skips a missing one silently. The
// rows are stacked by hand: Memo1 ends at 24 + 145 = 169, 7 above Label5 at 176, so a taller box
// means moving all that lies below.
const win::FormDefinition& ZandrekformDefinition() {
  // Built once, at the first call; later calls return the same object, and the reference stays
  // valid until the program ends.
  static const win::FormDefinition definition{
      texts::kApplicationTitle,
      200,
      107,
      592,
      423,
      win::FontSpec{texts::kWindowFontFace, SHIFTJIS_CHARSET, 12, clWindowText},
      clBtnFace,
      IDI_MAIN_ICON,
      kControls,
  };
  return definition;
}
