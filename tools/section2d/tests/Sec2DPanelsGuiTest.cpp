// The 2D section tool as a person sees it on a real display: a tube cut along its axis, its two wall
// profiles drawn in the colour band's colours in the 3D view, the side panel beside it with its four
// sections and the legend's bands in the same colours, and the ray probe's arrow on a wall.

#include "CNativeTVApp.h"
#include "ILumoCamera.h"
#include "Sec2DDoc.h"
#include "Sec2DTool.h"
#include "Sec2DView.h"
#include "tv3DView.h"
#include "tvCollapsiblePanel.h"
#include "tvColorBandStaticCtrl.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvPanelDlgCalculateMethod.h"
#include "tvPanelDlgColorBand.h"
#include "tvPanelDlgTransparency.h"
#include "CChildFrame.h"
#include "CNativeFormView.h"
#include "tvToolInView.h"

#include "hvpexEdge.h"
#include "hvpexTestSolids.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

bool IsBackground(QRgb p) {
    return std::abs(qRed(p) - 20) <= 3 && std::abs(qGreen(p) - 60) <= 3 && std::abs(qBlue(p) - 200) <= 3;
}

int HueDistance(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

// Saturated pixels of the frame (every pixel) within 12 degrees of the hue.
int CountHue(const QImage& image, int hue) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (!IsBackground(image.pixel(x, y)) && c.hsvSaturation() > 100 && c.hsvHue() >= 0 &&
                HueDistance(c.hsvHue(), hue) <= 12)
                ++count;
        }
    return count;
}

// The soup as an ASCII STL file.
void WriteStl(const hvpexTest::Soup& soup, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "solid tube\n");
    for (const auto& t : soup.triangles) {
        std::fprintf(f, " facet normal 0 0 0\n  outer loop\n");
        for (const hvpexVec3& p : t)
            std::fprintf(f, "   vertex %.9g %.9g %.9g\n", p.x, p.y, p.z);
        std::fprintf(f, "  endloop\n endfacet\n");
    }
    std::fprintf(f, "endsolid tube\n");
    std::fclose(f);
}
} // namespace

TEST(Sec2DPanelsOnScreen, TheProfilesAreDrawnInTheBandColoursBesideTheSidePanel) {
    tvToolInView shown("sec2dpanels");
    const std::string path = (shown.folder / "tube.stl").string();
    WriteStl(hvpexTest::Tube(10.0, 8.0, 20.0, 50, 4), path);
    // The model's frame as the program makes it: the form view on the left, the 3D view on the right.
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Section2D,
                            .tool = tvToolOf<Sec2DTool>(),
                            .model = path,
                            .width = 720,
                            .height = 520,
                            .host = tvViewHost::ChildFrame}))
        << shown.failure;
    CChildFrame* child = shown.child;
    tv3DView* view = shown.view;
    qmMetaTool* tool = shown.tool;
    const tvStepLog& log = shown.log;
    shown.app->StartTool(tool, Sec2DTool::kCmdStart);
    auto* toolDoc = static_cast<Sec2DDoc*>(tool->GetActiveDoc());
    ASSERT_TRUE(toolDoc->IsRunning());

    // The side panel: a page of the frame's form view with its four sections in order, the plane's expanded.
    auto* side =
        dynamic_cast<tvCollapsiblePanel*>(child->GetNativeFormView()->FindPage(tvCollapsiblePanel::kPageId));
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->Layout().GetSectionCount(), 4);
    EXPECT_EQ(side->Layout().GetSection(0).caption, "Method");
    EXPECT_EQ(side->Layout().GetSection(1).caption, "Plane Definition");
    EXPECT_EQ(side->Layout().GetSection(2).caption, "Results");
    EXPECT_EQ(side->Layout().GetSection(3).caption, "Model Visibility");
    EXPECT_TRUE(side->Layout().GetSection(1).expanded);
    EXPECT_FALSE(side->Layout().GetSection(2).expanded);
    auto* method = dynamic_cast<tvPanelDlgCalculateMethod*>(toolDoc->GetMethodPanel());
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->CaptionLabel()->text(), "Ray Method");

    // Along the axis: strips 2 across and 20 long; the model faint, so the profiles show through it.
    auto* visibility = dynamic_cast<tvPanelDlgTransparency*>(toolDoc->GetTransparencyPanel());
    ASSERT_NE(visibility, nullptr);
    visibility->Slider()->setValue(20);
    toolDoc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneYZ);
    toolDoc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(toolDoc->HasResults());
    EXPECT_FALSE(side->Layout().GetSection(1).expanded);
    EXPECT_TRUE(side->Layout().GetSection(2).expanded);
    auto* bands = dynamic_cast<tvPanelDlgColorBand*>(toolDoc->GetColorBandPanel());
    ASSERT_NE(bands, nullptr);
    {
        // As a choice in the list: the index set, then "activated".
        QComboBox* intervals = bands->Intervals();
        intervals->setCurrentIndex(intervals->findText("2"));
        emit intervals->activated(intervals->currentIndex());
    }
    ASSERT_EQ(bands->GetBandCount(), 2);
    double lo = 0, hi = 0;
    bands->GetMin(lo);
    bands->GetMax(hi);
    EXPECT_NEAR(lo, 2.0 * std::cos(3.14159265358979 / 50), 1e-3);
    EXPECT_NEAR(hi, 20.0, 1e-3);

    // The standard view: both wall strips show through the faint tube.
    view->ResetView();
    QApplication::processEvents();
    view->Render();
    const QImage image = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) {
        image.save(keep);
        shown.window->grab().save(QString(keep) + ".window.png");
    }
    int hues[2];
    for (int i = 0; i < 2; ++i) {
        double rgb[3];
        bands->GetBandColor(i, rgb);
        hues[i] = QColor(int(rgb[0]), int(rgb[1]), int(rgb[2])).hsvHue();
    }
    ASSERT_GT(HueDistance(hues[0], hues[1]), 30);
    // The long sides (thin, band 0) outnumber the strip ends (band 1), which still show.
    const int thin = CountHue(image, hues[0]), ends = CountHue(image, hues[1]);
    EXPECT_GT(thin, 200) << thin << " " << ends;
    EXPECT_GT(ends, 10) << thin << " " << ends;
    EXPECT_GT(thin, ends);

    // The legend beside it, as drawn: the same two colours.
    tvColorBandStaticCtrl* legend = bands->Legend();
    const QImage strip = legend->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const int y = static_cast<int>((i + 0.5) * strip.height() / 2);
        double c[3];
        bands->GetBandColor(i, c);
        EXPECT_EQ(strip.pixel(strip.width() / 2, y), qRgb(int(c[0]), int(c[1]), int(c[2]))) << "band " << i;
    }

    // The ray probe on a strip's lower end: a green line up the strip ending in the ruby cone, and the
    // thickness in the status bar.
    auto* toolView = static_cast<Sec2DView*>(toolDoc->GetView(0));
    ILumoCamera* camera = toolView->GetCamera();
    ASSERT_NE(camera, nullptr);
    hvpexEdge* wall = nullptr;
    Sec2DForEachEdge(toolDoc->GetLibrary(),
                     [&](const Sec2DEdgeName&, hvpexSectionFace*, hvpexLoop*, hvpexEdge* e) {
                         hvpexVec3 m;
                         e->GetMidPoint(m);
                         if (!wall && m.z < 1e-6 && m.y > 8.5 && m.y < 9.5) wall = e;
                     });
    ASSERT_NE(wall, nullptr);
    hvpexVec3 m;
    wall->GetMidPoint(m);
    const float model[3] = {float(m.x), float(m.y), float(m.z)};
    float window[3];
    ASSERT_EQ(camera->Project(model, window), 0);
    toolView->Probe(static_cast<int>(std::lround(window[0])), static_cast<int>(std::lround(window[1])));
    ASSERT_NE(toolView->GetProbedEdge(), nullptr);
    view->Render();
    const QImage probed = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) probed.save(QString(keep) + ".probe.png");
    // Dark red, unlike the band's orange.
    const auto ruby = [](QRgb p) {
        return qRed(p) > 40 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p);
    };
    int conePixels = 0, before = 0;
    for (int y = 0; y < probed.height(); ++y)
        for (int x = 0; x < probed.width(); ++x) {
            conePixels += ruby(probed.pixel(x, y)) ? 1 : 0;
            before += ruby(image.pixel(x, y)) ? 1 : 0;
        }
    EXPECT_GT(conePixels, before + 5) << before << " " << conePixels;
    bool readout = false;
    for (const std::string& step : log.steps)
        readout = readout || step.rfind("thickness read-out 20.000", 0) == 0;
    EXPECT_TRUE(readout);
}
