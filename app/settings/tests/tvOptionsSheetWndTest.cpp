/*
 * Drives the options window as a user would: type into a page's field, press OK or Cancel, then
 * check the dialog result, the messages sent to the sink, the settings file and the sheet's
 * values. The fixture loads the sheet before each test. The window works on that shared sheet, so
 * values set on the sheet need RefreshPages before a window is opened on it.
 */
#include "tvColorBandPageWnd.h"
#include "tvColorBandStaticCtrl.h"
#include "tvCriticalThicknessPageWnd.h"
#include "tvDisplayPageWnd.h"
#include "tvOptionsSheetWnd.h"
#include "tvSettingsStrings.h"
#include "tvSettingsTestFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
class tvOptionsSheetWndTest : public tvSettingsTest {
protected:
    void SetUp() override {
        tvSettingsTest::SetUp();
        ASSERT_TRUE(sheet->LoadSettings());
        sheet->RefreshPages();
    }
    // Selects the tab before fetching its page; the result is null if the page has another type.
    template <class W> W* Page(tvOptionsSheetWnd& w, int i) {
        w.Tabs()->setCurrentIndex(i);
        return dynamic_cast<W*>(w.PageWindow(i));
    }
    // Fields are found by object name, which is the control id in decimal; null if there is none.
    QLineEdit* Edit(QWidget* page, int id) { return page->findChild<QLineEdit*>(QString::number(id)); }
};
} // namespace

TEST_F(tvOptionsSheetWndTest, AnAngleOf12Point6ShowsAs12AndOkWritesIt) {
    tvCriticalThicknessValues v;
    // 12.6 tells cutting from rounding: rounding would show 13. OK then writes the text as shown,
    // so the fraction is gone from the file too.
    v.viewAngle = 12.6;
    sheet->CriticalThickness().SetValues(v);
    sheet->RefreshPages();
    tvOptionsSheetWnd w(sheet.get(), nullptr);
    auto* page = Page<tvCriticalThicknessPageWnd>(w, 2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Edit(page, kViewAngleEditId)->text().toStdString(), "12");
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_NE(Read(DefaultPath()).find("<ViewAngle>12</ViewAngle>"), std::string::npos);
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(tvOptionsSheetWndTest, AnAngleOutOfRangeOrNoNumberKeepsTheSheetOpen) {
    const std::string before = Read(DefaultPath());
    // 50 is a number but outside the range, while 4x isn't a number; each must give its own
    // message and only that one.
    for (auto [text, message] :
         {std::pair{"50", tvStrAngleOutOfRange}, std::pair{"4x", tvStrAngleNotNumeric}}) {
        SCOPED_TRACE(text);
        sink->Clear();
        tvOptionsSheetWnd w(sheet.get(), nullptr);
        auto* page = Page<tvCriticalThicknessPageWnd>(w, 2);
        Edit(page, kViewAngleEditId)->setText(QString::fromUtf8(text));
        w.accept();
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(sink->ShownIds(), std::vector<int>{message});
        w.reject();
    }
    // Neither refused entry may reach the file or the sheet.
    EXPECT_EQ(Read(DefaultPath()), before);
    EXPECT_EQ(sheet->CriticalThickness().GetViewAngle(), 0.0);
}

TEST_F(tvOptionsSheetWndTest, MoreIntervalsStoreTheLegendsColours) {
    tvOptionsSheetWnd w(sheet.get(), nullptr);
    auto* page = Page<tvColorBandPageWnd>(w, 1);
    ASSERT_NE(page, nullptr);
    // The list starts at one interval, so index 5 means six.
    page->findChild<QComboBox*>("1316")->setCurrentIndex(5);
    ASSERT_EQ(page->Legend()->GetIntervalCount(), 6);
    const std::vector<tvColorRef> legend = page->Legend()->GetColors();
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // A second sheet reads the file back, so the check covers what was written and not just what
    // is in memory.
    tvOptionsSheet back(nullptr);
    ASSERT_TRUE(back.LoadAll(DefaultPath()));
    EXPECT_EQ(back.ColorBand().GetIntervalCount(), 6);
    EXPECT_EQ(back.ColorBand().Colors(), legend);
}

TEST_F(tvOptionsSheetWndTest, AReadOnlyFileShowsTheModifyMessageAndTheSavedValuesAgain) {
    tvOptionsSheetWnd w(sheet.get(), nullptr);
    auto* page = Page<tvDisplayPageWnd>(w, 3);
    ASSERT_NE(page, nullptr);
    Edit(page, 1259)->setText("4");
    fs::permissions(DefaultPath(), fs::perms::owner_read);
    w.accept();
    // Made writable again before the checks, so that a failing one can't leave the file locked.
    fs::permissions(DefaultPath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrCouldNotModifySettings});
    // The typed 4 is dropped and the saved 2 is back in the field.
    EXPECT_EQ(Edit(page, 1259)->text().toStdString(), "2");
    EXPECT_EQ(sheet->Display().GetDecimalPlaces(), 2);
}

TEST_F(tvOptionsSheetWndTest, CancelPutsBackTheValuesOfTheOpening) {
    {
        tvOptionsSheetWnd w(sheet.get(), nullptr);
        auto* page = Page<tvDisplayPageWnd>(w, 3);
        Edit(page, 1259)->setText("x");
        w.accept(); // refused by the data exchange
        EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrEnterInteger});
        // Changes the sheet behind the open window, after the failed OK, so that reject() has
        // something to undo.
        sheet->ColorBand().RestoreDefaults();
        sheet->ColorBand().SetColors({tvRGB(1, 2, 3)});
        w.reject();
    }
    EXPECT_EQ(sheet->ColorBand().Colors(), tvColorBandPage::DefaultColors(4));
    // The page must not keep a pointer to a window that has been destroyed.
    EXPECT_EQ(sheet->ColorBand().GetWindow(), nullptr);
}

TEST_F(tvOptionsSheetWndTest, DecimalPlacesBeyondTheStepsAreShownAndKeptAsRead) {
    tvDisplayValues v;
    v.decimalPlaces = 8;
    sheet->Display().SetValues(v);
    sheet->RefreshPages();
    tvOptionsSheetWnd w(sheet.get(), nullptr);
    auto* page = Page<tvDisplayPageWnd>(w, 3);
    EXPECT_EQ(Edit(page, 1259)->text().toStdString(), "8");
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(sheet->Display().GetDecimalPlaces(), 8);
    // OK without an edit must leave 8 neither clipped nor marked as changed.
    EXPECT_FALSE(sheet->Display().IsChanged());
}
