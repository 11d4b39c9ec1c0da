// Gap analysis in a real 3D view, off screen: two parallel sheets read from STL files, the reference one
// measured against the compare one and drawn in the colour of its gap.
#include "CNativeTVApp.h"
#include "gaDoc.h"
#include "gaTool.h"
#include "gaView.h"
#include "tv3DView.h"
#include "tvToolInView.h"

#include "hvpexLibFacet.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// A 10 x 10 sheet of n x n squares at height z as an ASCII STL, facing up or down.
void WriteSheet(const std::filesystem::path& path, int n, double z, bool up) {
    std::ofstream out(path);
    out << "solid sheet\n";
    const double h = 10.0 / n;
    auto tri = [&](double ax, double ay, double bx, double by, double cx, double cy) {
        out << "facet normal 0 0 " << (up ? 1 : -1) << "\nouter loop\n";
        out << "vertex " << ax << " " << ay << " " << z << "\n";
        if (up)
            out << "vertex " << bx << " " << by << " " << z << "\nvertex " << cx << " " << cy << " " << z
                << "\n";
        else
            out << "vertex " << cx << " " << cy << " " << z << "\nvertex " << bx << " " << by << " " << z
                << "\n";
        out << "endloop\nendfacet\n";
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x0 = i * h, y0 = j * h, x1 = x0 + h, y1 = y0 + h;
            tri(x0, y0, x1, y0, x1, y1);
            tri(x0, y0, x1, y1, x0, y1);
        }
    out << "endsolid sheet\n";
}

// Coloured pixels among every other row and column: the background is white and the compare surface grey.
int CountColoured(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}),
                      lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            n += hi - lo > 40 ? 1 : 0;
        }
    return n;
}
} // namespace

TEST(gaViewGl, TheReferenceSheetIsDrawnInTheColourOfItsGap) {
    tvToolInView shown("gaviewgl");
    WriteSheet(shown.folder / "compare.stl", 6, 2.0, false);
    WriteSheet(shown.folder / "reference.stl", 6, 0.0, true);
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Gap,
                            .tool = tvToolOf<gaTool>(),
                            .model = (shown.folder / "compare.stl").string(),
                            .reference = (shown.folder / "reference.stl").string(),
                            .width = 240,
                            .height = 180,
                            .background = tvRGB(255, 255, 255),
                            .activeView = false}))
        << shown.failure;
    tv3DView* view = shown.view;
    CNativeTVApp& app = *shown.app;
    qmMetaTool* tool = shown.tool;
    auto* gap = static_cast<gaDoc*>(tool->FindDoc(&shown.doc));
    ASSERT_NE(gap, nullptr);
    ASSERT_EQ(gap->GetReferenceBodies().size(), 1u);
    ASSERT_EQ(gap->GetCompareBodies().size(), 1u);
    view->ResetView();
    QApplication::processEvents();
    view->Render();
    const QImage before = view->GrabFrame();

    ASSERT_TRUE(gap->StartAnalysis());
    double lo = 0, hi = 0;
    gap->GetRange(lo, hi);
    EXPECT_NEAR(lo, 2.0, 1e-9);
    EXPECT_NEAR(hi, 2.0, 1e-9);
    // The gap tool becomes the current one (its document already runs, so the start only says so).
    app.StartTool(tool, gaTool::kCmdStart);
    ASSERT_EQ(app.GetCurrentTool(), tool);
    auto* toolView = static_cast<gaView*>(gap->GetView(0));
    view->Render();
    const QImage after = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) after.save(keep);
    EXPECT_EQ(toolView->GetRenderer().GetRebuildCount(), 1);
    EXPECT_EQ(toolView->GetRenderer().InRange().Count(), 72);
    const int colouredBefore = CountColoured(before), colouredAfter = CountColoured(after);
    EXPECT_LT(colouredBefore, 10);
    EXPECT_GT(colouredAfter, 300) << std::hex << after.pixel(120, 90);
    // A second repaint draws from the same buffers.
    view->Render();
    EXPECT_EQ(toolView->GetRenderer().GetRebuildCount(), 1);

    // The facet under the middle of the window is probed: its gap, sphere and label are drawn.
    toolView->GetRenderer().Pick(view->GetCamera(), 120, 90);
    hvpexLibFacet* probed = toolView->GetRenderer().GetProbedFacet();
    ASSERT_NE(probed, nullptr);
    EXPECT_NEAR(probed->GetThickness(), 2.0, 1e-9);
    hvpexVec3 point;
    double value = 0, second = 0;
    EXPECT_TRUE(toolView->GetProbedPoint(point, value, second));
    EXPECT_NEAR(point.z, 0.0, 1e-9);
    view->Render();
    const QImage probedFrame = view->GrabFrame();
    EXPECT_NE(probedFrame, after);
    toolView->GetRenderer().Pick(view->GetCamera(), 2, 2); // the background
    EXPECT_EQ(toolView->GetRenderer().GetProbedFacet(), nullptr);
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
