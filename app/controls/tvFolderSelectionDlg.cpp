/*
 * Sets up Qt's file dialog as a folder picker with its own caption and button texts, and hands the
 * folder on display to the caller on Select.
 */
#include "tvFolderSelectionDlg.h"

#include "tvControlStrings.h"

#include "uiStringTable.h"

tvFolderSelectionDlg::tvFolderSelectionDlg(std::string* folder, int captionId, QWidget* parent)
    : QFileDialog(parent), m_folder(folder) {
    tvRegisterControlStrings();
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(QString::fromStdString(uiLoadString(captionId)));
    setLabelText(QFileDialog::Accept, QString::fromStdString(uiLoadString(tvStrSelect)));
    setLabelText(QFileDialog::Reject, QString::fromStdString(uiLoadString(tvStrCancel)));
}

void tvFolderSelectionDlg::accept() {
    // Written only here, so cancelling leaves the caller's string as it was; a null pointer skips
    // the write.
    if (m_folder) *m_folder = directory().absolutePath().toStdString();
    // Bypasses QFileDialog::accept, which would examine the typed name and might not close the
    // dialog.
    QDialog::accept();
}
