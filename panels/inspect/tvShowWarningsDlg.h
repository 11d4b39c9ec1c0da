#pragma once
// "Warning": a message with "&Yes", "&No" and "Do not show again", whose answer is kept per warning key.
// Callers ask tvIsWarningEnabled first and show the dialog only when the warning is enabled.

#include "tvDialog.h"

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

class tvShowWarningsDlg : public tvDialog {
public:
    // Keys longer than 99 characters are cut there.
    tvShowWarningsDlg(const std::string& message, const std::string& key, QWidget* parent = nullptr);

    // QDialog::Accepted for "&Yes", QDialog::Rejected for "&No".
    int DoModal() { return exec(); }

    QCheckBox* DoNotShowBox() const { return m_doNotShow; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }

private:
    void Answer(bool yes);

    std::string m_key;
    QLabel* m_message = nullptr;
    QCheckBox* m_doNotShow = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};
