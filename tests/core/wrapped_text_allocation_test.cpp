#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "core/wrapped_text.h"
#include "tests/core/failing_allocation.h"

namespace trinoke {
namespace {

void MeasureFakeFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i < 256 ? 6 : 12;
}

// All a layout answers, row by row from the first: what must be either the
// old text's or the new one's after a failed change, never a mix.
struct Answers {
  std::string text;
  std::size_t rows = 0;
  std::vector<std::size_t> rowStarts;
  std::vector<RowPosition> rowsOfStarts;
  bool operator==(const Answers&) const = default;
};

Answers AnswersOf(WrappedText& wrapped) {
  Answers answers{wrapped.Text(), wrapped.ExactRows(), {}, {}};
  for (RowPosition position = wrapped.First();; position = wrapped.Move(position, 1)) {
    answers.rowStarts.push_back(wrapped.RowStart(position));
    answers.rowsOfStarts.push_back(wrapped.RowOf(answers.rowStarts.back()));
    if (position == wrapped.Last()) break;
  }
  return answers;
}

class WrappedTextOutOfMemoryTest : public testing::Test {
 protected:
  // A layout with part of its lines laid out, as a view leaves it.
  void Show(WrappedText& wrapped, const std::string& text) {
    wrapped.SetText(text);
    wrapped.SetLayout(&widths_, 30, 7);
    wrapped.RowStart({1, 1});
    wrapped.Last();
  }

  Answers AnswersFor(const std::string& text) {
    WrappedText wrapped;
    Show(wrapped, text);
    return AnswersOf(wrapped);
  }

  // Fails each allocation of change in turn, on a layout of `before`; each
  // failure must leave the layout answering as before, and the change that
  // finally succeeds as for `after`.
  template <typename Change>
  void FailEachAllocation(const std::string& before, const std::string& after, Change change) {
    const Answers old = AnswersFor(before);
    const Answers changed = AnswersFor(after);
    for (std::size_t count = 0;; ++count) {
      SCOPED_TRACE("allocation " + std::to_string(count) + " failed");
      WrappedText wrapped;
      Show(wrapped, before);
      bool thrown = false;
      test::FailAllocationAfter(count);
      try {
        change(wrapped);
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      const bool struck = test::StopFailingAllocations();
      ASSERT_EQ(thrown, struck);
      if (!struck) {
        EXPECT_TRUE(AnswersOf(wrapped) == changed);
        return;
      }
      ASSERT_TRUE(AnswersOf(wrapped) == old);
    }
  }

  CharacterWidths widths_{MeasureFakeFont, 24};
};

const std::string kBefore = "abcdefghijklmnop\r\nxy\r\n\r\nabcde fghij klmno pqrst";

TEST_F(WrappedTextOutOfMemoryTest, NewTextIsTakenWholeOrNotAtAll) {
  std::string after;
  for (int line = 0; line < 200; ++line) after += "line " + std::to_string(line) + " of the new text\r\n";
  FailEachAllocation(kBefore, after, [&](WrappedText& wrapped) { wrapped.SetText(after); });
}

TEST_F(WrappedTextOutOfMemoryTest, AppendedTextIsTakenWholeOrNotAtAll) {
  std::string more = "qrstuvwxyz\r";
  for (int line = 0; line < 200; ++line) more += "\nline " + std::to_string(line) + " appended\r";
  FailEachAllocation(kBefore, kBefore + more, [&](WrappedText& wrapped) { wrapped.Append(more); });
}

TEST_F(WrappedTextOutOfMemoryTest, ClearingNeedsNoMemoryAndLeavesTheEmptyText) {
  WrappedText wrapped;
  Show(wrapped, kBefore);
  // The next allocation would fail: clearing makes none.
  test::FailAllocationAfter(0);
  wrapped.Clear();
  EXPECT_FALSE(test::StopFailingAllocations()) << "clearing allocated";
  WrappedText empty;
  empty.SetLayout(&widths_, 30, 7);
  EXPECT_TRUE(AnswersOf(wrapped) == AnswersOf(empty));
  // And a new text lays out as in a layout never cleared.
  Show(wrapped, kBefore);
  EXPECT_TRUE(AnswersOf(wrapped) == AnswersFor(kBefore));
}

}  // namespace
}  // namespace trinoke
