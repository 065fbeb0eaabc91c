// The keyboard as the user meets it: real keys through the input queue to
// the program in the foreground.
#include <gtest/gtest.h>

#include <memory>

#include "tests/exe/program_driver.h"
#include "win/base/win32.h"

namespace {

using exe_test::MainWindow;
using exe_test::PressKey;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;

constexpr char kTodayText[] = "\x90\xb0\x82\xea\r\n\x8eU\x95\xe0\x82\xb5\x82\xbd";  // 晴れ / 散歩した
constexpr char kLastYearText[] = "\x89J";                                           // 雨
constexpr char kYearBeforeText[] = "\x96{\x82\xf0\x93\xc7\x82\xf1\x82\xbe";         // 本を読んだ

// The program started on a diary with text in every row, in the
// foreground, with the focus where the first activation put it.
class Session {
 public:
  Session() {
    const exe_test::Day today = exe_test::Today();
    sandbox_.WriteDayFile(today, kTodayText);
    sandbox_.WriteDayFile(exe_test::YearsEarlier(today, 1), kLastYearText);
    sandbox_.WriteDayFile(exe_test::YearsEarlier(today, 2), kYearBeforeText);
    program_ = std::make_unique<Program>(sandbox_);
    main_ = std::make_unique<MainWindow>(*program_, program_->ShownMainWindow());
    program_->Activate();
  }

  Program& program() { return *program_; }
  const MainWindow& main() const { return *main_; }

  testing::AssertionResult FocusComesTo(HWND control) const { return program_->FocusComesTo(control); }

  // Moves the focus by Tab from the first text box to the control at that
  // place in the Tab cycle.
  testing::AssertionResult TabTo(int place) {
    for (int i = 0; i < place; ++i) PressKey(VK_TAB);
    return FocusComesTo(Cycle()[static_cast<std::size_t>(place)]);
  }

  std::vector<HWND> Cycle() const { return {main_->memo1, main_->memo2, main_->memo3, main_->close}; }

 private:
  Sandbox sandbox_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<MainWindow> main_;
};

TEST(Keyboard, StartsInTheFirstTextBoxWhereEscDoesNothing) {
  Session session;
  ASSERT_TRUE(session.FocusComesTo(session.main().memo1));
  PressKey(VK_ESCAPE);
  // Tab is handled after Esc: once the focus moved on, Esc has had its say.
  PressKey(VK_TAB);
  ASSERT_TRUE(session.FocusComesTo(session.main().memo2));
  EXPECT_TRUE(session.program().IsRunning());
}

TEST(Keyboard, TabAndShiftTabGoRoundTheTextBoxesAndTheCloseButton) {
  Session session;
  const std::vector<HWND> cycle = session.Cycle();
  ASSERT_TRUE(session.FocusComesTo(cycle[0]));
  for (std::size_t step = 1; step <= cycle.size(); ++step) {
    SCOPED_TRACE("Tab " + std::to_string(step));
    PressKey(VK_TAB);
    ASSERT_TRUE(session.FocusComesTo(cycle[step % cycle.size()]));
  }
  for (std::size_t step = 1; step <= cycle.size(); ++step) {
    SCOPED_TRACE("Shift+Tab " + std::to_string(step));
    PressKey(VK_TAB, exe_test::kShift);
    ASSERT_TRUE(session.FocusComesTo(cycle[(2 * cycle.size() - step) % cycle.size()]));
  }
}

TEST(Keyboard, ArrowKeysOnTheCloseButtonMoveTheFocusRoundTheCycle) {
  struct Row {
    const char* name;
    WORD key;
    int expected;  // place in the Tab cycle
  };
  const Row rows[] = {
      {"Right", VK_RIGHT, 0},
      {"Down", VK_DOWN, 0},
      {"Left", VK_LEFT, 2},
      {"Up", VK_UP, 2},
  };
  Session session;
  const std::vector<HWND> cycle = session.Cycle();
  ASSERT_TRUE(session.FocusComesTo(cycle[0]));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PressKey(VK_TAB, exe_test::kShift);
    ASSERT_TRUE(session.FocusComesTo(session.main().close));
    PressKey(row.key);
    ASSERT_TRUE(session.FocusComesTo(cycle[static_cast<std::size_t>(row.expected)]));
    // Back to the first text box for the next row.
    for (int i = row.expected; i > 0; --i) PressKey(VK_TAB, exe_test::kShift);
    ASSERT_TRUE(session.FocusComesTo(cycle[0]));
  }
  EXPECT_TRUE(session.program().IsRunning());
}

TEST(Keyboard, KeysATextBoxKeepsToItselfChangeNothing) {
  Session session;
  const MainWindow& main = session.main();
  ASSERT_TRUE(session.FocusComesTo(main.memo1));
  const std::string before[] = {TextOf(main.memo1), TextOf(main.memo2), TextOf(main.memo3)};
  ASSERT_EQ(before[0], kTodayText);

  for (WORD key : {WORD{VK_ESCAPE}, WORD{VK_RETURN}, WORD{VK_RIGHT}, WORD{VK_DOWN}, WORD{VK_LEFT}, WORD{VK_UP},
                   WORD{VK_SPACE}, WORD{'A'}, WORD{'C'}, WORD{'X'}, WORD{VK_BACK}, WORD{VK_DELETE}})
    PressKey(key);
  PressKey('C', exe_test::kShift);
  PressKey(VK_TAB);
  // Still in the first text box when Tab came, so Tab leads to the second.
  ASSERT_TRUE(session.FocusComesTo(main.memo2));
  EXPECT_TRUE(session.program().IsRunning());
  EXPECT_EQ(TextOf(main.memo1), before[0]);
  EXPECT_EQ(TextOf(main.memo2), before[1]);
  EXPECT_EQ(TextOf(main.memo3), before[2]);
}

TEST(Keyboard, OnTheCloseButtonEscWithShiftAndOtherLettersDoNothing) {
  Session session;
  ASSERT_TRUE(session.FocusComesTo(session.main().memo1));
  ASSERT_TRUE(session.TabTo(3));
  PressKey(VK_ESCAPE, exe_test::kShift);
  PressKey('X');
  PressKey('Q');
  PressKey(VK_TAB);
  ASSERT_TRUE(session.FocusComesTo(session.main().memo1));
  EXPECT_TRUE(session.program().IsRunning());
}

TEST(Keyboard, CloseKeysEndTheProgram) {
  struct Row {
    const char* name;
    int place;  // where in the Tab cycle the focus is
    WORD key;
    unsigned modifiers;
  };
  const Row rows[] = {
      {"Esc on the button", 3, VK_ESCAPE, exe_test::kNoModifier},
      {"Enter on the button", 3, VK_RETURN, exe_test::kNoModifier},
      {"Space on the button", 3, VK_SPACE, exe_test::kNoModifier},
      {"C on the button", 3, 'C', exe_test::kNoModifier},
      {"Alt+C in the first text box", 0, 'C', exe_test::kAlt},
      {"Alt+C in the third text box", 2, 'C', exe_test::kAlt},
      {"Alt+C on the button", 3, 'C', exe_test::kAlt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Session session;
    ASSERT_TRUE(session.FocusComesTo(session.main().memo1));
    ASSERT_TRUE(session.TabTo(row.place));
    PressKey(row.key, row.modifiers);
    ASSERT_TRUE(session.program().WaitForExit());
    EXPECT_EQ(session.program().ExitCode(), 0u);
  }
}

TEST(Keyboard, StartedMinimisedTheFirstActivationPutsTheFocusInTheFirstTextBox) {
  Sandbox sandbox;
  Program program(sandbox, WORD{SW_SHOWMINNOACTIVE});
  const MainWindow main(program, program.ShownMainWindow());
  ASSERT_TRUE(IsIconic(main.window));
  // What a click on the minimised window's button does.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(main.window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  program.Activate();
  EXPECT_TRUE(program.FocusComesTo(main.memo1));
  PressKey(VK_TAB);
  EXPECT_TRUE(program.FocusComesTo(main.memo2));
}

// A window of the test's own to take the activation away from the program;
// hidden until then, since showing it activates it.
class OtherWindow {
 public:
  OtherWindow() {
    window_ = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_BORDER, 0, 0, 120, 60, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  ~OtherWindow() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

TEST(Keyboard, ComingBackToTheWindowGivesTheFocusToTheControlThatHadItLast) {
  Session session;
  const MainWindow& main = session.main();
  OtherWindow other;
  ASSERT_NE(other.Handle(), nullptr);
  const auto leaveAndComeBack = [&] {
    ShowWindow(other.Handle(), SW_SHOW);
    SetForegroundWindow(other.Handle());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Handle(); }));
    ASSERT_TRUE(WaitUntil([&] { return session.program().Focus() == nullptr; }));
    SetForegroundWindow(main.window);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main.window; }));
  };

  ASSERT_TRUE(session.FocusComesTo(main.memo1));
  ASSERT_TRUE(session.TabTo(2));
  ASSERT_NO_FATAL_FAILURE(leaveAndComeBack());
  EXPECT_TRUE(session.FocusComesTo(main.memo3));

  PressKey(VK_TAB);
  ASSERT_TRUE(session.FocusComesTo(main.close));
  ASSERT_NO_FATAL_FAILURE(leaveAndComeBack());
  EXPECT_TRUE(session.FocusComesTo(main.close));
}

}  // namespace
