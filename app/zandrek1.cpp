#include "app/zandrek1.h"

#include <array>
#include <string>

#include "app/inipath.h"
#include "core/day_file_text.h"
#include "win/clock.h"
#include "win/code_page_conversion.h"
#include "win/file_system.h"
#include "win/ini_file.h"
#include "win/locale_names.h"
#include "win/reg_ini_file.h"

trinoke::CalendarDate CurrentDate;
std::string DataPath;
TZandrekform* Zandrekform = nullptr;

namespace {

constexpr char kFamilyKey[] = "Software\\Vellorin\\Kestova";
constexpr char kSection[] = "Today";
constexpr char kSettingsFileName[] = "Kestova.ini";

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
  for (const Row& row : rows) row.date->SetCaption(trinoke::DateText(row.day));
  for (const Row& row : rows) row.weekday->SetCaption(win::LongDayNames()[trinoke::DayOfWeek(row.day)]);
  // Each box is drawn once with its new day, not emptied and then filled.
  const win::TMemoUpdate updating{Memo1, Memo2, Memo3};
  for (const Row& row : rows) row.memo->Clear();
  for (const Row& row : rows) LoadDayFile(trinoke::DayFileName(DataPath, row.day), *row.memo);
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
    if (wallpaper_.Generation() != pictureBefore) InvalidateRect(Handle(), nullptr, TRUE);
  }

  const std::string settingsFile = GetIniPath() + kSettingsFileName;
  DataPath = win::TIniFile(settingsFile).ReadString("Option", "DataPath", GetIniPath());
}

void TZandrekform::LoadDayFile(const std::string& fileName, win::TMemo& memo) {
  if (win::FileExists(fileName)) {
    // Shift-JIS as the diary's own tools write it, or UTF-8 or UTF-16 from
    // another editor: the file's bytes tell.
    const win::SystemCodePageConversion conversion;
    trinoke::DayFileText diary(conversion);
    try {
      win::ReadFileInPieces(
          fileName, [&diary](std::string_view piece) { return diary.Feed(piece); },
          [&diary](std::uint64_t size) {
            // The text is about as long as the file (a file of CR-only
            // lines gains a byte a line); a size that does not fit in
            // memory is left to the reading to find out.
            if (size <= (std::uint64_t{1} << 30)) diary.Reserve(static_cast<std::size_t>(size));
          });
    } catch (...) {
      // The lines read before the error stay in the text box.
      if (diary.LineCount() > 0) memo.AppendLines(diary.TakeText());
      throw;
    }
    diary.Finish();
    if (diary.LineCount() > 0) memo.AppendLines(diary.TakeText());
  }
  memo.CaretToStart();
}

void TZandrekform::SetTitleTransparent(bool transparent) {
  for (win::TLabel* label : {Label2, Label4, Label5, d1, d2, d3, W1, W2, W3}) label->SetTransparent(transparent);
}
