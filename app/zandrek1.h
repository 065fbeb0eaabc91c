#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/calendar_date.h"
#include "win/controls/button.h"
#include "win/controls/form.h"
#include "win/controls/label.h"
#include "win/controls/memo.h"
#include "win/controls/speed_button.h"
#include "win/system/wallpaper.h"

// The main window: the displayed day and the same day one and two years
// earlier, each with its diary text.
class TZandrekform : public win::TForm {
 public:
  using TodaySource = std::function<trinoke::CalendarDate()>;

  explicit TZandrekform(TodaySource today = {});

  win::TMemo* Memo1;
  win::TMemo* Memo2;
  win::TMemo* Memo3;
  win::TLabel* Label4;
  win::TLabel* d1;
  win::TLabel* W1;
  win::TLabel* Label5;
  win::TLabel* d2;
  win::TLabel* W2;
  win::TLabel* Label2;
  win::TLabel* d3;
  win::TLabel* W3;
  win::TButton* Button1;
  win::TSpeedButton* SpeedButton1;
  win::TSpeedButton* SpeedButton2;

  void Button1Click();
  void FormCreate();
  void SpeedButton1Click();
  void SpeedButton2Click();

 private:
  void ShowDays();
  void LoadSettings();
  void LoadDayFile(const std::string& fileName, win::TMemo& memo);
  void SetTitleTransparent(bool transparent);

  TodaySource today_;
  win::Wallpaper wallpaper_;
};

// The largest day file shown; a larger one is refused with a message. Three
// of them fit in the memory of a small machine and are read and shown within
// a moment (docs/BENCHMARKS.md).
inline constexpr std::uint64_t kLargestDayFile = std::uint64_t{256} << 20;

// The displayed day.
extern trinoke::CalendarDate CurrentDate;
// The data path read by the latest settings load.
extern std::string DataPath;

extern TZandrekform* Zandrekform;

// The window definition of the main window.
const win::FormDefinition& ZandrekformDefinition();
