// The colours and the label transparency that the registry section "Today"
// sets, read afresh at every refresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/zandrek1.h"
#include "core/color.h"
#include "core/exceptions.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/registry_fixture.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

using namespace std::string_literals;
using test_support::SetTodayString;
using test_support::SetTodayValue;
using trinoke::clBtnFace;
using trinoke::clGreen;
using trinoke::clWhite;
using trinoke::clWindowText;
using trinoke::TColor;

// '%s' のﾃﾞｰﾀ型が不正です with the value's name.
std::string TypeErrorMessage(const std::string& name) {
  // The message is spelt in Shift-JIS bytes. Where a second byte is a printable ASCII character,
  // as "^" and "s" are here, it stands as itself; neither is a hex digit, so it does not lengthen
  // the escape before it.
  return "'" + name + "' \x82\xcc\xc3\xde\xb0\xc0\x8c^\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7";
}

// These groups follow the registry values: the title labels share TitleFColor and TitleBColor, the
// memos DataFColor and DataBColor, and the date labels DateFColor.
std::vector<win::TLabel*> TitleLabels(const TZandrekform& form) { return {form.Label4, form.Label5, form.Label2}; }
std::vector<win::TMemo*> Memos(const TZandrekform& form) { return {form.Memo1, form.Memo2, form.Memo3}; }
std::vector<win::TLabel*> DateLabels(const TZandrekform& form) { return {form.d1, form.d2, form.d3}; }
std::vector<win::TLabel*> TransparencyLabels(const TZandrekform& form) {
  return {form.Label2, form.Label4, form.Label5, form.d1, form.d2, form.d3, form.W1, form.W2, form.W3};
}

// The initial values are the colours expected when the registry sets none, so a test passes {} for
// the defaults or changes just the fields its own settings affect.
struct Colours {
  TColor window = clBtnFace;
  TColor titleFont = clGreen;
  TColor title = clWhite;
  TColor dataFont = clWindowText;
  TColor data = clWhite;
  TColor dateFont = clWindowText;
};

// The trace adds the control's name to a failure, since the loops run the same check on several
// controls. For date labels just the font is compared; the weekday labels are left to a test of
// their own.
void ExpectColours(const TZandrekform& form, const Colours& expected) {
  EXPECT_EQ(form.Color(), expected.window);
  for (win::TLabel* label : TitleLabels(form)) {
    SCOPED_TRACE(label->Name());
    EXPECT_EQ(label->FontColor(), expected.titleFont);
    EXPECT_EQ(label->Color(), expected.title);
  }
  for (win::TMemo* memo : Memos(form)) {
    SCOPED_TRACE(memo->Name());
    EXPECT_EQ(memo->FontColor(), expected.dataFont);
    EXPECT_EQ(memo->Color(), expected.data);
  }
  for (win::TLabel* label : DateLabels(form)) {
    SCOPED_TRACE(label->Name());
    EXPECT_EQ(label->FontColor(), expected.dateFont);
  }
}

void ExpectTransparent(const TZandrekform& form, bool transparent) {
  for (win::TLabel* label : TransparencyLabels(form)) {
    SCOPED_TRACE(label->Name());
    EXPECT_EQ(label->Transparent(), transparent);
  }
}

void SetTodayDword(const std::string& name, DWORD value) { SetTodayValue(name, REG_DWORD, &value, sizeof value); }

class Appearance : public DiaryTest {};

TEST_F(Appearance, WithoutAnyKeyTheDefaultsApplyAndTheEmptyKeyIsCreated) {
  // The fixture has already removed the key, so finding it after the create event shows that the
  // form made it.
  ASSERT_FALSE(test_support::KeyExists(test_support::kFamilyKey));
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  ExpectColours(form, {});
  ExpectTransparent(form, false);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, test_support::kFamilyKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // RegQueryInfoKeyA's result is not looked at. If it fails, the counts keep 99 and the checks for
  // 0 below fail.
  DWORD subkeys = 99;
  DWORD values = 99;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 0u);
}

TEST_F(Appearance, ValuesOutsideTodayAreNotRead) {
  // The family key carries values of its own and other sections, but no
  // "Today": every colour is its default.
  HKEY family = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, test_support::kFamilyKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &family, nullptr),
            ERROR_SUCCESS);
  // The size counts the closing zero: three digits and one more byte make 4.
  RegSetValueExA(family, "FormColor", 0, REG_SZ, reinterpret_cast<const BYTE*>("255"), 4);
  HKEY other = nullptr;
  RegCreateKeyExA(family, "Yesterday", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &other, nullptr);
  RegSetValueExA(other, "TitleBColor", 0, REG_SZ, reinterpret_cast<const BYTE*>("255"), 4);
  RegCloseKey(other);
  RegCloseKey(family);

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ExpectColours(form, {});
  // Reading the colours must not create the section either.
  EXPECT_FALSE(test_support::KeyExists(test_support::kTodayKey));
}

// Each case stores one text and reads it back through one control that shows the value. Decimal
// and "$" texts may have leading spaces, "0x" texts may not, and a trailing space gives the
// default. Eight significant hex digits fit, so "$80000000" is taken and "$100000000" is not,
// while "$0000000FF" passes because its extra digits are zeros. A negative number becomes its
// 32-bit pattern: -2147483643 is 0x80000005. The lowest number, -2147483648, gives the default all
// the same.
TEST_F(Appearance, IntegerTextOfAValue) {
  using Reader = std::function<TColor(const TZandrekform&)>;
  const Reader window = [](const TZandrekform& form) { return form.Color(); };
  const Reader title = [](const TZandrekform& form) { return form.Label5->Color(); };
  const Reader dataFont = [](const TZandrekform& form) { return form.Memo2->FontColor(); };
  const Reader data = [](const TZandrekform& form) { return form.Memo3->Color(); };
  const Reader dateFont = [](const TZandrekform& form) { return form.d2->FontColor(); };
  const Reader titleFont = [](const TZandrekform& form) { return form.Label2->FontColor(); };
  struct TextCase {
    const char* value;
    std::string text;
    // A reference to one of the readers above, which therefore have to outlive the table.
    const Reader& shown;
    TColor expected;
  };
  // clang-format off
  const TextCase cases[] = {
      {"TitleBColor", "255", title, 0x0000FF},
      {"TitleBColor", "0xFF", title, 0x0000FF},
      {"TitleBColor", "0XFF", title, 0x0000FF},
      {"TitleBColor", "$FF", title, 0x0000FF},
      {"TitleBColor", "$0000000FF", title, 0x0000FF},
      {"TitleBColor", " $FF", title, 0x0000FF},
      {"TitleBColor", "0x", title, clWhite},
      {"TitleBColor", "ff", title, clWhite},
      {"TitleBColor", " 0xFF", title, clWhite},
      {"TitleBColor", "", title, clWhite},
      {"TitleBColor", "\t255", title, clWhite},
      {"FormColor", " 16711680", window, 0xFF0000},
      {"FormColor", "16711680 ", window, clBtnFace},
      {"FormColor", "-2147483648", window, clBtnFace},
      {"FormColor", "$80000000", window, 0x80000000},
      {"FormColor", "$100000000", window, clBtnFace},
      {"DataBColor", "-2147483643", data, 0x80000005},
      {"DataFColor", "0x00ff00", dataFont, 0x00FF00},
      {"DateFColor", "+255", dateFont, 0x0000FF},
      {"DateFColor", "+ 255", dateFont, clWindowText},
      {"TitleFColor", "0", titleFont, 0x000000},
  };
  // clang-format on
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " = \"" + c.text + "\"");
    // The key goes before each case, or a value stored by an earlier case would still be read in
    // this one.
    test_support::DeleteVellorinKey();
    SetTodayString(c.value, c.text);
    TZandrekform form(Today({2024, 3, 5}));
    // Text that is no number is not an error, unlike a value of the wrong type: the default is
    // shown quietly.
    ASSERT_NO_THROW(form.RunCreateEvent());
    EXPECT_EQ(c.shown(form), c.expected);
  }
}

// The variable holds a valid number, so expanding the text would turn the titles to 0x0000FF.
// White shows that the raw "%...%" text was read and was no number. FormColor proves that the
// expandable type itself is accepted: 16711680 is 0xFF0000.
TEST_F(Appearance, ExpandableStringIsReadAsStored) {
  SetEnvironmentVariableA("TRINOKE_RED", "255");
  SetTodayString("TitleBColor", "%TRINOKE_RED%", REG_EXPAND_SZ);
  SetTodayString("FormColor", "16711680", REG_EXPAND_SZ);

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  // Environment variables belong to the whole process, so this one is removed before later tests
  // run. The form has finished reading by now.
  SetEnvironmentVariableA("TRINOKE_RED", nullptr);

  EXPECT_EQ(form.Label4->Color(), clWhite);
  EXPECT_EQ(form.Color(), 0xFF0000u);
}

// With no bytes stored the type does not matter: even a REG_DWORD, which is an error when it has
// data, gives the default here.
TEST_F(Appearance, ValueWithoutDataGivesTheDefault) {
  const DWORD types[] = {REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_SZ, REG_NONE};
  for (DWORD type : types) {
    SCOPED_TRACE("type " + std::to_string(type));
    test_support::DeleteVellorinKey();
    // A good value beside the empty one, to show that reading goes on past it.
    SetTodayString("TitleBColor", "255");
    SetTodayValue("FormColor", type, nullptr, 0);
    TZandrekform form(Today({2024, 3, 5}));
    ASSERT_NO_THROW(form.RunCreateEvent());
    EXPECT_EQ(form.Color(), clBtnFace);
    // The values after it are still read.
    EXPECT_EQ(form.Label4->Color(), 0x0000FFu);
  }
}

TEST_F(Appearance, TodayKeyTheUserMayNotOpenGivesTheDefaultsAndNoError) {
  SetTodayString("FormColor", "255");
  SetTodayString("DataBColor", "255");
  SetTodayString("TransparentTitle", "1");
  // Made after the values are stored and kept until the end of the test, so the form runs while
  // the key is denied.
  const test_support::DeniedKey denied(test_support::kTodayKey);
  // Where the denial has no effect the form would read the values above, and comparing with the
  // defaults would tell nothing.
  if (!denied.Denied()) GTEST_SKIP() << "the registry does not enforce key permissions here (Wine)";

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ExpectColours(form, {});
  ExpectTransparent(form, false);
}

TEST_F(Appearance, ValueOfAnotherTypeIsReported) {
  const DWORD number = 255;
  const BYTE bytes[] = {0xFF, 0, 0, 0};
  struct TypeCase {
    const char* name;
    DWORD type;
    std::string data;
  };
  // The s suffix keeps the zeros inside the literal, giving 5 bytes; a plain C string would end
  // after "255". The number and the binary value hold the same four bytes, so the type is all that
  // differs between them.
  const TypeCase cases[] = {
      {"multi-string", REG_MULTI_SZ, "255\0\0"s},
      {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)},
      {"binary", REG_BINARY, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::DeleteVellorinKey();
    SetTodayValue("FormColor", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    TZandrekform form(Today({2024, 3, 5}));
    try {
      form.RunCreateEvent();
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test through the framework.
      ADD_FAILURE() << "no error for a value of the wrong type";
    } catch (const trinoke::ERegistryException& error) {
      EXPECT_EQ(error.Message(), TypeErrorMessage("FormColor"));
    }
  }
}

// DateFColor is the one bad value among good ones, so the step breaks off partway. What was done
// before it stays, and what comes after it, from the transparency to the day's texts, is not
// touched.
TEST_F(Appearance, WrongTypeMidwayKeepsTheColoursBeforeItAndThePreviousDay) {
  WriteDay("20240305", "day A, row 1");
  WriteDay("20230305", "day A, row 2");
  WriteDay("20220305", "day A, row 3");
  WriteDay("20240306", "day B, row 1");
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  // Both are taken before the failing step, to compare with afterwards. The weekday text depends
  // on the system's language, so it is not spelt out.
  const std::string dataPathBefore = DataPath;
  const std::string weekdayBefore = form.W1->Caption();

  SetTodayString("FormColor", "255");
  SetTodayString("TitleFColor", "$FF00FF");
  SetTodayString("TitleBColor", "$00FFFF");
  SetTodayString("DataFColor", "$FFFF00");
  SetTodayString("DataBColor", "$808080");
  SetTodayDword("DateFColor", 0x0000FF);
  SetTodayString("TransparentTitle", "1");
  test_support::TempFolder elsewhere("trinoke-elsewhere");
  // Naming another folder would change DataPath if the step got as far as reading the settings
  // file.
  WriteSettingsFile(SettingsFileText(elsewhere.Path()));

  try {
    form.SpeedButton2Click();
    ADD_FAILURE() << "no error for DateFColor stored as a number";
  } catch (const trinoke::ERegistryException& error) {
    EXPECT_EQ(error.Message(), TypeErrorMessage("DateFColor"));
  }

  // The date has already moved on to 6 March although the window still shows 5 March: the step
  // changes it before it reads the colours.
  EXPECT_EQ(CurrentDate, (trinoke::CalendarDate{2024, 3, 6}));
  // The date font is left at its default, because its value is the one that failed.
  Colours applied;
  applied.window = 0x0000FF;
  applied.titleFont = 0xFF00FF;
  applied.title = 0x00FFFF;
  applied.dataFont = 0xFFFF00;
  applied.data = 0x808080;
  ExpectColours(form, applied);
  ExpectTransparent(form, false);
  EXPECT_EQ(DataPath, dataPathBefore);

  // The three rows show the same day in successive years, going back from 2024. All of them still
  // belong to day A, and "day B, row 1" must not appear.
  EXPECT_EQ(form.d1->Caption(), DateCaption("2024", "03", "05"));
  EXPECT_EQ(form.d2->Caption(), DateCaption("2023", "03", "05"));
  EXPECT_EQ(form.d3->Caption(), DateCaption("2022", "03", "05"));
  EXPECT_EQ(form.W1->Caption(), weekdayBefore);
  EXPECT_EQ(form.Memo1->Text(), "day A, row 1");
  EXPECT_EQ(form.Memo2->Text(), "day A, row 2");
  EXPECT_EQ(form.Memo3->Text(), "day A, row 3");
}

// A number other than 0 switches transparency on, -1 included. An absent value or a text that is
// no number leaves it off.
TEST_F(Appearance, TransparentTitleMakesTheNineLabelsTransparent) {
  struct FlagCase {
    const char* name;
    const char* text;  // nullptr: no value
    bool transparent;
  };
  // clang-format off
  const FlagCase cases[] = {
      {"1", "1", true}, {"2", "2", true}, {"-1", "-1", true}, {"0", "0", false},
      {"absent", nullptr, false}, {"not a number", "yes", false},
  };
  // clang-format on
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::DeleteVellorinKey();
    if (c.text != nullptr) SetTodayString("TransparentTitle", c.text);
    TZandrekform form(Today({2024, 3, 5}));
    form.RunCreateEvent();
    ExpectTransparent(form, c.transparent);
  }
}

TEST_F(Appearance, ChangedSettingsShowAtTheNextStepOnly) {
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ExpectColours(form, {});

  SetTodayString("FormColor", "255");
  SetTodayString("DateFColor", "$00FF00");
  SetTodayString("TransparentTitle", "1");
  // Handling the waiting messages gives the window its chance to react, so the unchanged colours
  // below show that it does not follow the registry by itself.
  test_support::PumpPending();
  ExpectColours(form, {});
  ExpectTransparent(form, false);

  // A step in either direction refreshes the settings; this test uses one button to apply them and
  // the other to take them back.
  form.SpeedButton1Click();
  Colours changed;
  changed.window = 0x0000FF;
  changed.dateFont = 0x00FF00;
  ExpectColours(form, changed);
  ExpectTransparent(form, true);

  // And back: a removed value gives its default again at the next step.
  test_support::DeleteVellorinKey();
  form.SpeedButton2Click();
  ExpectColours(form, {});
  ExpectTransparent(form, false);
}

// The weekday labels take their background from FormColor, but their font keeps the default even
// when the title and date fonts are set. The three bytes of $123456 differ, so a swapped byte
// order would show as well.
TEST_F(Appearance, WeekdayLabelsShowTheWindowColours) {
  SetTodayString("FormColor", "$123456");
  SetTodayString("TitleFColor", "255");
  SetTodayString("DateFColor", "255");
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  for (win::TLabel* label : {form.W1, form.W2, form.W3}) {
    SCOPED_TRACE(label->Name());
    EXPECT_EQ(label->Color(), 0x123456u);
    EXPECT_EQ(label->FontColor(), clWindowText);
  }
}

}  // namespace
}  // namespace app_test
