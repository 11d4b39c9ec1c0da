// The side panel in a real window: what a person sees of its captions and dialogs, a click on a caption,
// and the scroll bar of a column taller than the pane.

#include "tvCollapsiblePanel.h"
#include "tvPanelFactory.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QColor Pixel(QWidget& w, int x, int y) {
    return w.grab().toImage().pixelColor(x, y);
}

QWidget* Dialog(int height, Qt::GlobalColor colour) {
    auto* dialog = new QWidget;
    dialog->resize(200, height);
    dialog->setAutoFillBackground(true);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, colour);
    dialog->setPalette(palette);
    return dialog;
}

class RecordingHost : public tvIPanelHost {
public:
    void AddPanelPage(QWidget* window, int pageId, const std::string& text) override {
        page = window;
        id = pageId;
        title = text;
    }
    void RemovePanelPage(int pageId) override {
        if (pageId == id) page = nullptr;
    }
    void SetPaneWidth(int w) override { width = w; }
    int GetPaneHeight() const override { return 300; }

    QWidget* page = nullptr;
    int id = 0;
    std::string title;
    int width = -1;
};
} // namespace

TEST(tvCollapsiblePanelOnScreen, CaptionsAndDialogsAreDrawnAndACaptionClickCollapses) {
    std::unique_ptr<QWidget> method(Dialog(100, Qt::yellow)), results(Dialog(60, Qt::magenta));
    tvCollapsiblePanel panel;
    RecordingHost host;
    panel.SetHost(&host);
    panel.Create("Thickness Checker");
    EXPECT_EQ(host.page, &panel);
    EXPECT_EQ(host.id, 189);
    EXPECT_EQ(host.title, "Thickness Checker");
    EXPECT_EQ(panel.AddSection("Method", 0, method.get(), 208), 0);
    EXPECT_EQ(panel.AddSection("Results", 0, results.get(), 204), 1);
    panel.FitToFrame();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // Background beside the column, a caption, and the first dialog below its caption.
    EXPECT_EQ(Pixel(panel, 3, 100), QColor(100, 149, 237));
    EXPECT_EQ(Pixel(panel, 60, 36), QColor(200, 215, 245));
    EXPECT_EQ(Pixel(panel, 60, 90), QColor(Qt::yellow));
    // The second caption sits 40 below the first, plus the first dialog.
    const int second = 39 + 100 + 20;
    EXPECT_EQ(Pixel(panel, 60, second + 15), QColor(200, 215, 245));

    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 29));
    EXPECT_FALSE(method->isVisible());
    EXPECT_EQ(Pixel(panel, 60, 90), QColor(Qt::magenta)); // the results dialog moved up
    panel.ExpandSection(method.get(), true);
    EXPECT_TRUE(method->isVisible());
    EXPECT_EQ(Pixel(panel, 60, 90), QColor(Qt::yellow));

    // Everything fits in 300 pixels: the pane is the client's width.
    panel.UpdateWidth();
    EXPECT_EQ(host.width, tvCollapsiblePanel::kClientWidth);
    EXPECT_FALSE(panel.ScrollBar()->isVisible());
    panel.Close();
    EXPECT_EQ(host.page, nullptr);
    EXPECT_EQ(host.width, 0);
}

TEST(tvCollapsiblePanelOnScreen, AColumnTallerThanThePaneScrolls) {
    std::unique_ptr<QWidget> method(Dialog(300, Qt::yellow)), results(Dialog(300, Qt::magenta));
    tvCollapsiblePanel panel;
    RecordingHost host;
    panel.SetHost(&host);
    panel.Create("Thickness Checker");
    panel.AddSection("Method", 0, method.get(), 208);
    panel.AddSection("Results", 0, results.get(), 204);
    panel.SetHeight(200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // 40 x 2 - 1 + 20 + 600 = 699 pixels in 200: (699 - 200) / 4 = 124 steps.
    EXPECT_TRUE(panel.ScrollBar()->isVisible());
    EXPECT_EQ(panel.ScrollBar()->maximum(), 124);
    panel.UpdateWidth();
    EXPECT_EQ(host.width, tvCollapsiblePanel::kClientWidth + 17);
    panel.ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(panel.Layout().GetScrollPos(), 124);
    // Scrolled to the bottom, the second dialog fills the pane's lower part.
    EXPECT_EQ(Pixel(panel, 60, 150), QColor(Qt::magenta));
}

TEST(tvPanelFactory, DeletingANullPanelOnlyClears) {
    tvICollapsiblePanel* panel = nullptr;
    tvDeleteCollapsiblePanel(&panel);
    EXPECT_EQ(panel, nullptr);
    tvNewCollapsiblePanel(&panel);
    ASSERT_NE(panel, nullptr);
    tvDeleteCollapsiblePanel(&panel);
    EXPECT_EQ(panel, nullptr);
    tvIPanelDlg* dialog = nullptr;
    tvDeletePanelDlg(&dialog);
    EXPECT_EQ(dialog, nullptr);
}
