// The thickness checker in a real 3D view, off screen: the bundled example part opened, measured by the
// ray method, and drawn by the checker's view in place of the plain mesh.
#include "CNativeTVApp.h"
#include "tckDoc.h"
#include "tckRenderer.h"
#include "tckTool.h"
#include "tckView.h"
#include "tv3DView.h"
#include "tvToolInView.h"

#include "hvpexLibrary.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

bool IsBackground(QRgb p) {
    return std::abs(qRed(p) - 20) <= 3 && std::abs(qGreen(p) - 60) <= 3 && std::abs(qBlue(p) - 200) <= 3;
}
} // namespace

TEST(tckViewGl, CheckedExampleIsDrawnByTheCheckersView) {
    tvToolInView shown("tckviewgl");
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Thickness,
                            .tool = tvToolOf<tckTool>(),
                            .model = TAVRIN_EXAMPLES "/plate_with_hole.stl",
                            .width = 240,
                            .height = 180,
                            // the default look-and-feel, as the opening gives it
                            .cadSystem = ""}))
        << shown.failure;
    tv3DView* view = shown.view;
    qmMetaTool* tool = shown.tool;
    const tvStepLog& log = shown.log;
    shown.app->StartTool(tool, tckTool::kCmdRun);
    auto* toolDoc = static_cast<tckDoc*>(tool->GetActiveDoc());
    ASSERT_TRUE(toolDoc->AreResultsValid());
    double min = -1, max = -1;
    toolDoc->GetRange(min, max);
    EXPECT_NEAR(min, 2.0, 1e-6); // the plate's thickness

    view->ResetView();
    QApplication::processEvents();
    view->Render();
    const QImage image = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) image.save(keep);
    EXPECT_TRUE(IsBackground(image.pixel(12, 12)));
    EXPECT_FALSE(IsBackground(image.pixel(120, 90 - 30))) << std::hex << image.pixel(120, 60);

    // The run left the view in probe mode: a probe at the plate shows its thickness in the status bar.
    EXPECT_EQ(view->GetCadMode(), 6);
    auto* toolView = static_cast<tckView*>(toolDoc->GetViewFor());
    ASSERT_NE(toolView, nullptr);
    toolView->OnProbe(0, 120, 60);
    ASSERT_NE(toolView->GetRenderer().GetProbedFacet(), nullptr);
    view->Render();
    auto readout = std::find_if(log.steps.begin(), log.steps.end(), [](const std::string& s) {
        return s.rfind("thickness read-out 2.000 at", 0) == 0;
    });
    EXPECT_NE(readout, log.steps.end());
    // Ending the analysis goes back to select mode.
    toolDoc->EndAnalysis();
    EXPECT_NE(view->GetCadMode(), 6);
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
