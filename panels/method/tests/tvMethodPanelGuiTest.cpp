// The method panel in a real window: its caption is drawn and changes with the method.

#include "tvPanelDlgCalculateMethod.h"

#include "qmMetaDoc.h"
#include "tvSelectMethodDlg.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class Doc : public qmMetaDoc {
public:
    Doc() : qmMetaDoc(nullptr, nullptr) {}
    tvSelectMethodDlg* GetMethodDialog() override { return &dialog; }
    tvSelectMethodDlg dialog;
};

// Columns of the label's picture that hold a pixel darker than the background: the text's width.
int InkColumns(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) + 60 < qGray(background)) {
                ++columns;
                break;
            }
    return columns;
}
} // namespace

TEST(tvPanelDlgCalculateMethodGui, CaptionIsDrawnAndFollowsTheMethod) {
    Doc doc;
    tvPanelDlgCalculateMethod panel(&doc);
    panel.resize(260, 90);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const int ray = InkColumns(panel.CaptionLabel());
    EXPECT_GT(ray, 20); // "Ray Method"
    doc.dialog.m_method = 1;
    doc.dialog.m_displayOption = 1;
    panel.UpdateCaption();
    QTest::qWait(50);
    EXPECT_GT(InkColumns(panel.CaptionLabel()), ray * 2); // "Sphere Method (Contact Distance)"
}
