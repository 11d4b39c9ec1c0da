// The 3D section's critical-region panel in a real window over a real 3D view: the example part cut on
// its middle plane, its section listed, a region selected (the camera turns to look at it along its
// normal), the plane stepped with "<<" and ">>" and the regions of the new plane drawn; the panel's
// stepping controls grabbed.
#include "ILumoCamera.h"
#include "Sec3DExampleInView.h"
#include "tvCriticalPanelFormView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvDisplayMesh.h"

#include "hvpexGeometry.h"
#include "hvpexLibFacet.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// The regions' olive (0x000A8080), whatever the lighting does to its brightness.
bool Olive(QRgb p) {
    return qRed(p) > qBlue(p) + 40 && qGreen(p) > qBlue(p) + 40 && std::abs(qRed(p) - qGreen(p)) < 30;
}

// Dark (text) pixels inside the widget's rectangle of the grabbed panel.
int DarkPixels(const QImage& image, const QWidget& widget) {
    const QRect r = widget.geometry().translated(widget.parentWidget()->mapTo(widget.window(), QPoint()));
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}
} // namespace

TEST(Sec3DCriticalGui, SelectedRegionFacesTheViewerAndSteppedPlanesAreLocatedAndDrawn) {
    Sec3DExampleInView example("sec3dcriticalgui");
    ASSERT_TRUE(example.ok) << example.failure;
    tv3DView* view = example.view;
    Sec3DDoc* toolDoc = example.toolDoc;
    qmMetaTool* tool = example.tool;
    CNativeTVApp& app = *example.app;
    example.frame->activeView = view;
    tvIPanelDlgSectionPlane* plane = toolDoc->GetSectionPlanePanel();
    plane->SelectPlaneKind(tvCmdPlaneXY);
    plane->Calculate();
    ASSERT_TRUE(toolDoc->HasResults());
    hvpexVec3 start;
    ASSERT_TRUE(plane->GetPlanePoint(start));

    auto* panel = dynamic_cast<tvCriticalPanelFormView*>(tool->GetCriticalPanel(nullptr));
    ASSERT_NE(panel, nullptr);
    panel->resize(640, 520);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    app.SetLocateMode(true);
    panel->Refresh();
    // The panel's own slider fades the model, not only the view and the regions.
    panel->GetVisibilitySlider()->setValue(30);
    ASSERT_NE(example.doc.Model().GetDisplayMesh(), nullptr);
    EXPECT_FLOAT_EQ(example.doc.Model().GetDisplayMesh()->GetOpacity(), 0.3f);
    double min = 0.0, max = 0.0;
    toolDoc->GetRange(min, max);
    panel->GetFirstEdit()->setText(QString::number(max + 1.0, 'f', 2));
    QCheckBox* multiple = panel->GetMultiplePlanesBox();
    ASSERT_TRUE(multiple->isVisible());
    QTest::mouseClick(multiple, Qt::LeftButton, {}, QPoint(8, multiple->height() / 2));
    ASSERT_TRUE(panel->GetMultiplePlanesBox()->isChecked());
    panel->GetOffsetStepEdit()->setText("0.25");
    QTest::mouseClick(panel->GetApplyButton(), Qt::LeftButton);
    tvICriticalRegionList* regions = tool->GetCriticalRegionList();
    ASSERT_GT(regions->GetCount(), 0);
    tvCriticalRegionListCtrl& rows = *panel->GetListCtrl();

    // Selected, a region is looked at along its normal (the eye's axis points along it), its box centre
    // on the eye axis.
    rows.selectRow(0);
    rows.OnRowClicked(0, Qt::NoModifier);
    tvCriticalRegion* region = rows.RegionOfRow(0);
    ASSERT_NE(region, nullptr);
    ASSERT_NE(region->GetRepresentative(), nullptr);
    hvpexVec3 normal;
    region->GetRepresentative()->GetNormal(normal);
    double m[16];
    view->GetCamera()->GetModelView(m);
    const hvpexVec3 towardsViewer(m[2], m[6], m[10]);
    EXPECT_NEAR(hvpexDot(towardsViewer, normal), -1.0, 1e-6)
        << towardsViewer.x << " " << towardsViewer.y << " " << towardsViewer.z;
    const double* box = region->GetBox();
    const hvpexVec3 centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    EXPECT_NEAR(m[0] * centre.x + m[4] * centre.y + m[8] * centre.z + m[12], 0.0, 1e-6);
    EXPECT_NEAR(m[1] * centre.x + m[5] * centre.y + m[9] * centre.z + m[13], 0.0, 1e-6);
    panel->OnDeselect();

    // The stepping controls are drawn, the counter at 0.
    QApplication::processEvents();
    QImage shown = panel->grab().toImage();
    EXPECT_GT(DarkPixels(shown, *panel->GetPlaneUpButton()), 10);
    EXPECT_GT(DarkPixels(shown, *panel->GetPlaneDownButton()), 10);
    EXPECT_EQ(panel->GetPlaneCounterLabel()->text(), "0");

    // ">>" twice and "<<" once: one step from the start, the regions found again on that plane.
    QTest::mouseClick(panel->GetPlaneUpButton(), Qt::LeftButton);
    QTest::mouseClick(panel->GetPlaneUpButton(), Qt::LeftButton);
    QTest::mouseClick(panel->GetPlaneDownButton(), Qt::LeftButton);
    EXPECT_EQ(panel->GetPlaneCounterLabel()->text(), "1");
    hvpexVec3 moved;
    ASSERT_TRUE(plane->GetPlanePoint(moved));
    EXPECT_NEAR((moved - start).Length(), 0.25, 1e-6);
    ASSERT_GT(regions->GetCount(), 0);
    EXPECT_EQ(rows.rowCount(), regions->GetCount());
    for (int i = 0; i < regions->GetCount(); ++i)
        for (hvpexLibFacet* f : regions->GetAt(i)->Facets())
            ASSERT_NEAR(f->Centroid().z, moved.z, 1e-5);

    // Drawn: a point of the new section between the hole and the plate's edge shows the regions' colour.
    view->ResetView();
    QApplication::processEvents();
    const float onSection[3] = {13.0f, 0.0f, static_cast<float>(moved.z)};
    float at[3];
    ASSERT_EQ(view->GetCamera()->Project(onSection, at), 0);
    const int x = static_cast<int>(at[0]), y = static_cast<int>(at[1]);
    ASSERT_TRUE(x > 0 && x < 240 && y > 0 && y < 180) << x << " " << y;
    view->Render();
    const QImage frameImage = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) frameImage.save(keep);
    EXPECT_TRUE(Olive(frameImage.pixel(x, y)))
        << std::hex << frameImage.pixel(x, y) << std::dec << " " << x << " " << y;
    QApplication::processEvents();
    shown = panel->grab().toImage();
    EXPECT_GT(DarkPixels(shown, *panel->GetPlaneCounterLabel()), 3);

    app.SetLocateMode(false);
    panel->hide();
    // A stopped tool leaves the model opaque.
    toolDoc->EndAnalysis();
    EXPECT_FLOAT_EQ(example.doc.Model().GetDisplayMesh()->GetOpacity(), 1.0f);
}

int main(int argc, char** argv) {
    // The 3D view renders into the off-screen context, which reads back the same under Xvfb or not.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
