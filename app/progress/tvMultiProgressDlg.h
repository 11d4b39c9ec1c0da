#pragma once
// The progress window: two lines of text with their details, a bar of 0..100 and Cancel. Cancel (a click,
// Escape or the window's close button) only clears the continue flag; the window stays until its
// indicator ends. Return and Space do nothing here, so a key meant for another window cannot cancel a run.

#include "tvProgressModel.h"

#include <QDialog>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

class tvMultiProgressDlg : public QDialog, public tvProgressView {
public:
    tvMultiProgressDlg(tvProgressDialogModel& model, QWidget* mainWindow);
    ~tvMultiProgressDlg() override;

    void Show() override;
    void PostBarUpdate() override;
    void SetText(int field, const std::string& text) override;
    void SetCaption(const std::string& text) override;
    void ProcessEvents() override;

    QProgressBar* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* Field(int field) const;
    // Bar updates the window has handled.
    long HandledUpdates() const { return m_handled.load(); }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs f on the window's thread: at once there, queued from any other.
    template <class F> void OnOwnThread(F f);

    tvProgressDialogModel& m_model;
    QWidget* m_mainWindow;
    QLabel* m_fields[4] = {};
    QLabel* m_note = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    std::atomic<long> m_handled{0};
};

// The window that progress dialogs centre on; null for the application's active window.
void tvSetProgressMainWindow(QWidget* mainWindow);
// Gives every new progress dialog its window (the program does this at start-up unless in batch mode).
void tvInstallProgressWindows();
// True while a progress dialog is open: close and quit are ignored then.
bool tvIsProgressBusy();
