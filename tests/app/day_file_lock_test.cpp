// A day file that another program holds open for writing: the refresh stops
// at that row with the input/output error, and the next step after the file
// is released works again.
#include <gtest/gtest.h>

#include <string>

#include "app/zandrek1.h"
#include "core/exceptions.h"
#include "tests/app/app_fixture.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

// Steps the form onto a day where one row's file is held open for writing by a second handle, and
// checks how far the refresh got. Each case makes a new form on 5 March 2024, locks one file of 6
// March and steps forward. Rows above the lock must be filled and the others empty. The lock is
// then dropped, and a step back and forward must fill all three.
constexpr char kSharingViolationMessage[] = "I/O \xb4\xd7\xb0 (32)";  // I/O ｴﾗｰ (32)

// Another program's handle: open for writing with the given sharing.
class WriterHandle {
 public:
  // OPEN_EXISTING creates nothing, so a missing day file leaves IsOpen false.
  WriterHandle(const std::string& path, DWORD shareMode)
      : handle_(CreateFileA(path.c_str(), GENERIC_WRITE, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  WriterHandle(const WriterHandle&) = delete;
  WriterHandle& operator=(const WriterHandle&) = delete;
  ~WriterHandle() { Close(); }

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // The handle is marked invalid after closing, so the destructor's later call does nothing.
  void Close() {
    if (IsOpen()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

class LockedDayFile : public DiaryTest {};

TEST_F(LockedDayFile, RefreshStopsAtTheLockedRowAndTheNextStepWorks) {
  struct LockCase {
    const char* name;
    std::size_t lockedRow;  // 0-based
    // Even a writer that shares everything collides with a reader whose own open does not allow
    // writers; 0 refuses every second open for reading.
    DWORD shareMode;
  };
  const LockCase cases[] = {
      {"row 2, shared for reading and writing", 1, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"row 2, not shared", 1, 0},
      {"row 1, shared for reading and writing", 0, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"row 3, not shared", 2, 0},
  };
  const char* const dayA[] = {"20240305", "20230305", "20220305"};
  const char* const dayB[] = {"20240306", "20230306", "20220306"};
  for (std::size_t row = 0; row < 3; ++row) {
    WriteDay(dayA[row], std::string("A ") + dayA[row]);
    WriteDay(dayB[row], std::string("B ") + dayB[row]);
  }

  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    TZandrekform form(Today({2024, 3, 5}));
    form.RunCreateEvent();

    WriterHandle writer(DayPath(dayB[c.lockedRow]), c.shareMode);
    ASSERT_TRUE(writer.IsOpen());
    try {
      form.SpeedButton2Click();
      ADD_FAILURE() << "the refresh went through a locked day file";
    } catch (const trinoke::EInOutError& error) {
      EXPECT_EQ(error.ErrorCode(), 32u);
      EXPECT_EQ(error.Message(), kSharingViolationMessage);
    }

    // The date and the labels, even row 3's, have moved on although the refresh stopped at a file.
    EXPECT_EQ(CurrentDate, (trinoke::CalendarDate{2024, 3, 6}));
    EXPECT_EQ(form.d1->Caption(), DateCaption("2024", "03", "06"));
    EXPECT_EQ(form.d3->Caption(), DateCaption("2022", "03", "06"));
    const auto rows = Rows(form);
    for (std::size_t row = 0; row < 3; ++row) {
      SCOPED_TRACE("row " + std::to_string(row + 1));
      // With lockedRow 1, row 0 shows "B 20240306" and rows 1 and 2 are empty: no text of 5 March
      // may stay under the new dates.
      EXPECT_EQ(rows[row].memo->Text(), row < c.lockedRow ? std::string("B ") + dayB[row] : std::string());
    }

    writer.Close();
    // Back to 5 March and forward again, so the day that failed is read anew.
    EXPECT_NO_THROW(form.SpeedButton1Click());
    EXPECT_NO_THROW(form.SpeedButton2Click());
    for (std::size_t row = 0; row < 3; ++row) {
      SCOPED_TRACE("after release, row " + std::to_string(row + 1));
      EXPECT_EQ(rows[row].memo->Text(), std::string("B ") + dayB[row]);
    }
  }
}

}  // namespace
}  // namespace app_test
