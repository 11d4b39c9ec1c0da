#pragma once
// The report file dialog: a file dialog with one extra check box, "Open using default XSL", offered for
// the first file type only.

#include "tvXslChoice.h"

#include <QFileDialog>

#include <string>

class QCheckBox;

class tvCustomFileDlg : public QFileDialog {
public:
    // filter in the program's form ("text|pattern|...||"); flags are uiFileDialogFlag bits.
    tvCustomFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName,
                    unsigned flags, const std::string& filter, QWidget* parent = nullptr);

    // True when the user asked to open the result with the default stylesheet.
    bool OpenWithDefaultXsl() const { return m_choice.Result(); }
    QCheckBox* CheckBox() const { return m_checkBox; }
    // 0-based index of the file type selected.
    int SelectedFilterIndex() const;

protected:
    void accept() override;

private:
    void OnTypeChanged();

    QCheckBox* m_checkBox; // a child of the dialog
    tvXslChoice m_choice;
};
