#include "tvProgram.h"
#include "tvSplashScreen.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {
// Runs the program with the environment given before it on the command line; its exit status.
int RunTavrin(const std::string& env, const std::string& args) {
    const std::string command = env + " timeout 60 " + TAVRIN_BINARY + " " + args + " > /dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
} // namespace

TEST(Tavrin, BatchWithNothingToDoExitsZeroWithoutADisplay) {
    EXPECT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", "-batch"), 0);
    EXPECT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", "/BATCH"), 0);
}

TEST(Tavrin, FailuresGiveANonZeroStatus) {
    // A model that cannot be opened; a bad batch argument; a window wanted without a display.
    EXPECT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", "-batch -input /nowhere/part.tv"), 1);
    EXPECT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", "-batch -tool nonsense"), 1);
    EXPECT_EQ(RunTavrin("env -u DISPLAY -u QT_QPA_PLATFORM", ""), 1);
}

TEST(Tavrin, BatchIsFoundWhateverTheCase) {
    EXPECT_TRUE(tvIsBatchCommandLine({"part.tv", "-Batch"}));
    EXPECT_FALSE(tvIsBatchCommandLine({"/tmp/batch"}));
    EXPECT_FALSE(tvIsBatchCommandLine({"-batches"}));
}

TEST(tvSplashScreen, ShowsOnATimerAndAKeyPressClosesItUnseenByOthers) {
    QWidget owner;
    tvShowSplashScreen(&owner);
    EXPECT_EQ(tvSplashScreen::Current(), nullptr); // not enabled yet
    tvEnableSplash();
    tvShowSplashScreen(&owner);
    ASSERT_NE(tvSplashScreen::Current(), nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QEvent other(QEvent::Enter);
    EXPECT_FALSE(tvSplashFilterMessage(&other));
    EXPECT_TRUE(tvSplashFilterMessage(&key));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tvSplashScreen::Current(), nullptr);
    EXPECT_FALSE(tvSplashFilterMessage(&key)); // gone: the key goes on

    // Left alone, the timer closes it after its time; the start-up went on meanwhile.
    tvShowSplashScreen(&owner);
    ASSERT_NE(tvSplashScreen::Current(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return tvSplashScreen::Current() == nullptr; }, 5000));
}

TEST(tvSplashScreen, PictureShowsTheNameOnALightGround) {
    const QImage picture = tvPaintSplashPicture();
    ASSERT_EQ(picture.size(), QSize(390, 180));
    EXPECT_GT(picture.pixelColor(10, 10).lightness(), 200);
    EXPECT_GT(picture.pixelColor(380, 100).lightness(), 120);
    int dark = 0; // the program's name in the top left
    for (int y = 25; y < 65; ++y)
        for (int x = 24; x < 160; ++x)
            dark += picture.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 200);
}
