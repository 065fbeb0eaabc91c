// The text view's model on its own: the caret and the selection held to the
// text, and the column Up and Down aim at, kept only from one step of theirs
// to the next.
#include "win/text_view/text_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win::CaretSelection;
using win::TextModel;

// Codes below 256 are 6 wide and all others 12; with a first code of 250, the seventh width is the
// first to be 12.
void MeasureFakeFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i < 256 ? 6 : 12;
}

class TextModelTest : public testing::Test {
 protected:
  // Five letters a display line.
  void Show(const std::string& text) {
    model_.SetText(text);
    model_.Wrapped().SetLayout(&widths_, 30, 6);
  }

  // Declared before the model, which is given its address, so the widths are destroyed after it.
  trinoke::CharacterWidths widths_{MeasureFakeFont, 48};
  TextModel model_;
};

TEST_F(TextModelTest, EveryChangeButAVerticalStepGivesUpTheGoalColumn) {
  struct Row {
    const char* name;
    void (*change)(TextModel&);
  };
  const std::vector<Row> rows = {
      {"select all", [](TextModel& model) { model.Select(0, model.Length()); }},
      {"a click or a horizontal move", [](TextModel& model) { model.Select(3, 3); }},
      {"the same caret again", [](TextModel& model) { model.Select(7, 7); }},
      {"a new text", [](TextModel& model) { model.SetText("other"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Show("abcdefghij\r\nabcdefghij");
    EXPECT_EQ(model_.Selection().GoalX(), CaretSelection::kNoGoal);
    // Position 7 lies two letters into the second row, at x 12. The goal of 18 differs from that,
    // so the column kept must be the one passed in and not one worked out from the caret.
    EXPECT_TRUE(model_.StepVertically(7, 7, false, 18));
    EXPECT_EQ(model_.Selection().GoalX(), 18);
    EXPECT_FALSE(model_.StepVertically(7, 7, false, 18)) << "a step that lands where the caret is moves nothing";
    EXPECT_EQ(model_.Selection().GoalX(), 18) << "and keeps the column";
    // Every change must drop the goal, even Select(7, 7), which leaves the caret where it already
    // is.
    row.change(model_);
    EXPECT_EQ(model_.Selection().GoalX(), CaretSelection::kNoGoal);
  }
}

TEST_F(TextModelTest, TheCaretAndTheSelectionStayInsideTheText) {
  Show("abcdefghij");
  // The text has 10 characters, so a caret at 99 is held to 10. Asking for 10 afterwards therefore
  // moves nothing.
  EXPECT_TRUE(model_.Select(8, 99));
  EXPECT_EQ(model_.Selection().Anchor(), 8u);
  EXPECT_EQ(model_.Selection().Caret(), 10u);
  EXPECT_EQ(model_.Selection().Start(), 8u);
  EXPECT_EQ(model_.Selection().End(), 10u);
  EXPECT_FALSE(model_.Select(8, 10)) << "nothing moved";
  // The anchor is held to the text as well, at 10. The caret now lies before it, and Start and End
  // still come out in order, as 2 and 10.
  EXPECT_TRUE(model_.StepVertically(99, 2, false, 6));
  EXPECT_EQ(model_.Selection().Start(), 2u);
  EXPECT_EQ(model_.Selection().End(), 10u);

  EXPECT_TRUE(model_.SetText("abc")) << "the caret goes to the start";
  EXPECT_TRUE(model_.Selection().Empty());
  EXPECT_EQ(model_.Selection().Caret(), 0u);
  // The result tells whether the caret or selection moved, not whether the text changed.
  EXPECT_FALSE(model_.SetText("xyz")) << "it was there already";
}

TEST_F(TextModelTest, TheCaretAtAWrapPointShowsOnTheRowItWasPutOn) {
  Show("abcdefghij\r\nxy");
  // Offset 5 is both the end of the first row and the start of the second; the third argument
  // picks the earlier row. Offset 12 follows ten letters and the two-character line break, so
  // there is no earlier row to pick.
  model_.Select(5, 5);
  EXPECT_EQ(model_.CaretRow(), (trinoke::RowPosition{0, 1})) << "the start of the second row";
  model_.Select(5, 5, true);
  EXPECT_EQ(model_.CaretRow(), (trinoke::RowPosition{0, 0})) << "after End: the end of the first";
  model_.Select(12, 12, true);
  EXPECT_EQ(model_.CaretRow(), (trinoke::RowPosition{1, 0})) << "a line's start is no wrap point";
}

TEST_F(TextModelTest, ReplacesTheSelectionInTheMiddleOrAtTheEnd) {
  Show("one two three");
  // Selected backwards, with the anchor at 8 and the caret at 4: the replacement still takes out
  // "two " between them.
  model_.Select(8, 4);
  model_.ReplaceSelection("2 ");
  EXPECT_EQ(model_.Text(), "one 2 three");
  model_.Select(model_.Length(), model_.Length());
  model_.ReplaceSelection("\r\nfour");
  EXPECT_EQ(model_.Text(), "one 2 three\r\nfour");
  // The inserted line break shows up in the wrapped lines without a new call to SetLayout.
  EXPECT_EQ(model_.Wrapped().Lines().Count(), 2u);
}

}  // namespace
