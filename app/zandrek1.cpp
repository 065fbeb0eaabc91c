#include "app/zandrek1.h"

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "app/inipath.h"
#include "core/day_file_text.h"
#include "core/exceptions.h"
#include "core/on_error.h"
#include "win/base/fault_injection.h"
#include "win/system/clock.h"
#include "win/system/code_page_conversion.h"
#include "win/system/file_system.h"
#include "win/system/ini_file.h"
#include "win/system/locale_names.h"
#include "win/system/reg_ini_file.h"

trinoke::CalendarDate CurrentDate;
std::string DataPath;
TZandrekform* Zandrekform = nullptr;

namespace {

constexpr char kFamilyKey[] = "Software\\Vellorin\\Kestova";
constexpr char kSection[] = "Today";

trinoke::TColor ReadColor(const win::TRegIniFile& registry, const char* name, trinoke::TColor fallback) {
  return static_cast<trinoke::TColor>(registry.ReadInteger(kSection, name, static_cast<std::int32_t>(fallback)));
}

// Calls apply for each control named prefix + 1 ... prefix + last that this
// window has and that is of the given kind; other names are skipped.
template <typename Control, typename Apply>
void ForEachNumbered(const win::TForm& form, const char* prefix, int last, Apply apply) {
  for (int number = 1; number <= last; ++number) {
    std::string name(prefix);
    name += std::to_string(number);
    if (auto* control = dynamic_cast<Control*>(form.FindComponent(name))) apply(*control);
  }
}

// The background mode the settings ask for: 0 plain colour, 1 the first
// mode (also the plain colour here), 2 a picture.
enum BackgroundMode { kPlainColor = 0, kFirstMode = 1, kPicture = 2 };

}  // namespace

TZandrekform::TZandrekform(TodaySource today)
    : win::TForm(ZandrekformDefinition()),
      Memo1(&Component<win::TMemo>("Memo1")),
      Memo2(&Component<win::TMemo>("Memo2")),
      Memo3(&Component<win::TMemo>("Memo3")),
      Label4(&Component<win::TLabel>("Label4")),
      d1(&Component<win::TLabel>("d1")),
      W1(&Component<win::TLabel>("W1")),
      Label5(&Component<win::TLabel>("Label5")),
      d2(&Component<win::TLabel>("d2")),
      W2(&Component<win::TLabel>("W2")),
      Label2(&Component<win::TLabel>("Label2")),
      d3(&Component<win::TLabel>("d3")),
      W3(&Component<win::TLabel>("W3")),
      Button1(&Component<win::TButton>("Button1")),
      SpeedButton1(&Component<win::TSpeedButton>("SpeedButton1")),
      SpeedButton2(&Component<win::TSpeedButton>("SpeedButton2")),
      today_(today ? std::move(today) : TodaySource(&win::LocalToday)) {
  Button1->OnClick = [this] { Button1Click(); };
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
  OnCreate = [this] { FormCreate(); };
  BackgroundPainter = [this](HDC dc, const RECT& area) { return wallpaper_.Paint(dc, area); };
  // A screen reader names each text box by its row: the title, the date and
  // the weekday, as the labels above it show them.
  const auto rowName = [](const win::TLabel* title, const win::TLabel* date, const win::TLabel* weekday) {
    return [=] { return title->Caption() + " " + date->Caption() + " " + weekday->Caption(); };
  };
  Memo1->AccessibleName = rowName(Label4, d1, W1);
  Memo2->AccessibleName = rowName(Label5, d2, W2);
  Memo3->AccessibleName = rowName(Label2, d3, W3);
}

void TZandrekform::Button1Click() { Close(); }

void TZandrekform::FormCreate() {
  CurrentDate = today_();
  ShowDays();
}

void TZandrekform::SpeedButton1Click() {
  CurrentDate = trinoke::AddDays(CurrentDate, -1);
  ShowDays();
}

void TZandrekform::SpeedButton2Click() {
  CurrentDate = trinoke::AddDays(CurrentDate, 1);
  ShowDays();
}

void TZandrekform::ShowDays() {
  struct Row {
    trinoke::CalendarDate day;
    win::TLabel* date;
    win::TLabel* weekday;
    win::TMemo* memo;
  };
  const std::array<Row, 3> rows{{
      {CurrentDate, d1, W1, Memo1},
      {trinoke::SameDayYearsEarlier(CurrentDate, 1), d2, W2, Memo2},
      {trinoke::SameDayYearsEarlier(CurrentDate, 2), d3, W3, Memo3},
  }};

  LoadSettings();
  // Each box is drawn once with its new day, not emptied and then filled.
  const win::TMemoUpdate updating{Memo1, Memo2, Memo3};
  // The boxes are emptied before the dates change, each even after another
  // failed: a refresh that fails part way never shows a day under another
  // day's date.
  std::exception_ptr notCleared;
  for (const Row& row : rows) {
    try {
      row.memo->Clear();
    } catch (...) {
      if (!notCleared) notCleared = std::current_exception();
    }
  }
  if (notCleared) std::rethrow_exception(notCleared);
  for (const Row& row : rows) row.date->SetCaption(trinoke::DateText(row.day));
  for (const Row& row : rows) row.weekday->SetCaption(win::LongDayNames()[trinoke::DayOfWeek(row.day)]);
  // A day too large to show leaves its own box empty while the other rows
  // are still filled; its error is raised once they are.
  std::exception_ptr tooLarge;
  for (const Row& row : rows) {
    try {
      LoadDayFile(trinoke::DayFileName(DataPath, row.day), *row.memo);
    } catch (const trinoke::EFileTooLarge&) {
      if (!tooLarge) tooLarge = std::current_exception();
    }
  }
  if (tooLarge) std::rethrow_exception(tooLarge);
}

void TZandrekform::LoadSettings() {
  {
    const win::TRegIniFile registry(kFamilyKey);

    SetColor(ReadColor(registry, "FormColor", trinoke::clBtnFace));

    const trinoke::TColor titleFontColor = ReadColor(registry, "TitleFColor", trinoke::clGreen);
    const trinoke::TColor titleColor = ReadColor(registry, "TitleBColor", trinoke::clWhite);
    ForEachNumbered<win::TLabel>(*this, "Label", 6, [&](win::TLabel& label) {
      label.SetColor(titleColor);
      label.SetFontColor(titleFontColor);
    });

    const trinoke::TColor dataFontColor = ReadColor(registry, "DataFColor", trinoke::clWindowText);
    const trinoke::TColor dataColor = ReadColor(registry, "DataBColor", trinoke::clWhite);
    ForEachNumbered<win::TMemo>(*this, "Memo", 4, [&](win::TMemo& memo) {
      memo.SetColor(dataColor);
      memo.SetFontColor(dataFontColor);
    });

    const trinoke::TColor dateFontColor = ReadColor(registry, "DateFColor", trinoke::clWindowText);
    ForEachNumbered<win::TLabel>(*this, "d", 4, [&](win::TLabel& label) { label.SetFontColor(dateFontColor); });

    SetTitleTransparent(registry.ReadInteger(kSection, "TransparentTitle", 0) != 0);

    const unsigned pictureBefore = wallpaper_.Generation();
    switch (registry.ReadInteger(kSection, "Paint", kPlainColor)) {
      case kPlainColor:
      case kFirstMode:
        wallpaper_.Clear();
        break;
      case kPicture: {
        const std::string wallFile = registry.ReadString(kSection, "WallFile", "");
        if (!(win::FileExists(wallFile) && wallpaper_.Load(wallFile))) wallpaper_.Clear();
        break;
      }
      default:
        break;  // any other mode keeps what the previous refresh left
    }
    if (wallpaper_.Generation() != pictureBefore) BackgroundChanged();
  }

  const std::string settingsFile = GetIniPath() + kSettingsFileName;
  DataPath = win::TIniFile(settingsFile).ReadString("Option", "DataPath", GetIniPath());
}

void TZandrekform::LoadDayFile(const std::string& fileName, win::TMemo& memo) {
  if (win::FileExists(fileName)) {
    // Shift-JIS as the diary's own tools write it, or UTF-8 or UTF-16 from
    // another editor: the file's bytes tell.
    const win::SystemCodePageConversion conversion;
    trinoke::DayFileText diary(conversion, trinoke::DayTextForm::kAllOfUnicode);
    // A day refused as too large leaves its box empty.
    bool refused = false;
    const auto refuse = [&refused] {
      refused = true;
      throw trinoke::EFileTooLarge();
    };
    // The lines read before an error stay shown: whole diary lines only,
    // never one whose end was not read. When even they cannot be shown, the
    // box stays empty as it was cleared.
    const trinoke::OnError showLinesRead([&diary, &memo, &refused] {
      if (!refused && diary.LineCount() > 0) memo.AppendLines(diary.TakeText(), diary.TextEncodingOfText());
    });
    std::uint64_t bytesRead = 0;
    win::ReadFileInPieces(
        fileName,
        [&diary, &bytesRead, &refuse](std::string_view piece) {
          // A file that grows while it is read is held to the same limit.
          bytesRead += piece.size();
          if (bytesRead > kLargestDayFile) refuse();
          const bool more = diary.Feed(piece);
          if (diary.ShowingCost() > kLargestDayCost) refuse();
          return more;
        },
        [&diary, &refuse](std::uint64_t size) {
          if (size > kLargestDayFile) refuse();
          // The text is about as long as the file (a file of CR-only lines
          // gains a byte a line): it grows in place then.
          if (win::faults::Strike(win::FaultPoint::DayText)) throw std::bad_alloc();
          diary.Reserve(static_cast<std::size_t>(size));
        });
    diary.Finish();
    if (diary.ShowingCost() > kLargestDayCost) refuse();
    if (diary.LineCount() > 0) memo.AppendLines(diary.TakeText(), diary.TextEncodingOfText());
  }
  memo.CaretToStart();
}

void TZandrekform::SetTitleTransparent(bool transparent) {
  for (win::TLabel* label : {Label2, Label4, Label5, d1, d2, d3, W1, W2, W3}) label->SetTransparent(transparent);
}
