// The exe tests' main. The program takes today from the clock when it
// starts, the test when it writes the day files and the dates it expects:
// across midnight the two disagree. A case that failed while the date
// changed under it runs once more, in a process of its own, and that second
// run's result counts; a failure on a steady date counts at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/exe/sandbox.h"
#include "win/base/win32.h"

namespace {

class DateWatch : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { start_ = exe_test::Today(); }
  void OnTestEnd(const testing::TestInfo& test) override {
    if (!test.result()->Failed()) return;
    std::string name = test.test_suite_name();
    name += '.';
    name += test.name();
    (exe_test::Today() == start_ ? failedOnOneDay_ : failedAcrossMidnight_).push_back(name);
  }

  const std::vector<std::string>& FailedOnOneDay() const { return failedOnOneDay_; }
  const std::vector<std::string>& FailedAcrossMidnight() const { return failedAcrossMidnight_; }

 private:
  exe_test::Day start_;
  std::vector<std::string> failedOnOneDay_;
  std::vector<std::string> failedAcrossMidnight_;
};

int RunAgain(const std::vector<std::string>& names) {
  std::string filter;
  for (const std::string& name : names) {
    if (!filter.empty()) filter += ':';
    filter += name;
  }
  std::printf("The date changed while these ran: once more, on the new day: %s\n", filter.c_str());
  std::fflush(stdout);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = "\"";
  command += self;
  command += "\" --gtest_color=no --gtest_filter=";
  command += filter;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return 1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto* watch = new DateWatch;  // the listeners own it
  testing::UnitTest::GetInstance()->listeners().Append(watch);
  const int status = RUN_ALL_TESTS();
  if (status == 0 || !watch->FailedOnOneDay().empty() || watch->FailedAcrossMidnight().empty()) return status;
  return RunAgain(watch->FailedAcrossMidnight());
}
