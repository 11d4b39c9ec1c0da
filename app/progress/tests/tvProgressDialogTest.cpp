// The progress window on Qt's offscreen platform: Cancel by click or Escape only, the run on a worker
// thread behind the window's local event loop, the cancel flag seen by OpenMP workers
// screen's key and mouse handling.

#include "tvMultiProgressDlg.h"
#include "tvProgressRecorder.h"
#include "tvRunWithProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <omp.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {
using namespace std::chrono_literals;

// The display flag and the view factory are process-wide, so each test of this fixture switches
// them on beforehand and off again afterwards. Without the reset, a later test in the same program
// would find windows enabled.
class tvProgressWindows : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetProgressDisplayEnabled(true);
        tvInstallProgressWindows();
    }
    void TearDown() override {
        tvSetProgressViewFactory(nullptr);
        tvSetProgressDisplayEnabled(false);
    }
    // Null when no dialog is open or when its view is of another class. It looks the window up
    // afresh on each call, so no test holds a pointer past the end of a run.
    static tvMultiProgressDlg* Window() {
        tvProgressDialogModel* dialog = tvCurrentProgressDialog();
        return dialog ? dynamic_cast<tvMultiProgressDlg*>(dialog->View()) : nullptr;
    }
    // Runs the action on the UI thread once the window is open, while the work waits for the cancel flag
    // (at most 20 s); returns whether the work saw Cancel.
    static bool CancelledBy(const std::function<void(tvMultiProgressDlg*)>& action) {
        // Queued before the run starts, because tvRunWithProgress blocks the caller until the work
        // ends. The timer can fire only once the window's own event loop is turning, and by then
        // the window exists.
        QTimer::singleShot(0, [action] {
            if (tvMultiProgressDlg* window = Window()) action(window);
        });
        // Ends a run that the action did not cancel; stopped with this call, so it cannot reach the next.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [] {
            if (tvProgressDialogModel* dialog = tvCurrentProgressDialog()) dialog->Cancel();
        });
        // 300 ms lies beyond the 250 ms limit tested in the work, so the elapsed time tells who
        // cancelled. A click ends the loop after a few milliseconds and gives true; an ignored key
        // lets it run to about 300 ms and gives false. Keep this delay clearly above that limit if
        // either is changed.
        fallback.start(300);
        return tvRunWithProgress(1, nullptr, [](tvMultiProgressIndicator& indicator) {
            auto start = std::chrono::steady_clock::now();
            while (indicator.ShouldContinue() && std::chrono::steady_clock::now() - start < 20s)
                std::this_thread::sleep_for(1ms);
            return std::chrono::steady_clock::now() - start < 250ms;
        });
    }
};
} // namespace

TEST_F(tvProgressWindows, CancelsByClickOrEscapeNotByReturnOrSpace) {
    struct Case {
        const char* name;
        std::function<void(tvMultiProgressDlg*)> action;
        bool cancels;
    };
    // Space and Return are sent both to the window and to the button, since Qt by default lets a
    // focused push button react to Space and a dialog's default button to Return.
    const Case cases[] = {
        {"click", [](tvMultiProgressDlg* w) { QTest::mouseClick(w->CancelButton(), Qt::LeftButton); }, true},
        {"escape", [](tvMultiProgressDlg* w) { QTest::keyClick(w, Qt::Key_Escape); }, true},
        {"return", [](tvMultiProgressDlg* w) { QTest::keyClick(w, Qt::Key_Return); }, false},
        {"space", [](tvMultiProgressDlg* w) { QTest::keyClick(w, Qt::Key_Space); }, false},
        {"space on the button",
         [](tvMultiProgressDlg* w) { QTest::keyClick(w->CancelButton(), Qt::Key_Space); }, false},
        {"return on the button",
         [](tvMultiProgressDlg* w) { QTest::keyClick(w->CancelButton(), Qt::Key_Return); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CancelledBy(c.action), c.cancels);
        // The dialog must be gone after each run, or the next case would nest into it instead of
        // opening its own window.
        EXPECT_EQ(tvCurrentProgressDialog(), nullptr);
    }
}

TEST_F(tvProgressWindows, CancelLeavesTheWindowOpenUntilTheWorkEnds) {
    bool openAfterCancel = false;
    QTimer::singleShot(0, [&] {
        tvMultiProgressDlg* window = Window();
        QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
        // Read in the same handler as the click, before control returns to the event loop, so it
        // shows whether the click itself hides the window.
        openAfterCancel = window->isVisible();
    });
    tvRunWithProgress(1, nullptr, [](tvMultiProgressIndicator& indicator) {
        // This loop has no time limit: the click queued above is what ends it.
        while (indicator.ShouldContinue())
            std::this_thread::sleep_for(1ms);
    });
    EXPECT_TRUE(openAfterCancel);
}

// Checks made inside the work run on the worker thread. Stage 1 starts after the weight 5, and 50
// % of the weight 95 adds 47.5, so the bar gets 52.5, cut to 52.
TEST_F(tvProgressWindows, WorkRunsOnAWorkerAndItsResultComesBack) {
    const std::thread::id ui = std::this_thread::get_id();
    const int weights[] = {5, 95};
    auto result = tvRunWithProgress(2, weights, [&](tvMultiProgressIndicator& indicator) {
        EXPECT_NE(std::this_thread::get_id(), ui);
        EXPECT_TRUE(Window()->isModal());
        indicator.SetStage(1);
        indicator.SetStatusText(1, "Measuring", "facets");
        indicator.SetCaption("Thickness Checker");
        indicator.SetPercent(50);
        // The window takes posted updates on its own thread.
        auto start = std::chrono::steady_clock::now();
        while (Window()->HandledUpdates() == 0 && std::chrono::steady_clock::now() - start < 10s)
            std::this_thread::sleep_for(1ms);
        // An empty call that returns once the window's thread has reached it, behind the updates
        // posted earlier, so the bar, text and title read next are up to date. It would deadlock
        // if the work ran on the UI thread.
        QMetaObject::invokeMethod(
            Window(), [] {}, Qt::BlockingQueuedConnection);
        return std::make_pair(Window()->Bar()->value(), Window()->Field(0)->text().toStdString() + "/" +
                                                            Window()->windowTitle().toStdString());
    });
    EXPECT_EQ(result.first, 52);
    EXPECT_EQ(result.second, "Measuring/Thickness Checker");
}

TEST_F(tvProgressWindows, FailureOfTheWorkReachesTheCaller) {
    // The explicit int is needed because a body that only throws would be deduced as void. The
    // exception has to cross from the worker to the calling thread, and the dialog must still be
    // closed on that path.
    EXPECT_THROW(tvRunWithProgress(1, nullptr,
                                   [](tvMultiProgressIndicator&) -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(tvCurrentProgressDialog(), nullptr);
}

TEST_F(tvProgressWindows, CancelFromTheUiThreadReachesEveryOpenMpWorker) {
    // The 50 ms delay gives the threads time to be inside their reporting loops when Cancel
    // arrives.
    QTimer::singleShot(50, [] { QTest::mouseClick(Window()->CancelButton(), Qt::LeftButton); });
    std::pair<int, int> seen = tvRunWithProgress(1, nullptr, [](tvMultiProgressIndicator& indicator) {
        std::atomic<int> stopped{0}, threads{0};
#pragma omp parallel num_threads(8)
        {
#pragma omp single
            // The single construct ends in a barrier, so no thread starts its loop before the team
            // size is stored. The runtime may grant fewer than the 8 threads asked for, hence the
            // comparison with the real size.
            threads = omp_get_num_threads();
            auto start = std::chrono::steady_clock::now();
            long i = 0;
            while (indicator.ShouldContinue() && std::chrono::steady_clock::now() - start < 20s)
                indicator.SetPercent(static_cast<double>(++i % 100));
            // Asked again because the loop also ends after 20 s; a thread that timed out without
            // seeing the flag is not counted.
            if (!indicator.ShouldContinue()) stopped.fetch_add(1);
        }
        return std::make_pair(stopped.load(), threads.load());
    });
    EXPECT_EQ(seen.first, seen.second);
    EXPECT_GT(seen.second, 1);
}

TEST_F(tvProgressWindows, FifteenThreadsOverAMillionReportsPostAFewHundredUpdates) {
    long posted = tvRunWithProgress(2, nullptr, [](tvMultiProgressIndicator& indicator) {
        tvReportAMillionFromFifteenThreads(indicator, [] {});
        // Read inside the work, as the dialog no longer exists once the run has returned.
        return tvCurrentProgressDialog()->PostedUpdates();
    });
    RecordProperty("posted", static_cast<int>(posted));
    EXPECT_LE(posted, 400);
    EXPECT_GE(posted, 1);
}

TEST_F(tvProgressWindows, OtherWindowsCannotBeClosedWhileBusy) {
    QWidget main;
    main.show();
    tvSetProgressMainWindow(&main);
    bool busy = false;
    // The close attempt falls within the 100 ms of work below, while the run is busy. The same
    // call after the run must succeed, which shows that the block is lifted again.
    QTimer::singleShot(0, [&] {
        busy = tvIsProgressBusy();
        main.close();
    });
    tvRunWithProgress(1, nullptr, [](tvMultiProgressIndicator&) { std::this_thread::sleep_for(100ms); });
    EXPECT_TRUE(busy);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(tvIsProgressBusy());
    main.close();
    EXPECT_FALSE(main.isVisible());
    // The registered window is a local of this test, so it is taken out before it goes out of
    // scope.
    tvSetProgressMainWindow(nullptr);
}

TEST(tvProgressBatch, WithoutTheDisplayTheWorkRunsHereWithNoWindow) {
    // The factory is installed on purpose: the display flag alone must keep the window away and
    // the work on the calling thread.
    tvInstallProgressWindows();
    tvSetProgressDisplayEnabled(false);
    const std::thread::id here = std::this_thread::get_id();
    bool sameThread = tvRunWithProgress(1, nullptr, [&](tvMultiProgressIndicator& indicator) {
        EXPECT_EQ(tvCurrentProgressDialog(), nullptr);
        EXPECT_TRUE(indicator.ShouldContinue());
        return std::this_thread::get_id() == here;
    });
    EXPECT_TRUE(sameThread);
    tvSetProgressViewFactory(nullptr);
}
