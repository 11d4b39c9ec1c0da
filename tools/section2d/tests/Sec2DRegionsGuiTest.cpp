// The 2D section's critical regions on a display: the example part cut on its middle plane, the
// profile's regions listed in the region panel, one picked in the 3D view and drawn in the selection's
// blink colour over its yellow.
#include "CNativeTVApp.h"
#include "ILumoCamera.h"
#include "Sec2DDoc.h"
#include "Sec2DTool.h"
#include "Sec2DView.h"
#include "sec2dCriticalRegion.h"
#include "tv3DView.h"
#include "tvCriticalPanelFormView.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvPanelDlgTransparency.h"
#include "tvToolInView.h"

#include "hvpexEdge.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Pixels within two of the point that pass the test.
template <class Test> int Around(const QImage& image, int x, int y, Test test) {
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            n += test(image.pixel(x + dx, y + dy)) ? 1 : 0;
    return n;
}

// A region's own colour, 0x0000FFFF, blended at the model's visibility over the grey profile.
bool Yellow(QRgb p) {
    return qRed(p) > 150 && std::abs(qRed(p) - qGreen(p)) < 20 && qBlue(p) < qRed(p) - 80;
}

// The blinking selection's magenta or red over it.
bool Blink(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < qRed(p) - 50;
}
} // namespace

TEST(Sec2DRegionsGui, TheProfilesRegionsAreListedAndThePickedOneIsDrawnSelected) {
    tvToolInView shown("sec2dgui");
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Section2D,
                            .tool = tvToolOf<Sec2DTool>(),
                            .model = TAVRIN_EXAMPLES "/plate_with_hole.stl"}))
        << shown.failure;
    tv3DView* view = shown.view;
    CNativeTVApp& app = *shown.app;
    qmMetaTool* tool = shown.tool;
    app.StartTool(tool, Sec2DTool::kCmdStart);
    auto* toolDoc = static_cast<Sec2DDoc*>(tool->GetActiveDoc());
    ASSERT_TRUE(toolDoc->IsRunning());
    toolDoc->GetMethodDialog()->m_method = 0;
    toolDoc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXY);
    toolDoc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(toolDoc->HasResults());
    view->ResetView();
    double min = 0, max = 0;
    toolDoc->GetRange(min, max);

    // Every measured edge lies below a limit above the thickest: the outer loop and the hole are listed.
    auto* critical = dynamic_cast<tvCriticalPanelFormView*>(tool->GetCriticalPanel(nullptr));
    ASSERT_NE(critical, nullptr);
    critical->resize(640, 420);
    critical->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(critical));
    app.SetLocateMode(true);
    critical->Refresh();
    // See-through, so that the profile inside the plate shows.
    auto* visibility = dynamic_cast<tvPanelDlgTransparency*>(toolDoc->GetTransparencyPanel());
    ASSERT_NE(visibility, nullptr);
    visibility->Slider()->setValue(30);
    critical->GetVisibilitySlider()->setValue(30);
    critical->GetFirstEdit()->setText(QString::number(max + 1.0, 'f', 2));
    critical->OnApply();
    tvICriticalRegionList* regions = tool->GetCriticalRegionList();
    ASSERT_NE(regions, nullptr);
    ASSERT_GE(regions->GetCount(), 2);
    tvCriticalRegionListCtrl& rows = *critical->GetListCtrl();
    EXPECT_EQ(rows.rowCount(), regions->GetCount());
    EXPECT_EQ(critical->GetCountLabel()->text().toInt(), regions->GetCount());
    EXPECT_EQ(rows.horizontalHeaderItem(tvCriticalRegionListCtrl::ColSize)->text().toStdString(),
              "Length (" + tvGetUnitName() + ")");

    // The window point of the first region's representative edge.
    auto* region = static_cast<sec2dCriticalRegion*>(regions->GetAt(0));
    hvpexEdge* rep = region->GetRepresentativeEdge();
    ASSERT_NE(rep, nullptr);
    auto* toolView = static_cast<Sec2DView*>(toolDoc->GetView(0));
    ASSERT_NE(toolView->GetCamera(), nullptr);
    hvpexVec3 m;
    rep->GetMidPoint(m);
    const float world[3] = {float(m.x), float(m.y), float(m.z)};
    float window[3];
    ASSERT_EQ(toolView->GetCamera()->Project(world, window), 0);
    const int x = int(std::lround(window[0])), y = int(std::lround(window[1]));
    ASSERT_GT(x, 2);
    ASSERT_GT(y, 2);
    ASSERT_LT(x, 317);
    ASSERT_LT(y, 237);

    view->Render();
    const QImage unselected = view->GrabFrame();
    EXPECT_GT(Around(unselected, x, y, Yellow), 0) << std::hex << unselected.pixel(x, y);
    EXPECT_EQ(Around(unselected, x, y, Blink), 0);
    critical->PickRegion(x, y);
    ASSERT_EQ(regions->GetSelected(), region);
    ASSERT_EQ(rows.selectionModel()->selectedRows().size(), 1);
    // A click on the picked row makes the region the shown one: it blinks.
    rows.OnRowClicked(rows.selectionModel()->selectedRows().front().row(), Qt::NoModifier);
    EXPECT_TRUE(region->IsSelected());
    EXPECT_TRUE(region->IsBlinking());
    // The camera has turned to the region: it sits where the new view projects it, inside the window.
    view->Render();
    ASSERT_EQ(toolView->GetCamera()->Project(world, window), 0);
    const int sx = int(std::lround(window[0])), sy = int(std::lround(window[1]));
    ASSERT_GT(sx, 2);
    ASSERT_GT(sy, 2);
    ASSERT_LT(sx, 317);
    ASSERT_LT(sy, 237);
    const QImage selected = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) selected.save(keep);
    EXPECT_GT(Around(selected, sx, sy, Blink), 0) << std::hex << selected.pixel(sx, sy);
    critical->OnDeselect();
    EXPECT_EQ(regions->GetSelected(), nullptr);
    app.SetLocateMode(false);
    critical->hide();

    toolDoc->EndAnalysis();
}

int main(int argc, char** argv) {
    // The 3D view renders into its off-screen context here, so the frame can be read back anywhere.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
