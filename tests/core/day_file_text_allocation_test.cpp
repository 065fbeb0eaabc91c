#include <gtest/gtest.h>

#include <new>
#include <string>

#include "core/day_file_text.h"
#include "tests/core/failing_allocation.h"

namespace trinoke {
namespace {

// 日 and ASCII, everything else "・".
class SmallConversion final : public CodePageConversion {
 public:
  std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const override {
    std::size_t written = 0;
    for (const char16_t unit : units) {
      const std::string form = unit < 0x80     ? std::string(1, static_cast<char>(unit))
                               : unit == u'日' ? "\x93\xfa"
                                               : "\x81\x45";
      form.copy(bytes + written, form.size());
      written += form.size();
    }
    return written;
  }
};

// Whole lines of the text from its start, or nothing.
bool IsWholeLinesOf(const std::string& text, const std::string& shown) {
  if (text.empty()) return true;
  if (text.size() > shown.size() || shown.compare(0, text.size(), text) != 0) return false;
  return text.size() == shown.size() || shown.compare(text.size(), 2, "\r\n") == 0;
}

// When the end of the reading cannot have the memory it needs, what is taken
// after is the day's lines in the code page, or nothing: never the file's own
// bytes, which the box would show as they are.
TEST(DayFileTextOutOfMemory, TextTakenAfterAFailedEndIsConvertedOrNothing) {
  const SmallConversion conversion;
  std::string file;
  std::string shown;
  for (int line = 0; line < 3000; ++line) {
    file += "\xe6\x97\xa5 line " + std::to_string(line) + "\r\n";
    shown += (line > 0 ? "\r\n" : "") + ("\x93\xfa line " + std::to_string(line));
  }
  for (const std::string& mark : {std::string(), std::string("\xef\xbb\xbf")}) {
    SCOPED_TRACE(mark.empty() ? "without a mark" : "with a mark");
    for (std::size_t count = 0;; ++count) {
      SCOPED_TRACE("allocation " + std::to_string(count) + " failed");
      DayFileText text(conversion);
      text.Feed(mark + file);
      test::FailAllocationAfter(count);
      bool thrown = false;
      try {
        text.Finish();
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      ASSERT_EQ(test::StopFailingAllocations(), thrown);
      const std::string taken = text.TakeText();
      if (!thrown) {
        EXPECT_TRUE(taken == shown);
        break;
      }
      EXPECT_TRUE(IsWholeLinesOf(taken, shown)) << taken.substr(0, 20);
    }
  }
}

}  // namespace
}  // namespace trinoke
