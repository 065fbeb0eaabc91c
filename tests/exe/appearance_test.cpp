// What the appearance settings do to the pixels of the real program's
// window: colours, transparent labels and a picture as the background, each
// changed with the system's own registry editor while the program runs and
// shown at the next step of the day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "tests/exe/program_driver.h"
#include "tests/support/picture_files.h"
#include "tests/support/pixel_canvas.h"
#include "tests/support/temp_folder.h"
#include "win/base/win32.h"

namespace {

using exe_test::ClickAt;
using exe_test::DateText;
using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;
using test_support::Picture;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kPink = RGB(255, 160, 200);

// Empty spots of the window's own background, between and beside the rows.
const POINT kBackgroundSpots[] = {{300, 12}, {300, 180}, {400, 292}, {8, 100}, {450, 405}, {575, 60}};
// Inside Memo1, away from any text (the diary is empty).
constexpr POINT kInsideMemo1{400, 120};

// Runs the system's registry editor, as a user changing a setting would.
void Reg(const std::string& arguments) {
  std::string command = "reg.exe " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD startError = 0;
  ASSERT_TRUE(exe_test::StartProcess(nullptr, command, CREATE_NO_WINDOW, nullptr, startup, process, startError))
      << command << " (error " << startError << ")";
  const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << command;
  ASSERT_EQ(exitCode, 0u) << command;
}

void SetValue(const std::string& name, const std::string& data, const std::string& type = "REG_SZ") {
  Reg("add \"HKCU\\Software\\Vellorin\\Kestova\\Today\" /v " + name + " /t " + type + " /d \"" + data + "\" /f");
}

std::string Decimal(COLORREF colour) { return std::to_string(colour); }

COLORREF ButtonFace() { return GetSysColor(COLOR_BTNFACE); }

// The window's client area as the screen shows it.
class Screenshot {
 public:
  explicit Screenshot(HWND window) : shown_(test_support::ClientAreaOnScreen(window)) {}

  COLORREF At(POINT point) const { return shown_.At(point.x, point.y); }
  int CountIn(const RECT& area, COLORREF colour) const {
    int count = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x) count += At(POINT{x, y}) == colour ? 1 : 0;
    return count;
  }
  std::vector<COLORREF> Area(const RECT& area) const {
    std::vector<COLORREF> colours;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x) colours.push_back(At(POINT{x, y}));
    return colours;
  }

 private:
  Picture shown_;
};

std::string Hex(COLORREF colour) {
  char text[16];
  snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(colour));
  return text;
}

std::string Describe(COLORREF colour) {
  return "RGB(" + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
         std::to_string(GetBValue(colour)) + ")";
}

// The running program with its main window and title label, stepped one
// day at a time.
class Session {
 public:
  explicit Session(const Sandbox& sandbox)
      : program_(sandbox),
        main_(program_, program_.ShownMainWindow()),
        label4_(program_.ControlAt(exe_test::at::kLabel4)) {
    program_.Activate();
  }

  const MainWindow& Main() const { return main_; }
  HWND Window() const { return main_.window; }
  RECT Label4() const { return exe_test::BoundsInParent(label4_); }
  RECT D1() const { return exe_test::BoundsInParent(main_.d1); }
  Screenshot Shot() const { return Screenshot(main_.window); }
  const Program& Process() const { return program_; }

  // One click on 次 (next) or 前 (previous); returns once the date label
  // shows the new day.
  ::testing::AssertionResult Step(int days) {
    program_.Activate();
    shown_ = exe_test::AddDays(shown_, days);
    ClickAt(exe_test::CentreOnScreen(days > 0 ? main_.next : main_.previous));
    if (WaitUntil([&] { return TextOf(main_.d1) == DateText(shown_); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the date label did not come to " << DateText(shown_);
  }

  // Has the program paint its window again as it stands, without a refresh.
  void Repaint() const {
    RedrawWindow(main_.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main_.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  }

  // Waits until the spot shows the colour; false with the last colour seen.
  ::testing::AssertionResult Shows(POINT spot, COLORREF colour) const {
    COLORREF seen = 0;
    if (WaitUntil([&] { return (seen = Shot().At(spot)) == colour; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << spot.x << "," << spot.y << ") shows " << Describe(seen) << ", not "
                                         << Describe(colour);
  }

 private:
  Program program_;
  MainWindow main_;
  HWND label4_;
  Day shown_ = exe_test::Today();
};

TEST(AppearanceOnScreen, ColoursSetWhileTheProgramRunsShowAtTheNextStep) {
  Sandbox sandbox;
  Session session(sandbox);
  for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, ButtonFace()));
  EXPECT_TRUE(session.Shows(kInsideMemo1, kWhite));
  EXPECT_GT(session.Shot().CountIn(session.Label4(), kWhite), 0) << "the title label's background";

  SetValue("FormColor", Decimal(kBlue));
  SetValue("TitleBColor", "0x" + Hex(kRed));
  SetValue("DataBColor", Decimal(kYellow));
  session.Repaint();
  {
    SCOPED_TRACE("before the step");
    const Screenshot shot = session.Shot();
    for (POINT spot : kBackgroundSpots) EXPECT_EQ(shot.At(spot), ButtonFace());
    EXPECT_EQ(shot.At(kInsideMemo1), kWhite);
    EXPECT_EQ(shot.CountIn(session.Label4(), kRed), 0);
  }

  ASSERT_TRUE(session.Step(1));
  SCOPED_TRACE("after the step");
  for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, kBlue));
  EXPECT_TRUE(session.Shows(kInsideMemo1, kYellow));
  const Screenshot shot = session.Shot();
  EXPECT_GT(shot.CountIn(session.Label4(), kRed), 0);
  EXPECT_EQ(shot.CountIn(session.Label4(), kWhite), 0);
  EXPECT_EQ(shot.CountIn(session.Label4(), kBlue), 0);
}

TEST(AppearanceOnScreen, ANewWindowColourLeavesTheTitleLabelsDrawn) {
  // Only the window's colour changes: the title labels keep theirs, and
  // their text stays on screen whether they show the window or not.
  constexpr COLORREF kTitleText = RGB(0, 128, 0);
  for (const char* transparent : {"0", "1"}) {
    SCOPED_TRACE(std::string("TransparentTitle ") + transparent);
    Sandbox sandbox;
    SetValue("FormColor", Decimal(kBlue));
    SetValue("TitleBColor", Decimal(kRed));
    SetValue("TransparentTitle", transparent);
    Session session(sandbox);
    EXPECT_TRUE(session.Shows(kBackgroundSpots[0], kBlue));
    SetValue("FormColor", Decimal(kYellow));
    ASSERT_TRUE(session.Step(1));
    EXPECT_TRUE(session.Shows(kBackgroundSpots[0], kYellow));
    EXPECT_TRUE(WaitUntil([&] { return session.Shot().CountIn(session.Label4(), kTitleText) > 0; }))
        << "the title's text is gone";
    const Screenshot shot = session.Shot();
    EXPECT_EQ(shot.CountIn(session.Label4(), kBlue), 0) << "the old window colour";
    EXPECT_GT(shot.CountIn(session.Label4(), *transparent == '1' ? kYellow : kRed), 0);
  }
}

TEST(AppearanceOnScreen, TransparentLabelsShowTheWindowAndLeaveNoOldText) {
  Sandbox sandbox;
  SetValue("FormColor", Decimal(kBlue));
  SetValue("TitleBColor", Decimal(kRed));
  Session session(sandbox);
  EXPECT_TRUE(session.Shows(kBackgroundSpots[0], kBlue));
  EXPECT_GT(session.Shot().CountIn(session.Label4(), kRed), 0);

  SetValue("TransparentTitle", "1");
  ASSERT_TRUE(session.Step(1));
  {
    SCOPED_TRACE("transparent");
    EXPECT_TRUE(WaitUntil([&] { return session.Shot().CountIn(session.Label4(), kRed) == 0; }));
    EXPECT_GT(session.Shot().CountIn(session.Label4(), kBlue), 0);
    // The date label drawn over its old text: stepping away and back must
    // give the same pixels, not the two dates on top of each other.
    const RECT d1 = session.D1();
    const std::vector<COLORREF> before = session.Shot().Area(d1);
    ASSERT_TRUE(session.Step(1));
    ASSERT_TRUE(session.Step(-1));
    std::vector<COLORREF> after;
    EXPECT_TRUE(WaitUntil([&] { return (after = session.Shot().Area(d1)) == before; }))
        << "the date label shows other pixels for the same date";
  }

  SetValue("TransparentTitle", "0");
  ASSERT_TRUE(session.Step(1));
  SCOPED_TRACE("opaque again");
  EXPECT_TRUE(WaitUntil([&] { return session.Shot().CountIn(session.Label4(), kRed) > 0; }));
  EXPECT_EQ(session.Shot().CountIn(session.Label4(), kBlue), 0);
  // Right of its text the date label's row shows the window's colour only.
  const RECT d1 = session.D1();
  const RECT right{d1.right, d1.top, exe_test::BoundsInParent(session.Main().w1).left, d1.bottom};
  const Screenshot shot = session.Shot();
  EXPECT_EQ(shot.CountIn(right, kBlue), (right.right - right.left) * (right.bottom - right.top));
}

using test_support::kPictureKinds;
using test_support::PictureKind;

// The picture as the system decodes the file: for a lossy kind that is
// what the window can show, not the pixels that went in.
Picture WritePictureFile(const test_support::TempFolder& folder, const PictureKind& kind, const Picture& picture) {
  const std::string path = folder.Path() + kind.fileName;
  if (!test_support::WritePictureOfKind(path, kind, picture)) return {};
  return test_support::DecodePictureFile(path);
}

// Whether the spot shows the picture's pixel of the tile it lies in.
::testing::AssertionResult ShowsTile(const Session& session, POINT spot, const Picture& picture) {
  return session.Shows(spot, picture.At(spot.x % picture.width, spot.y % picture.height));
}

// How many pixels of the area show the picture's pixel of their tile.
int PictureShare(const Screenshot& shot, const RECT& area, const Picture& picture) {
  int count = 0;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x)
      count += shot.At(POINT{x, y}) == picture.At(x % picture.width, y % picture.height) ? 1 : 0;
  return count;
}

int Pixels(const RECT& area) { return (area.right - area.left) * (area.bottom - area.top); }

TEST(AppearanceOnScreen, APictureIsTiledBehindTheLabelsAndNotTheTextBoxes) {
  // Cells of 16 pixels keep a JPEG's colours flat inside them; 48 x 32 does
  // not divide the window, so the tiles' places show.
  const Picture source = test_support::CellPicture(48, 32, 16);
  for (const PictureKind& kind : kPictureKinds) {
    SCOPED_TRACE(kind.name);
    Sandbox sandbox;
    const test_support::TempFolder pictures("pictures");
    const Picture picture = WritePictureFile(pictures, kind, source);
    ASSERT_EQ(picture.width, source.width) << "the system could not write or read the picture";
    ASSERT_EQ(picture.height, source.height);
    if (kind.container != &GUID_ContainerFormatJpeg) {
      EXPECT_EQ(picture.pixels, source.pixels);
    }

    SetValue("FormColor", Decimal(kBlue));
    SetValue("TitleBColor", Decimal(kRed));
    SetValue("DataBColor", Decimal(kPink));
    SetValue("TransparentTitle", "1");
    SetValue("Paint", "2");
    SetValue("WallFile", pictures.Path() + kind.fileName);
    Session session(sandbox);
    for (POINT spot : kBackgroundSpots) EXPECT_TRUE(ShowsTile(session, spot, picture));
    EXPECT_TRUE(session.Shows(kInsideMemo1, kPink)) << "the text box stays opaque";
    {
      const Screenshot shot = session.Shot();
      const RECT label = session.Label4();
      EXPECT_EQ(shot.CountIn(label, kRed), 0);
      EXPECT_EQ(shot.CountIn(label, kBlue), 0);
      EXPECT_GT(PictureShare(shot, label, picture), Pixels(label) / 2) << "the picture behind the title label";
    }

    // Stepping keeps the picture, also behind the date label's new text.
    ASSERT_TRUE(session.Step(1));
    EXPECT_TRUE(ShowsTile(session, kBackgroundSpots[1], picture));
    const RECT d1 = session.D1();
    EXPECT_GT(PictureShare(session.Shot(), d1, picture), Pixels(d1) / 2);

    // A mode other than 0, 1 and 2 keeps what is in force.
    SetValue("Paint", "7");
    ASSERT_TRUE(session.Step(1));
    session.Repaint();
    EXPECT_TRUE(ShowsTile(session, kBackgroundSpots[2], picture));

    SetValue("Paint", "0");
    ASSERT_TRUE(session.Step(1));
    for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, kBlue));
    EXPECT_TRUE(session.Shows(kInsideMemo1, kPink));
    const Screenshot shot = session.Shot();
    EXPECT_EQ(shot.CountIn(session.Label4(), kRed), 0);
    EXPECT_GT(shot.CountIn(session.Label4(), kBlue), Pixels(session.Label4()) / 2);
  }
}

TEST(AppearanceOnScreen, AModeOtherThanTheSecondShowsNoPicture) {
  const Picture source = test_support::CellPicture(48, 32, 16);
  Sandbox sandbox;
  const test_support::TempFolder pictures("pictures");
  const Picture picture = WritePictureFile(pictures, kPictureKinds[0], source);
  SetValue("FormColor", Decimal(kBlue));
  SetValue("WallFile", pictures.Path() + kPictureKinds[0].fileName);
  SetValue("Paint", "1");
  Session session(sandbox);
  for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, kBlue));
  SetValue("Paint", "2");
  ASSERT_TRUE(session.Step(1));
  for (POINT spot : kBackgroundSpots) EXPECT_TRUE(ShowsTile(session, spot, picture));
  SetValue("Paint", "1");
  ASSERT_TRUE(session.Step(1));
  for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, kBlue));
}

TEST(AppearanceOnScreen, APictureThatCannotBeShownGivesThePlainColourAndNoMessage) {
  struct Row {
    const char* name;
    const char* fileName;
    std::string bytes;  // none: the file is not there
    bool write;
  };
  std::string noise;
  for (unsigned i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 2654435761u) >> 13));
  const Row rows[] = {
      {"random bytes named .png", "broken.png", noise, true},
      {"a PNG cut after its header", "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), true},
      {"a file that is not there", "missing.bmp", "", false},
      {"an empty file", "empty.bmp", "", true},
  };
  const Picture source = test_support::CellPicture(48, 32, 16);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox sandbox;
    const test_support::TempFolder pictures("pictures");
    const Picture picture = WritePictureFile(pictures, kPictureKinds[0], source);
    SetValue("FormColor", Decimal(kBlue));
    SetValue("Paint", "2");
    SetValue("WallFile", pictures.Path() + kPictureKinds[0].fileName);
    Session session(sandbox);
    EXPECT_TRUE(ShowsTile(session, kBackgroundSpots[0], picture));

    // The picture in force gives way to the plain colour, not kept.
    if (row.write) test_support::WriteFileBytes(pictures.Path() + row.fileName, row.bytes);
    SetValue("WallFile", pictures.Path() + row.fileName);
    ASSERT_TRUE(session.Step(1));
    for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, kBlue));
    EXPECT_EQ(session.Process().FindMessageBox(), nullptr);
    ASSERT_TRUE(session.Step(1));
    EXPECT_EQ(session.Process().FindMessageBox(), nullptr);
    EXPECT_TRUE(session.Process().IsRunning());
  }
}

TEST(AppearanceOnScreen, AValueOfTheWrongTypeIsNamedInTheMessageBox) {
  Sandbox sandbox;
  Session session(sandbox);
  SetValue("FormColor", Decimal(kBlue));
  SetValue("DateFColor", "255", "REG_DWORD");
  session.Process().Activate();
  ClickAt(exe_test::CentreOnScreen(session.Main().next));
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = session.Process().FindMessageBox()) != nullptr && IsWindowVisible(box); }));
  EXPECT_EQ(TextOf(box), trinoke::texts::kApplicationTitle);
  std::vector<std::string> texts;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (_stricmp(exe_test::ClassOf(child).c_str(), "Static") == 0 && !TextOf(child).empty())
      texts.push_back(TextOf(child));
  // 'DateFColor' のﾃﾞｰﾀ型が不正です.
  EXPECT_EQ(texts, std::vector<std::string>{
                       "'DateFColor' \x82\xcc\xc3\xde\xb0\xc0\x8c^\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7."});
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return session.Process().FindMessageBox() == nullptr; }));
  EXPECT_TRUE(session.Process().IsRunning());
  // The window colour read before the faulty value is applied; the day did
  // not move.
  for (POINT spot : kBackgroundSpots) EXPECT_TRUE(session.Shows(spot, kBlue));
  EXPECT_EQ(TextOf(session.Main().d1), DateText(exe_test::Today()));
}

}  // namespace
