// The thickness checker as a person sees it on a real display: the example plate measured by the ray
// method, the model in the 3D view coloured in the colour band's colours, and the side panel beside it
// with its three sections and the legend's bands.

#include "CChildFrame.h"
#include "CNativeFormView.h"
#include "CNativeTVApp.h"
#include "tckDoc.h"
#include "tckTool.h"
#include "tv3DView.h"
#include "tvCollapsiblePanel.h"
#include "tvColorBandStaticCtrl.h"
#include "tvPanelDlgColorBand.h"
#include "tvSplitterWnd.h"
#include "tvToolInView.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

constexpr QRgb kBackground = qRgb(20, 60, 200);

bool IsBackground(QRgb p) {
    return std::abs(qRed(p) - 20) <= 3 && std::abs(qGreen(p) - 60) <= 3 && std::abs(qBlue(p) - 200) <= 3;
}

// The hue (0..359) of a colour; -1 for a grey.
int Hue(QRgb p) {
    return QColor(p).hsvHue();
}

int HueDistance(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}
} // namespace

TEST(tckPanelsOnScreen, TheCheckedPlateIsColouredInTheBandColoursBesideItsSidePanel) {
    // The model's frame as the program makes it: the form view on the left, the 3D view on the right.
    tvToolInView shown("tckpanels");
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Thickness,
                            .tool = tvToolOf<tckTool>(),
                            .model = TAVRIN_EXAMPLES "/plate_with_hole.stl",
                            .width = 720,
                            .height = 480,
                            .host = tvViewHost::ChildFrame,
                            .activeView = false}))
        << shown.failure;
    QWidget& main = *shown.window;
    CChildFrame* child = shown.child;
    tv3DView* view = shown.view;
    qmMetaTool* tool = shown.tool;
    EXPECT_EQ(child->GetSplitter()->GetColumnWidth(0), 0) << "no pages: the left column is closed";
    shown.app->StartTool(tool, tckTool::kCmdRun);
    auto* toolDoc = static_cast<tckDoc*>(tool->GetActiveDoc());
    ASSERT_TRUE(toolDoc->AreResultsValid());

    // The side panel: page 189 of the frame's form view, with its three sections in order, in the left
    // column beside the 3D view.
    auto* side =
        dynamic_cast<tvCollapsiblePanel*>(child->GetNativeFormView()->FindPage(tvCollapsiblePanel::kPageId));
    ASSERT_NE(side, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(side->isVisible());
    EXPECT_GE(child->GetSplitter()->GetColumnWidth(0), tvCollapsiblePanel::kClientWidth);
    EXPECT_LE(side->mapTo(&main, QPoint(side->width(), 0)).x(), view->mapTo(&main, QPoint(0, 0)).x());
    ASSERT_EQ(side->Layout().GetSectionCount(), 3);
    EXPECT_EQ(side->Layout().GetSection(0).caption, "Method");
    EXPECT_EQ(side->Layout().GetSection(1).caption, "Results");
    EXPECT_EQ(side->Layout().GetSection(2).caption, "Summary");
    QApplication::processEvents();
    // The three sections are taller than the pane: its scroll bar is shown inside the page.
    EXPECT_GT(side->Layout().GetScrollRange(), 0);
    EXPECT_TRUE(side->ScrollBar()->isVisible());
    EXPECT_LE(side->ScrollBar()->geometry().right(), side->width() - 1);
    auto* bands = dynamic_cast<tvPanelDlgColorBand*>(toolDoc->GetColorBandPanel());
    ASSERT_NE(bands, nullptr);
    const int n = bands->GetBandCount();
    ASSERT_GE(n, 1);
    double min = -1, max = -1;
    bands->GetMin(min);
    bands->GetMax(max);
    double lo = -1, hi = -1;
    toolDoc->GetRange(lo, hi);
    EXPECT_DOUBLE_EQ(min, lo);
    EXPECT_DOUBLE_EQ(max, hi);
    EXPECT_GT(bands->GetTotalArea(), 0.0);

    view->ResetView();
    QApplication::processEvents();
    view->Render();
    const QImage image = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) {
        image.save(keep);
        main.grab().save(QString(keep) + ".window.png");
    }

    // Every model pixel takes the hue of a band colour; the plate (2.0 thick almost everywhere) mostly
    // that of the band holding 2.0.
    std::vector<int> bandHues;
    for (int i = 0; i < n; ++i) {
        double rgb[3];
        bands->GetBandColor(i, rgb);
        bandHues.push_back(Hue(qRgb(int(rgb[0]), int(rgb[1]), int(rgb[2]))));
    }
    std::map<int, int> perBand;
    int model = 0, offBand = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (IsBackground(p) || Hue(p) < 0) continue;
            ++model;
            int best = -1, bestDistance = 360;
            for (int i = 0; i < n; ++i)
                if (HueDistance(Hue(p), bandHues[i]) < bestDistance) {
                    bestDistance = HueDistance(Hue(p), bandHues[i]);
                    best = i;
                }
            if (bestDistance > 12)
                ++offBand;
            else
                ++perBand[best];
        }
    ASSERT_GT(model, 500);
    EXPECT_LT(offBand, model / 20);
    double rgb[3];
    bool found = false;
    bands->ColorOfValue(2.0, rgb, found);
    ASSERT_TRUE(found);
    int plateBand = -1;
    for (int i = 0; i < n; ++i) {
        double c[3];
        bands->GetBandColor(i, c);
        if (c[0] == rgb[0] && c[1] == rgb[1] && c[2] == rgb[2]) plateBand = i;
    }
    EXPECT_GT(perBand[plateBand], model / 2);

    // The legend as drawn: each band's rows in its colour.
    tvColorBandStaticCtrl* legend = bands->Legend();
    const QImage strip = legend->grab().toImage();
    for (int i = 0; i < legend->GetIntervalCount(); ++i) {
        const int y = static_cast<int>((i + 0.5) * strip.height() / legend->GetIntervalCount());
        double c[3];
        bands->GetBandColor(i, c);
        EXPECT_EQ(strip.pixel(strip.width() / 2, y), qRgb(int(c[0]), int(c[1]), int(c[2]))) << "band " << i;
    }
}
