#pragma once
// A folder picker: the user opens a folder in the list and presses Select; no file is chosen.

#include <QFileDialog>

#include <string>

class tvFolderSelectionDlg : public QFileDialog {
public:
    // captionId: string id of the caption. folder receives the chosen folder when the dialog ends with OK.
    tvFolderSelectionDlg(std::string* folder, int captionId, QWidget* parent = nullptr);

    // QDialog::Accepted when the user pressed Select.
    int DoModal() { return exec(); }

protected:
    // Select takes the folder shown, whatever is typed or highlighted.
    void accept() override;

private:
    std::string* m_folder; // the caller's
};
