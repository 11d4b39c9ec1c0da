// The progress window as a person sees it on a real display.

#include "tvMultiProgressDlg.h"
#include "tvRunWithProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;

tvMultiProgressDlg* Window() {
    tvProgressDialogModel* dialog = tvCurrentProgressDialog();
    return dialog ? dynamic_cast<tvMultiProgressDlg*>(dialog->View()) : nullptr;
}

} // namespace

TEST(tvProgressWindowOnScreen, CentredOnTheMainWindowShowsTheBarAndCancelsByClick) {
    QMainWindow main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    tvSetProgressMainWindow(&main);
    tvSetProgressDisplayEnabled(true);
    tvInstallProgressWindows();

    QPoint offset;
    QImage bar;
    const int weights[] = {5, 95};
    QTimer::singleShot(0, [&] {
        tvMultiProgressDlg* window = Window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        offset = window->frameGeometry().center() - main.frameGeometry().center();
        // Wait for the bar to take the worker's 52 %, look at it, then press Cancel as a user would.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->Bar()->value() == 52; }, 5000));
        bar = window->Bar()->grab().toImage();
        QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    });
    bool cancelled = tvRunWithProgress(2, weights, [](tvMultiProgressIndicator& indicator) {
        indicator.SetStage(1);
        indicator.SetPercent(50);
        auto start = std::chrono::steady_clock::now();
        while (indicator.ShouldContinue() && std::chrono::steady_clock::now() - start < 20s)
            std::this_thread::sleep_for(2ms);
        return !indicator.ShouldContinue();
    });
    EXPECT_TRUE(cancelled);
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
    ASSERT_FALSE(bar.isNull());
    // Filled up to about half its width: the left quarter differs from the right quarter.
    const int y = bar.height() / 2;
    EXPECT_NE(bar.pixel(bar.width() / 4, y), bar.pixel(bar.width() * 9 / 10, y));
    EXPECT_EQ(bar.pixel(bar.width() / 4, y), bar.pixel(bar.width() / 3, y));

    tvSetProgressViewFactory(nullptr);
    tvSetProgressDisplayEnabled(false);
    tvSetProgressMainWindow(nullptr);
}
