#pragma once
// The "Opening Model..." dialog: modeless over the main window while a model loads, with a bar, a text
// and a Cancel button that only a click or Escape presses (Return and Space do not, so a key meant for
// another window cannot stop the loading).

#include "tvDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

class tvOpenPartNotifyDlg : public tvDialog {
public:
    static constexpr int kDialogId = 134;
    static constexpr int kCancelId = 1270;
    static constexpr int kProgressId = 1271;
    static constexpr int kTextId = 1272;

    explicit tvOpenPartNotifyDlg(QWidget* parent = nullptr);

    // Shown at the centre of the main window's client area, bar at 0, not cancelled.
    void Show(QWidget* mainWindow);
    void SetPercent(int percent);
    bool IsCancelled() const { return m_cancelled; }
    QPushButton* CancelButton() const { return m_cancel; }
    QProgressBar* ProgressBar() const { return m_bar; }

    // Cancel hides the dialog; the loading sees it at its next step.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Return and Space never reach the button either.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cancel();

    QPushButton* m_cancel;
    QProgressBar* m_bar;
    QLabel* m_text;
    bool m_cancelled = false;
};
