// The progress model without a window system: bar positions, nesting, the display flag, texts and the
// coalescing of bar updates from many threads.

#include "tvProgressRecorder.h"

#include <gtest/gtest.h>

// A Set position is the weight of the finished stages plus the share of the current one, cut to an
// integer. Stage 1 of 5/95 at 50 % gives 5 + 47.5, so 52; stage 1 of three equal ones gives 33.3 +
// 16.7 = 50. With no stages, or with the stage still -1, the percentage is used as it is, except
// that a value under 1 without stages becomes a Step.
TEST(tvProgressBar, PositionsFromStagesAndWeights) {
    struct Case {
        const char* name;
        int stages, stage;
        std::vector<int> weights;
        double p;
        tvBarMove::Kind kind;
        int position;
    };
    const Case cases[] = {
        {"weights 5/95, stage 1", 2, 1, {5, 95}, 50, tvBarMove::Set, 52},
        {"weights 5/95, stage 0", 2, 0, {5, 95}, 100, tvBarMove::Set, 5},
        {"equal halves, stage 1", 2, 1, {}, 50, tvBarMove::Set, 75},
        {"thirds, stage 1", 3, 1, {}, 50, tvBarMove::Set, 50},
        {"stage past the weights", 2, 2, {5, 95}, 0, tvBarMove::Set, 100},
        {"below zero", 2, 0, {}, -10, tvBarMove::Unchanged, 0},
        {"no stages, under 1 %", 0, -1, {}, 0.5, tvBarMove::Step, 0},
        {"no stages", 0, -1, {}, 30, tvBarMove::Set, 30},
        {"stage not set", 2, -1, {}, 40, tvBarMove::Set, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvBarMove move = tvProgressBarMove(c.stages, c.stage, c.weights, c.p);
        EXPECT_EQ(move.kind, c.kind);
        // The 0 in the Step and Unchanged rows is a filler and is not compared.
        if (c.kind == tvBarMove::Set) {
            EXPECT_EQ(move.position, c.position);
        }
    }
}

TEST(tvProgressIndicator, WeightedStageThroughTheIndicator) {
    tvRecordingProgress progress;
    const int weights[] = {5, 95};
    tvMultiProgressIndicator indicator(2, weights);
    indicator.SetStage(1);
    EXPECT_TRUE(indicator.SetPercent(50));
    // The test plays the window's part here by taking the position that the indicator left in the
    // dialog.
    EXPECT_EQ(tvCurrentProgressDialog()->TakeBarPosition(), 52);
}

// The inner braces fix when each indicator ends. Leaving the inner one must not close the window,
// and leaving the outer one must. The recorder is declared first, so it outlives both and can
// still log the destruction.
TEST(tvProgressIndicator, NestedIndicatorsShareOneWindowThatTheOuterCloses) {
    tvRecordingProgress progress;
    {
        tvMultiProgressIndicator outer(2, nullptr);
        tvProgressDialogModel* dialog = tvCurrentProgressDialog();
        ASSERT_NE(dialog, nullptr);
        {
            tvMultiProgressIndicator inner(3, nullptr);
            EXPECT_EQ(tvProgressNestingCount(), 2);
            EXPECT_EQ(tvCurrentProgressDialog(), dialog);
            // The inner one reports into the outer dialog (its stages).
            EXPECT_EQ(dialog->StageCount(), 2);
        }
        EXPECT_EQ(tvCurrentProgressDialog(), dialog);
        EXPECT_EQ(progress.log.destroyed, 0);
    }
    EXPECT_EQ(tvCurrentProgressDialog(), nullptr);
    EXPECT_EQ(progress.log.made, 1);
    EXPECT_EQ(progress.log.shown, 1);
    EXPECT_EQ(progress.log.destroyed, 1);
    EXPECT_EQ(tvProgressNestingCount(), 0);
}

TEST(tvProgressIndicator, InnerMadeWithTheDisplayOffLeavesTheOuterWindowOpen) {
    tvRecordingProgress progress;
    tvMultiProgressIndicator outer(1, nullptr);
    tvSetProgressDisplayEnabled(false);
    {
        tvMultiProgressIndicator inner(1, nullptr);
        // An indicator made with the display off is not counted, so its destructor must not lower
        // the count either; otherwise the outer window would close early.
        EXPECT_EQ(tvProgressNestingCount(), 1);
    }
    EXPECT_NE(tvCurrentProgressDialog(), nullptr);
    EXPECT_EQ(progress.log.destroyed, 0);
    EXPECT_EQ(tvProgressNestingCount(), 1);
}

TEST(tvProgressIndicator, WithTheDisplayOffNothingShowsAndNothingCancels) {
    tvRecordedWindows log;
    // The factory is set by hand so that log.made can prove it was not called with the display
    // off.
    tvSetProgressViewFactory(
        [&](tvProgressDialogModel&) { return std::make_unique<tvProgressRecorder>(log); });
    tvSetProgressDisplayEnabled(false);
    {
        tvMultiProgressIndicator indicator(2, nullptr);
        EXPECT_EQ(tvCurrentProgressDialog(), nullptr);
        EXPECT_TRUE(indicator.ShouldContinue());
        // The setters return false here although nothing was cancelled, and also after a Cancel.
        // Work that must know whether to stop has to ask ShouldContinue.
        EXPECT_FALSE(indicator.SetPercent(50));
        EXPECT_FALSE(indicator.SetStatusText(1, "a", "b"));
        EXPECT_EQ(indicator.GetCaption(), "");
    }
    EXPECT_EQ(log.made, 0);
    // The factory refers to the local log, so it is removed before the log is destroyed.
    tvSetProgressViewFactory(nullptr);
}

TEST(tvProgressIndicator, CancelStopsTheRunButKeepsTheWindow) {
    tvRecordingProgress progress;
    tvMultiProgressIndicator indicator(1, nullptr);
    tvCurrentProgressDialog()->Cancel();
    EXPECT_FALSE(indicator.ShouldContinue());
    EXPECT_FALSE(indicator.SetPercent(10));
    // Cancel sets the flag and no more; the window stays while the indicator lives.
    EXPECT_EQ(progress.log.destroyed, 0);
}

TEST(tvProgressIndicator, TextsGoToTheirLineAndOnlyWhenChanged) {
    tvRecordingProgress progress;
    tvMultiProgressIndicator indicator(1, nullptr);
    EXPECT_TRUE(indicator.SetStatusText(0, "Measuring", "12 %"));
    EXPECT_TRUE(indicator.SetStatusText(1, "Measuring", "13 %"));
    EXPECT_TRUE(indicator.SetStatusText(2, "Face", "3"));
    // Texts equal in their first 1023 characters count as unchanged.
    std::string longA(1023, 'x'), longB = longA + "tail";
    indicator.SetStatusText(5, "Face", longA);
    indicator.SetStatusText(5, "Face", longB);
    const std::vector<std::pair<int, std::string>> expected = {{0, "Measuring"}, {1, "12 %"}, {1, "13 %"},
                                                               {2, "Face"},      {3, "3"},    {3, longA}};
    EXPECT_EQ(progress.log.texts, expected);
    indicator.SetCaption("Thickness");
    EXPECT_EQ(indicator.GetCaption(), "Thickness");
}

TEST(tvProgressIndicator, BarUpdatesAreCoalescedWhileOneIsPending) {
    tvRecordingProgress progress;
    tvMultiProgressIndicator indicator(1, nullptr);
    indicator.SetStage(0);
    tvProgressDialogModel* dialog = tvCurrentProgressDialog();
    // Reports 0.0 to 100.0 in steps of 0.1 without the window taking any of them, so the first
    // post stays pending throughout.
    for (int i = 0; i <= 1000; ++i)
        indicator.SetPercent(i / 10.0);
    // One post: the window has not taken it yet, and it then takes the latest.
    EXPECT_EQ(progress.log.posts.load(), 1);
    // Taking the position also ends the pending state; without this call the 40 % below would not
    // cause a second post.
    EXPECT_EQ(dialog->TakeBarPosition(), 100);
    // The position already shown posts nothing; a new one posts again.
    indicator.SetPercent(100);
    EXPECT_EQ(progress.log.posts.load(), 1);
    indicator.SetStage(0);
    indicator.SetPercent(40);
    EXPECT_EQ(progress.log.posts.load(), 2);
}

TEST(tvProgressIndicator, ManyThreadsPostAFewHundredUpdatesAtMost) {
    tvRecordingProgress progress;
    tvMultiProgressIndicator indicator(2, nullptr);
    tvProgressDialogModel* dialog = tvCurrentProgressDialog();
    // The window takes every update at once: the worst case for the number of posts.
    tvReportAMillionFromFifteenThreads(indicator, [dialog] { dialog->TakeBarPosition(); });
    // A last take, after the threads are done, picks up a position stored after the final take in
    // the callback.
    dialog->TakeBarPosition();
    // A thread that reported 99 % may store it after the one that reported 100 %.
    EXPECT_GE(dialog->ShownPosition(), 99);
    RecordProperty("posted", static_cast<int>(dialog->PostedUpdates()));
    // An upper bound on posts, not an exact count, since the interleaving of the threads differs
    // from run to run.
    EXPECT_LE(dialog->PostedUpdates(), 400);
    EXPECT_GE(dialog->PostedUpdates(), 1);
}
