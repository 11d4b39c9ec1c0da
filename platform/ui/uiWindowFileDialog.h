#pragma once
// The file-dialog runner of the windowed program: a modal QFileDialog over the active window.

#include "uiFileDialog.h"

class uiWindowFileDialogRunner : public uiFileDialogRunner {
public:
    std::optional<uiFileDialogResult> Run(const uiFileDialogRequest& request) override;
};
