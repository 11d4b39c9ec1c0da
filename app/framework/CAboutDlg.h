#pragma once
// The About box: the program's version, build day and build code, and its legal notice.

#include "tvDialog.h"

#include <string>

// The version control's text, line by line.
std::string tvAboutVersionText();

class CAboutDlg : public tvDialog {
public:
    static constexpr int kDialogId = 100;
    static constexpr int kVersionId = 1020;
    static constexpr int kLegalId = 1183;

    explicit CAboutDlg(QWidget* parent = nullptr);
};
