// The model's frame in a real window, as a person sees it: after a thickness run the side panel's pages
// stand in the frame's left column beside the coloured model; locate mode puts the critical-region panel
// in their place and leaving it gives the pages back.

#include "CChildFrame.h"
#include "CNativeFormView.h"
#include "tvCollapsiblePanel.h"
#include "tvControlColors.h"
#include "tvColorFormView.h"
#include "tvMainTestSupport.h"
#include "tvSplitterWnd.h"

#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct Seen {
    int captions = 0;   // the side panel's caption colour, RGB(200, 215, 245)
    int background = 0; // the critical-region panel's own background
    int coloured = 0;   // saturated pixels: the thickness colours
    int shaded = 0;     // grey pixels: the model without its colours
};

// What the screen shows in a part of the window.
Seen Look(const QImage& image, const QRect& part, QRgb panelBackground) {
    Seen seen;
    for (int y = part.top(); y <= part.bottom(); y += 2)
        for (int x = part.left(); x <= part.right(); x += 2) {
            const QColor c(image.pixel(x, y));
            if (c == QColor(200, 215, 245)) ++seen.captions;
            if (c.rgb() == panelBackground) ++seen.background;
            const int hi = std::max({c.red(), c.green(), c.blue()}),
                      lo = std::min({c.red(), c.green(), c.blue()});
            if (hi - lo > 120 && hi > 200) ++seen.coloured;
            if (hi == lo && hi > 100 && hi < 250) ++seen.shaded;
        }
    return seen;
}

QImage Screen(QWidget* window, const char* name) {
    QTest::qWait(300);
    QApplication::processEvents();
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) image.save(QString(keep) + name + ".png");
    return image;
}

// The left column and the 3D view in the window's coordinates.
QRect LeftColumn(CChildFrame* child, QWidget* window) {
    QWidget* left = child->GetFormView();
    return QRect(left->mapTo(window, QPoint(0, 0)), left->size());
}

QRect ViewPart(CChildFrame* child, QWidget* window) {
    QWidget* view = child->GetTVWidget();
    return QRect(view->mapTo(window, QPoint(0, 0)), view->size());
}
} // namespace

TEST(tvFramePanesWindow, SidePanelBesideTheModelAndTheCriticalPanelInItsPlaceWhileLocating) {
    ScopedSink shown;
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    p.frame->showNormal();
    p.frame->resize(1000, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.frame));
    CChildFrame* child = p.frame->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    tvSplitterWnd* splitter = child->GetSplitter();
    QApplication::processEvents();
    EXPECT_EQ(splitter->GetColumnWidth(0), 0) << "no pages yet: the column is closed";

    RunCalculatingMethod(p.frame, 32790);
    ASSERT_NE(child->GetNativeFormView()->FindPage(tvCollapsiblePanel::kPageId), nullptr);
    EXPECT_EQ(splitter->GetShownViewId(), CChildFrame::kFormViewId);
    ASSERT_GT(splitter->GetColumnWidth(0), 200);
    auto* critical = dynamic_cast<tvColorFormView*>(splitter->GetView(2));
    ASSERT_NE(critical, nullptr);
    const QRgb panelBackground = tvToQColor(critical->GetBackgroundColor()).rgb();

    QImage image = Screen(p.frame, "-pages");
    QRect left = LeftColumn(child, p.frame), right = ViewPart(child, p.frame);
    ASSERT_LT(left.right(), right.left());
    Seen pages = Look(image, left, panelBackground), model = Look(image, right, panelBackground);
    EXPECT_GT(pages.captions, 100) << "the side panel's captions on the left";
    EXPECT_GT(model.coloured, 2000) << "the coloured model on the right";
    EXPECT_EQ(model.captions, 0);

    // Locate mode: the thickness checker's critical-region panel in the same place, the model beside it.
    p.frame->GetRoute().Execute(32956);
    ASSERT_TRUE(p.app->IsLocateMode());
    EXPECT_EQ(splitter->GetShownViewId(), 2);
    EXPECT_TRUE(critical->isVisible());
    image = Screen(p.frame, "-locate");
    left = LeftColumn(child, p.frame);
    right = ViewPart(child, p.frame);
    EXPECT_EQ(child->GetFormView(), critical);
    ASSERT_LT(left.right(), right.left());
    const Seen locating = Look(image, left, panelBackground);
    EXPECT_EQ(locating.captions, 0) << "the pages are gone";
    EXPECT_GT(locating.background, 1000) << "the critical-region panel is drawn";
    // Locating shows the model plain beside the panel.
    EXPECT_GT(Look(image, right, panelBackground).shaded, 2000) << "the model on the right";

    // Leaving it (the empty cut-off passes as 0) gives the pages back.
    p.frame->GetRoute().Execute(32956);
    EXPECT_FALSE(p.app->IsLocateMode());
    EXPECT_EQ(splitter->GetShownViewId(), CChildFrame::kFormViewId);
    image = Screen(p.frame, "-back");
    left = LeftColumn(child, p.frame);
    EXPECT_GT(Look(image, left, panelBackground).captions, 100) << "the pages are back";
    EXPECT_FALSE(critical->isVisible());

    // The checker stopped (its command again): no pages, the column closes.
    p.frame->GetRoute().Execute(32790);
    QApplication::processEvents();
    EXPECT_EQ(child->GetNativeFormView()->FindPage(tvCollapsiblePanel::kPageId), nullptr);
    EXPECT_EQ(splitter->GetColumnWidth(0), 0);
    EXPECT_TRUE(shown.sink->Shown().empty());
}
