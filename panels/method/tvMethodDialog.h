#pragma once
// The program's method dialog: the shell's method choices with a modal window ("&Ray Method",
// "&Sphere Method", the hidden "Multi-Ray", the sphere's display option, "Ignore Thickness at Edges" with
// its threshold) whose logic is tvMethodChoice.

#include "tvSelectMethodDlg.h"

#include <memory>

class tvMethodDialogWnd;

class tvMethodDialog : public tvSelectMethodDlg {
public:
    // The method and the display option from the options sheet's preferences.
    tvMethodDialog(int method, int displayOption);
    ~tvMethodDialog() override;

    int DoModalWithCaption(const std::string& caption) override;
    bool IsOpen() const override { return m_window != nullptr; }
    void EndCancel() override;

    // The open window (tests drive it); null while closed.
    tvMethodDialogWnd* GetWindow() const { return m_window; }

private:
    tvMethodDialogWnd* m_window = nullptr; // lives only inside DoModalWithCaption
};

// A tool document's method dialog with the options sheet's preferred method (0 Ray, 1 Sphere) and display
// option; 0 and 0 without an options sheet.
std::unique_ptr<tvSelectMethodDlg> tvNewMethodDialog();
