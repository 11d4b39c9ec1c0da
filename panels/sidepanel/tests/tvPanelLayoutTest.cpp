/*
 * Checks the side panel's geometry without a window: scroll positions and offsets, the pane's
 * width, caption places and the collapsing of sections. Most tests start from ThreeSections and
 * vary the client height, since that decides whether the 369 pixels of content scroll. Expected
 * values are worked out by hand from the heights passed in.
 */
#include "tvPanelLayout.h"

#include <gtest/gtest.h>

namespace {
// Three sections with dialogs 100, 50 and 80 high in a client 240 wide and `height` high:
// content 40 x 3 - 1 + 20 + 230 = 369 pixels.
tvPanelLayout ThreeSections(int height) {
    // The layout takes a dialog as a plain pointer key, so addresses of ints will do; they are
    // static to stay valid after the helper returns.
    static const int dialogs[3] = {1, 2, 3};
    tvPanelLayout layout;
    layout.SetClient({0, 0, 240, height});
    layout.AddSection("Method", &dialogs[0], 220, 100);
    layout.AddSection("Results", &dialogs[1], 220, 50);
    layout.AddSection("Summary", &dialogs[2], 220, 80);
    layout.RecomputeScroll();
    return layout;
}
} // namespace

TEST(tvPanelLayout, ScrollStepsAreClampedToTheRange) {
    // Client 100 high: range (369 - 100) / 4 = 67; the offset is 269 x position / 67.
    struct Case {
        const char* name;
        int startPos;
        tvScrollCode code;
        int thumb;
        int pos, delta, offset;
    };
    // The delta moves in whole steps of 4 pixels, while the offset is scaled so that the last
    // position reaches the end exactly. Going from 0 to 67 thus gives a delta of -268 but an
    // offset of 269.
    const Case cases[] = {
        {"line down", 0, tvScrollCode::LineDown, 0, 1, -4, 4},
        {"line up at the top", 0, tvScrollCode::LineUp, 0, 0, 0, 0},
        {"page down is the whole range", 0, tvScrollCode::PageDown, 0, 67, -268, 269},
        {"page up is the whole range", 67, tvScrollCode::PageUp, 0, 0, 268, 0},
        {"thumb beyond the maximum", 0, tvScrollCode::ThumbTrack, 200, 67, -268, 269},
        {"thumb inside", 0, tvScrollCode::ThumbTrack, 30, 30, -120, 120},
        {"bottom", 10, tvScrollCode::Bottom, 0, 67, -228, 269},
        {"top", 10, tvScrollCode::Top, 0, 0, 40, 0},
        {"other request", 10, tvScrollCode::Other, 0, 10, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvPanelLayout layout = ThreeSections(100);
        ASSERT_EQ(layout.TotalHeight(), 369);
        ASSERT_EQ(layout.GetScrollRange(), 67);
        // Thumb tracking sets an absolute position, which puts the fresh layout at the case's
        // start.
        layout.Scroll(tvScrollCode::ThumbTrack, c.startPos);
        EXPECT_EQ(layout.Scroll(c.code, c.thumb), c.delta);
        EXPECT_EQ(layout.GetScrollPos(), c.pos);
        EXPECT_EQ(layout.GetScrollOffset(), c.offset);
    }
}

TEST(tvPanelLayout, WhenEverythingFitsNothingScrollsAndTheWidthHasNoBar) {
    tvPanelLayout layout = ThreeSections(400);
    // The range keeps its negative value when there is room to spare; the maximum is what gets
    // clamped to 0.
    EXPECT_EQ(layout.GetScrollRange(), -7); // (369 - 400) / 4, truncated
    EXPECT_EQ(layout.GetScrollMax(), 0);
    EXPECT_EQ(layout.Scroll(tvScrollCode::PageDown), 0);
    EXPECT_EQ(layout.Scroll(tvScrollCode::PageUp), 0);
    EXPECT_EQ(layout.PaneWidth(), 240);
    EXPECT_EQ(ThreeSections(100).PaneWidth(), 240 + 17);
}

// A caption's top is its base position (-1, 39, 79) plus 20 plus the heights of the expanded
// dialogs above it. The third therefore starts at 249 and, once the first dialog of 100 is
// collapsed, at 149.
TEST(tvPanelLayout, CollapsingMovesTheFollowingCaptionsUpAndScrollsToTheTop) {
    tvPanelLayout layout = ThreeSections(100);
    layout.Scroll(tvScrollCode::LineDown);
    layout.Scroll(tvScrollCode::Top);
    std::vector<tvSectionPlace> places = layout.Layout();
    EXPECT_EQ(places[0].caption, (tvPanelRect{10, 19, 230, 39}));
    EXPECT_EQ(places[1].caption.top, 39 + 100 + 20);
    EXPECT_EQ(places[2].caption.top, 79 + 150 + 20);
    EXPECT_TRUE(places[0].shown);
    EXPECT_EQ(places[0].dialogY, 40);
    EXPECT_EQ(places[0].dialogWidth, 220);

    // One step down shifts the first caption from 19..39 to 15..35, so a click at y 25 still falls
    // inside it, and the later checks can show that collapsing resets the scroll position.
    layout.Scroll(tvScrollCode::LineDown);
    EXPECT_EQ(layout.Click(10, 25), -1); // on the edge: no hit
    EXPECT_EQ(layout.Click(50, 25), 0);
    EXPECT_EQ(layout.GetScrollPos(), 0);
    EXPECT_EQ(layout.GetScrollOffset(), 0);
    places = layout.Layout();
    EXPECT_FALSE(places[0].shown);
    EXPECT_EQ(places[1].caption.top, 39 + 20);
    EXPECT_EQ(places[2].caption.top, 79 + 50 + 20);
    EXPECT_EQ(layout.TotalHeight(), 269);

    // A scrolled paint shifts everything up by the offset.
    layout.Scroll(tvScrollCode::LineDown);
    EXPECT_EQ(layout.Layout()[1].caption.top, 59 - layout.GetScrollOffset());
}

TEST(tvPanelLayout, ExpandSectionChangesEverySectionOfTheDialogOnce) {
    tvPanelLayout layout = ThreeSections(100);
    const void* results = layout.GetSection(1).dialog;
    // The section is already expanded, so nothing changes and the call reports false.
    EXPECT_FALSE(layout.ExpandSection(results, true));
    EXPECT_TRUE(layout.ExpandSection(results, false));
    EXPECT_FALSE(layout.GetSection(1).expanded);
    EXPECT_EQ(layout.TotalHeight(), 319);
}

// Base positions are 40 x index - 1, whatever the dialogs' heights.
TEST(tvPanelLayout, CaptionsAreCutTo31CharactersAndBasePositionsFollowTheIndex) {
    tvPanelLayout layout;
    layout.SetClient({0, 0, 240, 300});
    const std::string longCaption(40, 'x');
    EXPECT_EQ(layout.AddSection(longCaption, nullptr, 10, 10), 0);
    EXPECT_EQ(layout.AddSection("B", nullptr, 10, 10), 1);
    EXPECT_EQ(layout.GetSection(0).caption, std::string(31, 'x'));
    EXPECT_EQ(layout.GetSection(0).basePosition, -1);
    EXPECT_EQ(layout.GetSection(1).basePosition, 39);
    // A section without a dialog has no size.
    EXPECT_EQ(layout.GetSection(1).dialogHeight, 0);
}
