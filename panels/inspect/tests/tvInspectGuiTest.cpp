// The warning dialog in a real window: its message is drawn and the answer is kept.

#include "tvShowWarningsDlg.h"
#include "tvWarnings.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Uses a shown window and real mouse events, so painting, layout and button connections all take
// part.
TEST(tvShowWarningsDlgGui, MessageIsDrawnAndTheAnswerKept) {
    tvShowWarningsDlg dialog("Continuous mode uses averaging of thickness values.", "GuiTestWarning");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* message = dialog.findChild<QLabel*>("1189");
    ASSERT_NE(message, nullptr);
    const QImage image = message->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    // A pixel counts as ink when it is more than 60 grey levels darker than the corner pixel: on a
    // background of 240, only greys below 180.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) + 60 < qGray(background);
    EXPECT_GT(ink, 100);
    // Aims at the box's left end, because the layout may stretch the widget so that its centre
    // lies beyond the label.
    QTest::mouseClick(dialog.DoNotShowBox(), Qt::LeftButton, {},
                      QPoint(6, dialog.DoNotShowBox()->height() / 2));
    EXPECT_TRUE(dialog.DoNotShowBox()->isChecked());
    QTest::mouseClick(dialog.NoButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    int flag = 1;
    tvIsWarningEnabled("GuiTestWarning", flag);
    EXPECT_EQ(flag, 0);
}
