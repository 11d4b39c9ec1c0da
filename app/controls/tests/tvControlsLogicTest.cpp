/*
 * Checks the rules behind the controls without creating a widget: cell-name acceptance, image
 * fitting, the stylesheet choice and the splitter's decision between click and drag. The first two
 * are run over case tables. The other two keep state between calls, so the order of the steps in
 * their tests matters.
 */
#include "tvCellNameCheck.h"
#include "tvImageFit.h"
#include "tvSplitterToggle.h"
#include "tvXslChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(tvCellNameCheck, EmptyAndOtherItemsLabelsAreRefused) {
    const std::vector<std::string> labels = {"Region 1", "Region 2", "Wall"};
    struct Case {
        const char* text;
        int item, subItem;
        tvCellNameResult expected;
    };
    // Emptiness is tested before the column, so an empty text is refused even for column 5 of 2.
    // The comparison ignores case and leaves out the item's own label.
    const Case cases[] = {
        {"", 0, 0, tvCellNameResult::Empty},
        {"", 0, 5, tvCellNameResult::Empty},
        {"Region 2", 0, 0, tvCellNameResult::Duplicate},
        {"rEGION 2", 0, 0, tvCellNameResult::Duplicate},
        {"WALL", 1, 1, tvCellNameResult::Duplicate},    // any column compares with the labels
        {"Region 1", 0, 0, tvCellNameResult::Accepted}, // its own label
        {"region 1", 0, 0, tvCellNameResult::Accepted},
        {"Region", 0, 0, tvCellNameResult::Accepted}, // whole labels only
        {"Region 22", 0, 0, tvCellNameResult::Accepted},
        {"Wall", 1, 2, tvCellNameResult::Accepted}, // no such column: no duplicate test
        {"Wall", 1, -1, tvCellNameResult::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tvCheckCellName(c.text, labels, c.item, c.subItem, 2), c.expected);
    }
}

TEST(tvImageFit, BitmapIsScaledWholeAndCentred) {
    struct Case {
        int cw, ch, iw, ih;
        bool ok;
        int left, top, right, bottom;
    };
    // The smaller of the two ratios scales both sides: 200 x 100 in 100 x 100 gives 0.5, and the
    // 50 rows left over are halved for the top. Right and bottom are exclusive, so 75 - 25 is the
    // height.
    const Case cases[] = {
        {100, 100, 200, 100, true, 0, 25, 100, 75}, // 100 x 50, 25 pixels from the top
        {100, 100, 100, 200, true, 25, 0, 75, 100},
        {200, 100, 50, 50, true, 50, 0, 150, 100}, // scaled up
        {10, 10, 3, 1, true, 0, 3, 10, 6},         // 10 x 3.33 truncated to 10 x 3
        {101, 101, 100, 100, true, 0, 0, 101, 101},
        {0, 100, 10, 10, false, 0, 0, 0, 0},
        {100, 100, 0, 10, false, 0, 0, 0, 0},
        {1, 100, 1000, 1, false, 0, 0, 0, 0}, // scaled height truncates to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cw << "x" << c.ch << " " << c.iw << "x" << c.ih);
        tvImageFit fit;
        ASSERT_EQ(tvFitImage(c.cw, c.ch, c.iw, c.ih, &fit), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(fit.left, c.left);
        EXPECT_EQ(fit.top, c.top);
        EXPECT_EQ(fit.right, c.right);
        EXPECT_EQ(fit.bottom, c.bottom);
    }
}

TEST(tvXslChoice, OnlyTheFirstTypeCheckedOpensWithTheStylesheet) {
    tvXslChoice choice;
    EXPECT_TRUE(choice.IsBoxEnabled());
    EXPECT_FALSE(choice.Result());
    choice.TypeChanged(1);
    EXPECT_FALSE(choice.IsBoxEnabled());
    choice.Confirmed(1, true); // checked before, but the second type is chosen
    EXPECT_FALSE(choice.Result());
    choice.TypeChanged(0);
    EXPECT_TRUE(choice.IsBoxEnabled());
    choice.Confirmed(0, false);
    EXPECT_FALSE(choice.Result());
    choice.Confirmed(0, true);
    EXPECT_TRUE(choice.Result());
    // A change of type after confirmation takes the earlier true result back.
    choice.TypeChanged(2);
    EXPECT_FALSE(choice.Result());
}

TEST(tvSplitterToggle, ClicksOnTheMarkExpandAndCollapse) {
    tvSplitterToggle t;
    t.EnablePanelToggle(true);
    t.SetMarkY(200);
    const int base = 100;
    // Strictly within 44 pixels of the mark.
    EXPECT_TRUE(t.OnMark(156 + 1));
    EXPECT_FALSE(t.OnMark(156));
    EXPECT_FALSE(t.OnMark(244));

    // Press answers whether a drag begins. On the mark it does not, and Release then returns the
    // new position: 100 + 240 on the first click, 100 + 8 on the next.
    EXPECT_FALSE(t.Press(200)); // no drag on the mark
    EXPECT_EQ(t.Release(200, base), base + 240);
    EXPECT_FALSE(t.ArrowRight());
    // Press and release need not be at the same spot; 210 and 190 both lie within 157 to 243.
    EXPECT_FALSE(t.Press(210));
    EXPECT_EQ(t.Release(190, base), base + 8);
    EXPECT_TRUE(t.ArrowRight());

    // A drag that starts off the mark is a drag even when it ends on the mark.
    EXPECT_TRUE(t.Press(300));
    EXPECT_FALSE(t.Move(200));
    EXPECT_EQ(t.Release(200, base), std::nullopt);
    EXPECT_FALSE(t.Dragging());
    EXPECT_TRUE(t.ArrowRight());

    // With no drag under way, Move reports whether the pointer is over the mark; during the drag
    // above it answered false at the same height.
    EXPECT_TRUE(t.Move(200));
    EXPECT_TRUE(t.OverMark());
    EXPECT_FALSE(t.Move(300));
    EXPECT_FALSE(t.OverMark());
}

TEST(tvSplitterToggle, WithoutTheToggleEveryPressDrags) {
    tvSplitterToggle t;
    // The mark's position alone has no effect while the toggle is not enabled.
    t.SetMarkY(200);
    EXPECT_TRUE(t.Press(200));
    EXPECT_EQ(t.Release(200, 100), std::nullopt);
    EXPECT_FALSE(t.Move(200));
}

} // namespace
