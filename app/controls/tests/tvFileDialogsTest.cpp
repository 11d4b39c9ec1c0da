/*
 * Drives the two file dialogs without a user: each test sets a directory or file, calls accept or
 * reject, then reads what the dialog reports or wrote to the caller's string.
 */
#include "tvCustomFileDlg.h"
#include "tvFolderSelectionDlg.h"

#include "tvStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(tvCustomFileDlg, BoxIsOfferedForTheFirstTypeOnly) {
    tvCustomFileDlg dlg(false, "xml", "", 0, "XML Report (*.xml)|*.xml|Text (*.txt)|*.txt||");
    QCheckBox* box = dlg.CheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Open using default XSL");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    // The box is already checked, but the answer stays false until the dialog is accepted.
    EXPECT_FALSE(dlg.OpenWithDefaultXsl());

    // This object name belongs to Qt's own widget dialog, so the lookup relies on the platform's
    // native dialog not being used.
    auto* types = dlg.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so both signals
    // are sent by hand.
    types->setCurrentIndex(1);
    // As a user's choice does.
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    EXPECT_EQ(dlg.SelectedFilterIndex(), 1);
    EXPECT_FALSE(box->isEnabled());

    QTemporaryDir dir;
    dlg.setDirectory(dir.path());
    dlg.selectFile(dir.filePath("report.txt"));
    // accept is public in QDialog but protected in QFileDialog; being virtual, it still runs the
    // dialog's own override.
    static_cast<QDialog&>(dlg).accept();
    EXPECT_FALSE(dlg.OpenWithDefaultXsl()); // checked, but not the first type
}

TEST(tvCustomFileDlg, FirstTypeCheckedOpensWithTheStylesheet) {
    tvCustomFileDlg dlg(false, "xml", "report.xml", 0, "XML Report (*.xml)|*.xml|Text (*.txt)|*.txt||");
    QTemporaryDir dir;
    dlg.setDirectory(dir.path());
    dlg.selectFile(dir.filePath("report.xml"));
    static_cast<QDialog&>(dlg).accept();
    EXPECT_TRUE(dlg.OpenWithDefaultXsl());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(tvFolderSelectionDlg, SelectGivesTheFolderShown) {
    tvRegisterUtilStrings();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Help");
    // The dialog writes to this string through the pointer on accept; cancelling leaves the
    // caller's text alone, as the last case checks.
    std::string folder = "unchanged";
    tvFolderSelectionDlg dlg(&folder, tvStrSelectHelpFolder);
    EXPECT_EQ(dlg.windowTitle(), "Select Help Folder");
    EXPECT_EQ(dlg.labelText(QFileDialog::Accept), "Select");
    EXPECT_EQ(dlg.labelText(QFileDialog::Reject), "Cancel");
    EXPECT_TRUE(dlg.testOption(QFileDialog::ShowDirsOnly));

    dlg.setDirectory(dir.path());
    static_cast<QDialog&>(dlg).accept(); // Select without opening a folder
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath().toStdString());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    std::string second;
    tvFolderSelectionDlg opened(&second, tvStrSelectTutorialsFolder);
    EXPECT_EQ(opened.windowTitle(), "Select Tutorials Folder");
    opened.setDirectory(QDir(dir.path()).filePath("Help"));
    static_cast<QDialog&>(opened).accept();
    EXPECT_EQ(second, QDir(dir.path()).filePath("Help").toStdString());

    std::string untouched = "kept";
    tvFolderSelectionDlg cancelled(&untouched, tvStrSelectHelpFolder);
    cancelled.reject();
    EXPECT_EQ(untouched, "kept");
}

} // namespace
