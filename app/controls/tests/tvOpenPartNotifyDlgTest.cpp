// The "Opening Model..." dialog cancels by a click on Cancel or by Escape, never by Return or Space.

#include "tvOpenPartNotifyDlg.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(tvOpenPartNotifyDlg, ReturnAndSpaceDoNotCancelAClickAndEscapeDo) {
    QWidget main;
    main.resize(800, 600);
    main.show();
    tvOpenPartNotifyDlg dialog;
    dialog.Show(&main);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Opening Model...");
    EXPECT_EQ(dialog.ProgressBar()->minimum(), 0);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 100);
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);
    // Centred on the main window.
    EXPECT_LE((dialog.geometry().center() - main.geometry().center()).manhattanLength(), 2);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(&dialog, key);
        QTest::keyClick(dialog.CancelButton(), key);
        EXPECT_FALSE(dialog.IsCancelled()) << key;
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_FALSE(dialog.isVisible());

    // Shown again for the next model: not cancelled, until Escape.
    dialog.Show(&main);
    dialog.SetPercent(40);
    EXPECT_FALSE(dialog.IsCancelled());
    EXPECT_EQ(dialog.ProgressBar()->value(), 40);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_FALSE(dialog.isVisible());
}
