// The thickness checker with its real method dialog and panels: a changed method reaches the next run,
// and the summary and the result table show a two-body model's results.

#include "tckFixture.h"

#include "tckColorBand.h"

#include "tvDebugLog.h"
#include "tvDebugToolDlg.h"
#include "tvMethodDialog.h"
#include "tvMethodDialogWnd.h"
#include "tvNullPanels.h"
#include "tvOptionsSheet.h"
#include "tvPanelDlgCalculateMethod.h"
#include "tvPanelDlgSummary.h"
#include "tvSummaryText.h"
#include "uiMessageSink.h"
#include "uiTempConfig.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
constexpr double kTol = 1e-6;

hvpexTest::Soup Shifted(hvpexTest::Soup soup, double dx) {
    for (auto& t : soup.triangles)
        for (hvpexVec3& p : t)
            p.x += dx;
    return soup;
}

// Bands 0-3, 3-6, 6-12 whose areas the thickness checker's colour band computes on the model.
class ModelBands : public tvNullColorBandPanel {
public:
    explicit ModelBands(hvpexLibrary& library) {
        for (double v : {0.0, 3.0, 6.0, 12.0})
            m_records.push_back({v, 0.0, 0.0});
        tckColorBand band;
        band.ComputeBandAreas(library, m_records);
    }
    int GetBandCount() const override { return static_cast<int>(m_records.size()) - 1; }
    void GetBandRange(int i, double& lo, double& hi) const override {
        lo = m_records[static_cast<size_t>(i)].value;
        hi = m_records[static_cast<size_t>(i) + 1].value;
    }
    double GetBandArea(int i) const override { return m_records[static_cast<size_t>(i)].area; }

private:
    std::vector<tvBandBoundary> m_records;
};

// The checker's results under bands of the test's choosing.
class BandedDoc : public qmMetaDoc {
public:
    BandedDoc(tckDoc& doc, tvIPanelDlgColorBand& bands)
        : qmMetaDoc(nullptr, nullptr), m_doc(doc), m_bands(bands) {}
    void GetRange(double& lo, double& hi) override { m_doc.GetRange(lo, hi); }
    double GetAverageInRange(const double& lo, const double& hi) override {
        return m_doc.GetAverageInRange(lo, hi);
    }
    tvIPanelDlgColorBand* GetColorBandPanel() override { return &m_bands; }

private:
    tckDoc& m_doc;
    tvIPanelDlgColorBand& m_bands;
};
} // namespace

TEST_F(tckFixture, MethodChosenInTheDialogReachesTheNextRun) {
    uiTempConfig config;
    // 10 x 10 slab of thickness 2: the ray crosses the sides 10 wide, the sphere fits 2 between the faces.
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 4, 4), 0);
    tckDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    auto* dialog = dynamic_cast<tvMethodDialog*>(doc->GetMethodDialog());
    ASSERT_NE(dialog, nullptr);
    Run();
    ASSERT_TRUE(doc->AreResultsValid());
    double min = -1, max = -1;
    doc->GetRange(min, max);
    EXPECT_NEAR(max, 10.0, kTol);
    auto* methodPanel = dynamic_cast<tvPanelDlgCalculateMethod*>(doc->GetMethodPanel());
    ASSERT_NE(methodPanel, nullptr);
    EXPECT_EQ(methodPanel->CaptionLabel()->text(), "Ray Method");

    bool calculateStartedDisabled = true;
    QTimer::singleShot(0, [&] {
        tvMethodDialogWnd* window = dialog->GetWindow();
        ASSERT_NE(window, nullptr);
        calculateStartedDisabled = !window->CalculateButton()->isEnabled();
        window->SphereButton()->click();
        window->CalculateButton()->click();
    });
    methodPanel->ChangeButton()->click();
    EXPECT_TRUE(calculateStartedDisabled);
    EXPECT_EQ(dialog->GetMethod(), 2);
    ASSERT_TRUE(doc->AreResultsValid());
    doc->GetRange(min, max);
    EXPECT_NEAR(min, 0.0, 2.0);
    EXPECT_LE(max, 2.0 + kTol);
    hvpexLibFace* top = m_doc.GetLibrary()->GetBody(0)->GetFace(1);
    double topMax = 0.0; // facets at the rim fit smaller spheres
    for (int k = 0; k < top->GetFacetCount(); ++k)
        topMax = std::max(topMax, top->GetFacet(k)->GetDisplayValue());
    EXPECT_NEAR(topMax, 2.0, 1e-3);
    EXPECT_NE(RunRecord().find("Method: Sphere-Method\n"), std::string::npos);
    EXPECT_EQ(methodPanel->CaptionLabel()->text(), "Sphere Method (Diameter)");

    // Cancel changes nothing; the hot key while the dialog is open is that Cancel.
    QTimer::singleShot(0, [&] {
        dialog->GetWindow()->RayButton()->click();
        doc->OnToolCommand(tckDoc::kCmdChangeMethod);
    });
    doc->OnToolCommand(tckDoc::kCmdChangeMethod);
    EXPECT_EQ(dialog->GetMethod(), 2);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(tckFixture, SummaryAndResultTableOfATwoBodyModel) {
    // Slabs of thickness 2 and 4, 10 x 10 each and apart: broad faces 2 and 4, sides 10 across.
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2), 0);
    AddBody(Shifted(hvpexTest::BoxPlate(10, 10, 4, 2, 2), 50), 1);
    tckDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    Run();
    ASSERT_TRUE(doc->AreResultsValid());
    auto* summary = dynamic_cast<tvPanelDlgSummary*>(doc->GetSummaryPanel());
    ASSERT_NE(summary, nullptr);
    // 16 broad facets of 2 and of 4, 16 side facets of 10 in each body.
    const double average = (16 * 2.0 + 16 * 4.0 + 32 * 10.0) / 64;
    ASSERT_NEAR(doc->GetAverage(), average, 1e-9);
    EXPECT_EQ(summary->SummaryLabel()->text().toStdString(),
              "Min Thickness:\t2.00 \nMax Thickness:\t10.00 \nAvg Thickness:\t6.50 \nTotal Time:\t" +
                  std::to_string(doc->GetResultCount()) + " Sec");

    // The Results section's own four bands over 2 .. 10: the 2 and 4 walls in the first, the sides in the
    // last.
    const tvResultTable own = tvBuildResultTable(*doc, 2, "mm");
    ASSERT_EQ(own.rows.size(), 4u);
    EXPECT_EQ(own.rows[0][0], " 2.00  -  4.00 ");
    EXPECT_EQ(own.rows[0][1], " 400.00 ");
    EXPECT_EQ(own.rows[3][0], " 8.00  -  10.00");
    EXPECT_EQ(own.rows[3][1], " 240.00 ");
    EXPECT_EQ(own.rows[3][2], " 10.00 ");

    ModelBands bands(*m_doc.GetLibrary());
    BandedDoc banded(*doc, bands);
    const tvResultTable table = tvBuildResultTable(banded, 2, "mm");
    // Areas: broad faces 2 x 100 per body; sides 4 x 10 x 2 and 4 x 10 x 4.
    const std::vector<std::array<std::string, 3>> expected = {
        {" 0.00  -  3.00 ", " 200.00 ", " 2.00  "},
        {" 3.00  -  6.00 ", " 200.00 ", " 4.00  "},
        {" 6.00  -  12.00", " 240.00 ", " 10.00 "},
    };
    EXPECT_EQ(table.rows, expected);
}

TEST_F(tckFixture, DebugControlFileShowsTheDebugDialogUntilTheAnalysisEnds) {
    {
        std::ofstream control(m_folder / "debug.hvn");
        control << m_folder.string() << "\nnodetail\nShow_Debug_UI\n";
    }
    tvSetDebugControlFolder(m_folder.string());
    AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2), 0);
    tckDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    Run();
    tvSetDebugControlFolder({});
    tvDebugToolDlg* debug = doc->GetDebugDialog();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_TRUE(debug->isMinimized());
    doc->EndAnalysis();
    EXPECT_FALSE(debug->isVisible());
}

TEST(tckDocOptions, CriticalLimitsAndTheDialogsMethodComeFromTheOptionsSheet) {
    uiTempConfig config;
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    tvOptionsSheet* sheet = nullptr;
    tvAppParts parts = tvToolTestParts(&log, &frame, tvToolSlot::Thickness, tvToolOf<tckTool>());
    parts.optionsSheet = [&sheet] {
        auto made = std::make_unique<tvOptionsSheet>(nullptr);
        sheet = made.get();
        return made;
    };
    CNativeTVApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(sheet, nullptr);
    tvPreferencesValues preferences;
    preferences.method = 1;
    preferences.thicknessDisplay = 1;
    sheet->Preferences().SetValues(preferences);
    tvColorBandRow sphereRow;
    sphereRow.predefined = 1;
    sphereRow.minValue = 0.5;
    sphereRow.maxValue = 3.0;
    sheet->ColorBand().SetRow(1, sphereRow);

    CNativeTVDoc document;
    tckDoc doc(&document, app.FindTool("Thickness Checker"));
    EXPECT_EQ(doc.GetMethodDialog()->m_method, 1);
    EXPECT_EQ(doc.GetMethodDialog()->m_displayOption, 1);
    double lo = -7, hi = -7;
    doc.GetCriticalLimits(lo, hi);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 3.0);
    doc.GetMethodDialog()->m_method = 0; // the ray row has no pre-defined range: untouched
    lo = hi = -7;
    doc.GetCriticalLimits(lo, hi);
    EXPECT_EQ(lo, -7);
    EXPECT_EQ(hi, -7);
}
