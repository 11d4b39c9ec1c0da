// The Add Analysis and Report Manager dialogs in real windows.
#include "tvReportAddAnalysisDlg.h"
#include "tvReportFixtures.h"
#include "tvReportManagerDlg.h"
#include "tvReportManagerList.h"
#include "tvReportStrings.h"
#include "tvReportTitleCheck.h"

#include "tvColorBandStaticCtrl.h"
#include "tvIPanelDlgColorBand.h"
#include "tvImageCtrl.h"
#include "uiMessageSink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FixtureSource : public tvReportSource {
public:
    // Set before the dialog is built, to switch the source to locate mode.
    bool locate = false;
    bool IsGapAnalysis() const override { return false; }
    bool IsLocateMode() const override { return locate; }
    std::optional<tvReportPartInfo> PartInfo() const override { return tvReportPartInfo{"plate", "v", "mm"}; }
    std::optional<tvReportInputParams> InputParams() const override {
        tvReportInputParams in;
        in.analysisType = "Thickness Checker";
        return in;
    }
    // Filled in both modes on purpose: when an entry ends up without a critical record, that is
    // the dialog's decision by mode and not a lack of data here.
    std::optional<tvReportCriticalParams> CriticalParams() const override {
        return tvReportCriticalParams{"Below 1.00", "0.00"};
    }
    std::optional<tvReportSectionPlane> SectionPlane() const override { return std::nullopt; }
    std::optional<tvReportResults> Results() const override { return tvReportResults{"1", "2", "3"}; }
    std::optional<tvReportRegionDetails> SelectedRegion() const override { return std::nullopt; }
    std::optional<tvReportStatistics> Statistics() const override { return tvReportStatistics{}; }
    std::optional<tvReportGapInfo> GapInfo() const override { return std::nullopt; }
    std::optional<tvReportGapResults> GapResults() const override { return std::nullopt; }
};

// Four bands of 1 to 5 with areas 1, 1, 2, 4.
class FixtureBands : public tvIPanelDlgColorBand {
public:
    int AddToPanel(const std::string&, int, int) override { return -1; }
    void Expand(bool) override {}
    bool UpdateData(bool) override { return true; }
    void Rebuild(int) override {}
    void GetMin(double& v) const override { v = 1; }
    void GetMax(double& v) const override { v = 5; }
    int GetBandCount() const override { return 4; }
    // Band 0 runs from 1 to 2 and band 3 from 4 to 5, so neighbours share a bound and the four
    // bands have five bounds in all.
    void GetBandRange(int band, double& lo, double& hi) const override { lo = 1 + band, hi = 2 + band; }
    // The shares 1 + 1 + 2 + 4 must add up to the 8 of GetTotalArea; the last band then holds 4 /
    // 8 = 50 percent.
    double GetBandShare(int band) const override { return band < 2 ? 1.0 : band == 2 ? 2.0 : 4.0; }
    double GetTotalArea() const override { return 8; }
    bool IsDiscrete() const override { return false; }
    // Red falls and blue rises with the band: band 0 is (250, 20, 30) and band 3 is (70, 20, 210).
    // The picture test tells the first band from the last by this.
    void GetBandColor(int band, double rgb[3]) const override {
        rgb[0] = 250 - 60 * band, rgb[1] = 20, rgb[2] = 30 + 60 * band;
    }
    void GetOutsideColor(int, double rgb[3]) const override { rgb[0] = rgb[1] = rgb[2] = 128; }
    void WriteExportBlock(hvpexImpExpColorBand&) override {}
    void ReadExportBlock(const hvpexImpExpColorBand&) override {}
    void Refresh() override {}
};

// Replaces the program's message sink by a scripted one for each test, so that messages are
// recorded and questions answered without a user. The store starts empty each time, while the
// analysis counter is shared by the whole program.
class tvReportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sink = std::make_unique<uiScriptedMessageSink>();
        // The raw pointer is taken before the sink is moved away, as the tests still need to
        // script and read it.
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
    }
    // Once the previous sink is back, m_sink must not be used any more.
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    tvReportStore store;
    FixtureSource source;
    FixtureBands bands;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

TEST_F(tvReportDialogsTest, AddAnalysisValidatesAndAddsThePreviewPicture) {
    // Read and not assumed to be 1, since the counter is global and an earlier test may have moved
    // it on.
    const int first = tvGetAnalysisCounter();
    {
        tvReportAddAnalysisDlg dlg(tvTestPicture(410, 300), store, source, {&bands, false, false, false});
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_EQ(dlg.TitleEdit()->text().toStdString(), "Analysis." + std::to_string(first));
        dlg.reject();
    }
    // Cancel did not use up the number.
    tvReportAddAnalysisDlg dlg(tvTestPicture(410, 300), store, source, {&bands, false, false, false});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.TitleEdit()->text().toStdString(), "Analysis." + std::to_string(first));
    // One label for each bound of the bands, so one more than there are percentages.
    ASSERT_EQ(dlg.ValueLabels().size(), 5u);
    EXPECT_EQ(dlg.ValueLabels()[0]->text(), "1.00");
    EXPECT_EQ(dlg.ValueLabels()[4]->text(), "5.00");
    ASSERT_EQ(dlg.PercentLabels().size(), 4u);
    EXPECT_EQ(dlg.PercentLabels()[3]->text(), "50.00%");

    struct Case {
        int titleLength, remarksLength, id;
    };
    // No title, a title one character over the limit of 64, and a title exactly at the limit with
    // remarks one over 1024. The third case gets past the title check, which shows that the limit
    // counts characters: its 64 letters take 128 bytes.
    const Case cases[] = {
        {0, 0, tvStrEnterTitle}, {65, 0, tvStrTitleTooLong}, {64, 1025, tvStrRemarksTooLong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_sink->Clear();
        dlg.TitleEdit()->setText(QString(c.titleLength, QChar(0xe9))); // two bytes each in UTF-8
        dlg.RemarksEdit()->setPlainText(QString(c.remarksLength, 'r'));
        dlg.accept();
        // Exactly one message per attempt, and the dialog stays open so that the input can be
        // corrected.
        EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{c.id});
        EXPECT_TRUE(dlg.isVisible());
    }
    m_sink->Clear();
    // Both texts are at their longest permitted length, so this is the accepting side of the same
    // limits.
    dlg.TitleEdit()->setText(QString(64, 'T'));
    dlg.RemarksEdit()->setPlainText(QString(1024, 'r'));
    dlg.accept();
    EXPECT_TRUE(m_sink->Shown().empty());
    ASSERT_EQ(store.Count(), 1);
    // The number is used up by adding the entry, even though the title was typed over.
    EXPECT_EQ(tvGetAnalysisCounter(), first + 1);
    const tvReportEntry* entry = tvGetReportEntry(store, 0);
    EXPECT_EQ(entry->m_title, std::string(64, 'T'));
    EXPECT_FALSE(entry->m_criticalParams); // not in locate mode
    // The picture is the preview as drawn: the legend's first band colour and the view's blue.
    ASSERT_EQ(entry->m_picture.size(), dlg.PreviewArea()->size());
    // Sampled 20 pixels below the legend's top edge, inside the first band. Its red of 250 and
    // blue of 30 pass the two checks below, where the last band's 70 and 210 would fail both.
    const QPoint legend = dlg.Legend()->geometry().center();
    const QRgb band = entry->m_picture.pixel(legend.x(), dlg.Legend()->geometry().top() + 20);
    EXPECT_GT(qRed(band), 200);
    EXPECT_LT(qBlue(band), 100);
    const QRect image = dlg.Image()->geometry();
    // The test picture has a blue of 200 in every pixel, so the check holds wherever the centre
    // falls and however the view was scaled.
    EXPECT_EQ(qBlue(entry->m_picture.pixel(image.center())), 200);

    // The same title again is refused.
    tvReportAddAnalysisDlg again(tvTestPicture(), store, source, {&bands, false, false, false});
    // This dialog is never shown: accept() does its checks without a window.
    again.TitleEdit()->setText(QString(64, 'T'));
    m_sink->Clear();
    again.accept();
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{tvStrTitleAlreadyPresent});
}

TEST_F(tvReportDialogsTest, LocateModeKeepsTheViewAndTakesTheCriticalRecord) {
    source.locate = true;
    const QImage view = tvTestPicture(410, 300);
    tvReportAddAnalysisDlg dlg(view, store, source, {&bands, false, false, true});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(dlg.Legend()->isVisible());
    dlg.TitleEdit()->setText("Located");
    dlg.accept();
    ASSERT_EQ(store.Count(), 1);
    // The view is stored pixel for pixel here, while the other mode stores the preview area with
    // its legend.
    EXPECT_EQ(tvGetReportEntry(store, 0)->m_picture, view);
    EXPECT_TRUE(tvGetReportEntry(store, 0)->m_criticalParams);
}

TEST_F(tvReportDialogsTest, ManagerEditsDeletesAndPublishes) {
    for (const char* title : {"One", "Two", "Three"})
        store.Add(tvCheckerEntry(title, false));
    std::vector<std::vector<std::string>> published;
    // Stands in for the real publishing. It copies the titles at once, because the entries belong
    // to the store and some are deleted later in the test.
    tvReportManagerDlg dlg(store, nullptr, [&published](const std::vector<const tvReportEntry*>& entries) {
        std::vector<std::string> titles;
        for (const tvReportEntry* e : entries)
            titles.push_back(e->m_title);
        published.push_back(titles);
        return true;
    });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    tvReportManagerList* list = dlg.List();
    ASSERT_EQ(list->GetItemCount(), 3);
    // The first row is selected on opening, which is why there is a preview and an enabled button
    // before any click.
    EXPECT_EQ(list->SelectedRows(), std::vector<int>{0});
    EXPECT_TRUE(dlg.Preview()->HasImage());
    EXPECT_TRUE(dlg.PublishSelectedButton()->isEnabled());

    // Rename row 1 by a double click and Enter.
    const QRect cell = list->visualRect(list->model()->index(1, 0));
    // The click goes to the viewport, because visualRect gives the cell in viewport coordinates.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(list->IsEditing());
    list->GetEdit()->setText("Second");
    // Enter closes the editor and writes the new title through to the store's entry, not just to
    // the list.
    QTest::keyClick(list->GetEdit(), Qt::Key_Return);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(tvGetReportEntry(store, 1)->m_title, "Second");

    // Two rows selected: no preview; Publish Selected sends them in row order.
    list->clearSelection();
    // Row 2 is selected before row 0, so the order "One", "Three" checked below can only come from
    // the rows and not from the order of selection.
    list->selectRow(2);
    // Select without Clear adds row 0 to the selection and leaves row 2 in it.
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(dlg.Preview()->HasImage());
    QTest::mouseClick(dlg.PublishSelectedButton(), Qt::LeftButton);
    QTest::mouseClick(dlg.PublishAllButton(), Qt::LeftButton);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0], (std::vector<std::string>{"One", "Three"}));
    EXPECT_EQ(published[1], (std::vector<std::string>{"One", "Second", "Three"}));

    // Delete: No keeps them, Yes removes them.
    m_sink->Script(uiAnswer::No);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(store.Count(), 3);
    m_sink->Script(uiAnswer::Yes);
    // The refused deletion left rows 0 and 2 selected, so the same key now removes "One" and
    // "Three" together.
    QTest::keyClick(list, Qt::Key_Delete);
    // The sink was not cleared in between, so both questions are on record.
    EXPECT_EQ(m_sink->ShownIds(), (std::vector<int>{tvStrDeleteSelectedItems, tvStrDeleteSelectedItems}));
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(tvGetReportEntry(store, 0)->m_title, "Second");
    EXPECT_TRUE(dlg.PublishSelectedButton()->isEnabled()); // an entry remains
    list->selectRow(0);
    m_sink->Script(uiAnswer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    // With the last entry gone there is nothing to publish or preview, yet the dialog stays open.
    EXPECT_FALSE(dlg.PublishSelectedButton()->isEnabled());
    EXPECT_FALSE(dlg.Preview()->HasImage());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(tvReportDialogsTest, ManagerOfAnEmptyStoreOnlySaysSo) {
    // The call has to return by itself: it shows the message and opens no dialog, which nobody
    // would be here to close.
    tvRunReportManager(store, nullptr);
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{tvStrReportManagerEmpty});
}

} // namespace
