/*
 * Checks the inspection logic and its dialogs without a person at the screen. The plain functions
 * are called directly; the dialogs are driven through their accessors and button clicks, and modal
 * runs are answered by timers queued beforehand. The fixture installs a recording message sink, so
 * a refused input shows up as a recorded message, and the file test installs a scripted file
 * dialog in the same way. Both are put back afterwards.
 */
#include "tvDebugToolDlg.h"
#include "tvInspectModels.h"
#include "tvShowWarningsDlg.h"
#include "tvThicknessAtCoordDlg.h"
#include "tvWarnings.h"

#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexTestSolids.h"
#include "qmMetaDoc.h"
#include "tvDisplayPrecision.h"
#include "uiColorDialog.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiSettings.h"
#include "uiTempConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
class InspectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The thickness test compares formatted text, so the precision must be fixed: 6.5 reads
        // "6.50".
        tvSetDecimalPlaces(2);
        auto sink = std::make_unique<uiScriptedMessageSink>();
        // Ownership of the sink moves away below; this raw pointer stays usable until TearDown
        // puts the previous sink back.
        m_sink = sink.get();
        m_previousSink = uiSetMessageSink(std::move(sink));
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previousSink)); }
    uiTempConfig m_config;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previousSink;
};
} // namespace

// Each case starts from the same old point. A refused text must leave it alone, so those rows
// expect 7, 8, 9 again. The accepted numbers are exact in binary, which is why plain equality is
// enough.
TEST(tvInspectModels, CoordinateTextTable) {
    struct Case {
        const char* text;
        bool read;
        hvpexVec3 point;
    };
    const hvpexVec3 old{7, 8, 9};
    const Case cases[] = {
        {"1.5, 2, 3", true, {1.5, 2, 3}},
        {"-1.25,0,  .5 ", true, {-1.25, 0, 0.5}},
        {"1e3, 0, 0", false, old},   // no exponents
        {"1, 2", false, old},        // too few
        {"1, 2, 3, 4", false, old},  // too many
        {"1.2.3, 0, 0", false, old}, // not one number
        {"1-2, 0, 0", false, old},
        {"-, 0, 0", false, old},
        {"1,,2", false, old},
        {"", false, old},
        {"1 2, 3, 4", false, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hvpexVec3 p = old;
        EXPECT_EQ(tvParseCoordinates(c.text, p), c.read);
        EXPECT_EQ(p.x, c.point.x);
        EXPECT_EQ(p.y, c.point.y);
        EXPECT_EQ(p.z, c.point.z);
    }
}

TEST_F(InspectTest, RegionStatusTextsAndTheCommentLimit) {
    EXPECT_EQ(tvRegionStatusText(0), "");
    EXPECT_EQ(tvRegionStatusText(1), "Not Inspected");
    EXPECT_EQ(tvRegionStatusText(2), "Relevant");
    EXPECT_EQ(tvRegionStatusText(3), "Irrelevant");
    EXPECT_EQ(tvRegionStatusText(4), "");
    EXPECT_TRUE(tvAcceptRegionComment(std::string(255, 'c')));
    EXPECT_TRUE(m_sink->ShownIds().empty());
    m_sink->Clear();
    // Each character takes two bytes, so 255 of them make 510 bytes and are still accepted: the
    // limit counts characters.
    std::string umlauts;
    for (int i = 0; i < 255; ++i)
        umlauts += "\xC3\xA4";
    EXPECT_TRUE(tvAcceptRegionComment(umlauts));
    EXPECT_FALSE(tvAcceptRegionComment(std::string(256, 'c')));
    EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{199});
}

TEST_F(InspectTest, WarningsShowUntilSuppressedAndCountUnreadableValuesAsShow) {
    // Neither possible answer, so the 1 below proves that the call wrote the flag.
    int flag = -5;
    tvIsWarningEnabled("Continuous", flag);
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(uiSettings().WriteString(kWarningsGroup, "Continuous", "abc"));
    tvIsWarningEnabled("Continuous", flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(tvStoreWarningChoice("Continuous", true));
    tvIsWarningEnabled("Continuous", flag);
    EXPECT_EQ(flag, 0);
    // Another key is unaffected by the choice stored for the first.
    tvIsWarningEnabled("CriticalReset", flag);
    EXPECT_EQ(flag, 1);
    // "Show All Warnings" deletes the subkey.
    ASSERT_TRUE(uiSettings().RemoveGroup(kWarningsGroup));
    tvIsWarningEnabled("Continuous", flag);
    EXPECT_EQ(flag, 1);
}

TEST_F(InspectTest, WarningDialogNoWithDoNotShowAgainSuppressesTheWarning) {
    {
        tvShowWarningsDlg dialog("Continue?", "CriticalReset");
        // Queued before DoModal, since exec blocks until the dialog ends; the timer fires inside
        // its event loop and answers.
        QTimer::singleShot(0, [&] {
            dialog.DoNotShowBox()->setChecked(true);
            dialog.NoButton()->click();
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    }
    int flag = 1;
    tvIsWarningEnabled("CriticalReset", flag);
    EXPECT_EQ(flag, 0);
    // The new dialog's box starts unticked, so answering it stores "show" and lifts the earlier
    // suppression.
    tvShowWarningsDlg again("Continue?", "CriticalReset");
    QTimer::singleShot(0, [&] { again.YesButton()->click(); });
    EXPECT_EQ(again.DoModal(), QDialog::Accepted);
    tvIsWarningEnabled("CriticalReset", flag);
    EXPECT_EQ(flag, 1);
}

namespace {
// Stands in for a document: it returns the sum of the coordinates, so 1.5, 2, 3 gives 6.5, and
// records each point asked for, so a test can tell that no look-up took place.
class ValueDoc : public qmMetaDoc {
public:
    ValueDoc() : qmMetaDoc(nullptr, nullptr) {}
    double GetValueAt(const hvpexVec3& p) override {
        asked.push_back(p);
        return p.x + p.y + p.z;
    }
    std::vector<hvpexVec3> asked;
};
} // namespace

TEST_F(InspectTest, ThicknessAtCoordinatesShowsTheValueAtAWellTypedPointOnly) {
    ValueDoc doc;
    tvThicknessAtCoordDlg dialog(nullptr, &doc);
    EXPECT_FALSE(dialog.ResultEdit()->isEnabled());
    dialog.CoordinatesEdit()->setText("1.5, 2, 3");
    dialog.OkButton()->click();
    ASSERT_EQ(doc.asked.size(), 1u);
    EXPECT_EQ(dialog.ResultEdit()->text(), "6.50");
    // The exponent is refused before the document is asked: one look-up, the old result and the
    // old point remain.
    dialog.CoordinatesEdit()->setText("1e3, 0, 0");
    dialog.OkButton()->click();
    EXPECT_EQ(doc.asked.size(), 1u);
    EXPECT_EQ(dialog.ResultEdit()->text(), "6.50");
    EXPECT_EQ(m_sink->Shown().size(), 1u); // and says so
    EXPECT_EQ(dialog.GetPoint().x, 1.5);
}

TEST_F(InspectTest, DebugDialogFindsTheTypedFacetAndSavesBothLists) {
    const std::unique_ptr<hvpexLibBody> body = hvpexTest::BuildBody(hvpexTest::BoxPlate(2, 2, 1));
    tvDebugToolDlg dialog;
    dialog.Go(); // no body: nothing
    EXPECT_EQ(dialog.GetSelectedFacet(), nullptr);
    dialog.SetBody(body.get());
    const hvpexLibFacet* expected = body->GetFace(1)->GetFacet(0);
    // Only the facet id is typed; the face field still holds its initial "1", which matches
    // GetFace(1).
    dialog.FacetIdEdit()->setText(QString::number(const_cast<hvpexLibFacet*>(expected)->GetId()));
    dialog.Go();
    EXPECT_EQ(dialog.GetSelectedFacet(), expected);
    dialog.FaceIdEdit()->setText("99");
    dialog.Go(); // no such face: the selection stays
    EXPECT_EQ(dialog.GetSelectedFacet(), expected);
    EXPECT_EQ(tvFindDebugFacet(body.get(), 1, 999999), nullptr);
    dialog.findChild<QPushButton*>("1009")->click();
    EXPECT_EQ(dialog.GetSelectedFacet(), nullptr);

    const std::string path = m_config.Dir() + "/TriangleData.txt";
    auto runner = std::make_unique<uiScriptedFileDialogRunner>();
    // One scripted path for each of the two saves.
    runner->ScriptPath(path);
    runner->ScriptPath(path);
    // Gives access to the recorded requests after ownership has moved; valid until the previous
    // runner is restored.
    auto* requests = runner.get();
    auto previous = uiSetFileDialogRunner(std::move(runner));
    // With both lists empty, only the headings and the blank lines between them are written.
    const std::string headings = "Selected Triangle Details:\n--------------------------\n\n\n"
                                 "Algorithm Related Details:\n--------------------------\n";
    auto read = [&] {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_TRUE(dialog.Save());
    EXPECT_EQ(read(), headings);
    EXPECT_EQ(requests->Requests()[0].fileName, "TriangleData");
    EXPECT_EQ(requests->Requests()[0].defaultExtension, "txt");
    dialog.SetTriangleDetails({"a", "b"});
    dialog.SetAlgorithmDetails({"c"});
    EXPECT_TRUE(dialog.Save());
    // The second save replaces the file's earlier text instead of adding to it.
    EXPECT_EQ(read(), "Selected Triangle Details:\n--------------------------\na\nb\n\n\n"
                      "Algorithm Related Details:\n--------------------------\nc\n");
    uiSetFileDialogRunner(std::move(previous));
}
