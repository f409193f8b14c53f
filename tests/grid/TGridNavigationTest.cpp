// Where a key takes the grid, worked out without a widget.
#include "TGridNavigation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// 10 x 30 cells, one fixed column and row, seven whole rows shown from row `top`.
TGridNavigation::State At(int col, int row, int top = 1, TGridOptions extra = {}) {
  TGridNavigation::State s;
  s.Col = col;
  s.Row = row;
  s.TopRow = top;
  s.LeftCol = 1;
  s.FixedCols = 1;
  s.FixedRows = 1;
  s.ColCount = 10;
  s.RowCount = 30;
  // This is the page size: Page Down from row 5 with top row 2 gives row 5 + 7 = 12 and top row 2
  // + 7 = 9.
  s.VisibleRowCount = 7;
  // Range selection is on in every state, so when Shift+Tab does not extend, that is due to the
  // key and not to a missing option.
  s.Options = TGridOptions(goRangeSelect) | extra;
  return s;
}

struct KeyCase {
  const char* name;
  TGridNavigation::State state;
  int key;
  TShiftState shift;
  // TopRow and LeftCol may lie outside the grid: Page Up from top row 3 gives 3 - 7 = -4, while
  // Row stops at 1. Whoever applies a target has to bring them into range.
  TGridNavigation::Target expected;  // {Col, Row, TopRow, LeftCol, Extend}
};

class NavigationTargetTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NavigationTargetTest, KeyAndStateGiveTheTarget) {
  const KeyCase& c = GetParam();
  const std::optional<TGridNavigation::Target> target =
      TGridNavigation(c.state).KeyTarget(c.key, c.shift);
  // This has to stop the test, since reading through an empty optional is undefined.
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->Col, c.expected.Col);
  EXPECT_EQ(target->Row, c.expected.Row);
  EXPECT_EQ(target->TopRow, c.expected.TopRow);
  EXPECT_EQ(target->LeftCol, c.expected.LeftCol);
  EXPECT_EQ(target->Extend, c.expected.Extend);
}

const TShiftState kNone;
// Only paging and the row-select scroll change TopRow or LeftCol. Ctrl+End goes to {9, 29} yet
// keeps top row 1, so a target does not promise that its cell is in view.
INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationTargetTest,
    ::testing::Values(
        KeyCase{"Down", At(3, 5), VK_DOWN, kNone, {3, 6, 1, 1, false}},
        KeyCase{"UpStopsAtTheFirstScrollingRow", At(3, 1), VK_UP, kNone, {3, 1, 1, 1, false}},
        KeyCase{"ShiftRightExtends", At(3, 5), VK_RIGHT, ssShift, {4, 5, 1, 1, true}},
        KeyCase{"RowSelectLeftScrollsInstead",
                At(3, 5, 1, goRowSelect),
                VK_LEFT,
                kNone,
                {3, 5, 1, 0, false}},
        KeyCase{"PageDownTakesTheTopRowAlong", At(3, 5, 2), VK_NEXT, kNone, {3, 12, 9, 1, false}},
        KeyCase{
            "PageUpNearTheTopStopsAtRowOne", At(3, 5, 3), VK_PRIOR, kNone, {3, 1, -4, 1, false}},
        KeyCase{
            "CtrlPageDownGoesToThePageBottom", At(3, 5, 4), VK_NEXT, ssCtrl, {3, 10, 4, 1, false}},
        KeyCase{"CtrlPageUpGoesToThePageTop", At(3, 9, 4), VK_PRIOR, ssCtrl, {3, 4, 4, 1, false}},
        KeyCase{"CtrlEnd", At(3, 5), VK_END, ssCtrl, {9, 29, 1, 1, false}},
        KeyCase{"Home", At(3, 5), VK_HOME, kNone, {1, 5, 1, 1, false}},
        KeyCase{"TabWrapsToTheNextRow", At(9, 5, 1, goTabs), VK_TAB, kNone, {1, 6, 1, 1, false}},
        KeyCase{"ShiftTabWrapsBackAndDoesNotExtend",
                At(1, 5, 1, goTabs),
                VK_TAB,
                ssShift,
                {9, 4, 1, 1, false}},
        KeyCase{"ShiftTabAtTheFirstCellStays",
                At(1, 1, 1, goTabs),
                VK_TAB,
                ssShift,
                {1, 1, 1, 1, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TGridNavigationTest, KeysItDoesNotNavigateWithAreLeftAlone) {
  struct Case {
    const char* name;
    TGridOptions extra;
    int key;
    TShiftState shift;
  } cases[] = {
      {"TabWithoutGoTabs", {}, VK_TAB, {}},
      {"AltTab", TGridOptions(goTabs), VK_TAB, ssAlt},
      {"F1", {}, VK_F1, {}},
      {"Letter", {}, 'A', {}},
  };
  // An empty optional means the key is not for navigation, which differs from a target equal to
  // the current cell. Alt+Tab is tried with goTabs on, so Alt alone rules it out.
  for (const Case& c : cases)
    EXPECT_FALSE(TGridNavigation(At(3, 5, 1, c.extra)).KeyTarget(c.key, c.shift).has_value())
        << c.name;
}

}  // namespace
