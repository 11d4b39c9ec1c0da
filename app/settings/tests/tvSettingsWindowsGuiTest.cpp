/*
 * Drives the real modal windows with mouse clicks. LoadSettings blocks while a window is open, so
 * each click is scheduled beforehand and arrives through the window's own event loop. The three
 * calls follow on from each other: cancel the dialog, continue with the default file, then open
 * the sheet.
 */
#include "tvOptionsSheetWnd.h"
#include "tvSettingsErrMsgDlg.h"
#include "tvSettingsRegistry.h"
#include "tvSettingsWindowUi.h"
#include "uiMessageSink.h"
#include "uiTempConfig.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Once the modal window shows, records its title and clicks its button of that id.
void ClickWhenShown(const char* buttonId, std::string* title) {
    // Starts itself again every 50 ms until a modal window is up. The title must outlive the
    // timer, as only its address is captured, and the button is found by its object name.
    QTimer::singleShot(50, [buttonId, title] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return ClickWhenShown(buttonId, title);
        *title = modal->windowTitle().toStdString();
        if (auto* b = modal->findChild<QPushButton*>(buttonId)) QTest::mouseClick(b, Qt::LeftButton);
    });
}
} // namespace

TEST(tvSettingsWindows, TheAccessFailureDialogAndTheSheetAnswerTheirButtons) {
    const uiTempConfig config;
    auto previous = uiSetMessageSink(std::make_unique<uiScriptedMessageSink>());
    tvOptionsSheet sheet(std::make_unique<tvSettingsWindowUi>());
    const std::string gone = config.Dir() + "/gone.tvopt";
    ASSERT_TRUE(tvRegWriteString(gone, {}, kSettingsPathValue));

    std::string title;
    ClickWhenShown("1374", &title); // Cancel: start-up ends
    EXPECT_FALSE(sheet.LoadSettings());
    EXPECT_EQ(title, "Access Failure");

    ClickWhenShown("1372", &title); // Continue: the default file
    EXPECT_TRUE(sheet.LoadSettings());
    const std::string path = config.Dir() + "/Tavrin/Options/tavrinsettings.tvopt";
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(sheet.GetSettingsPath(), path);

    // Clears the dialog's title, so the last check can pass only on what the sheet's window
    // recorded.
    title.clear();
    ClickWhenShown("2", &title); // the sheet, closed with Cancel
    // Cancelling the sheet still gives true, unlike cancelling the access failure dialog above.
    EXPECT_TRUE(sheet.LoadSettings());
    EXPECT_EQ(title, "Options( tavrinsettings.tvopt )");
    uiSetMessageSink(std::move(previous));
}
