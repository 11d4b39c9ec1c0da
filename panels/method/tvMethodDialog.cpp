/*
 * Runs the method window modally and publishes its address while it is open, so that a nested call
 * can query or cancel it.
 */
#include "tvMethodDialog.h"

#include "tvMethodDialogWnd.h"

#include "CNativeTVApp.h"
#include "tvOptionsSheet.h"

#include <QApplication>

tvMethodDialog::tvMethodDialog(int method, int displayOption) {
    m_method = method;
    m_displayOption = displayOption;
    m_thresholdText.assign(1, '0');
}

tvMethodDialog::~tvMethodDialog() = default;

int tvMethodDialog::DoModalWithCaption(const std::string& caption) {
    // Set before the window is built, because its constructor reads the caption for the title and
    // the control states.
    m_caption = caption;
    tvMethodDialogWnd window(this, QApplication::activeWindow());
    m_window = &window;
    const int answer = window.exec() == QDialog::Accepted ? kMethodDlgOk : kMethodDlgCancel;
    m_window = nullptr;
    return answer;
}

void tvMethodDialog::EndCancel() {
    // Ends exec in DoModalWithCaption, which then returns kMethodDlgCancel.
    if (m_window) m_window->reject();
}

std::unique_ptr<tvSelectMethodDlg> tvNewMethodDialog() {
    int method = 0, display = 0;
    if (CNativeTVApp* app = tvGetApp())
        if (auto* sheet = dynamic_cast<tvOptionsSheet*>(app->GetOptionsSheet())) {
            method = sheet->Preferences().GetMethod();
            display = sheet->Preferences().GetThicknessDisplay();
        }
    return std::make_unique<tvMethodDialog>(method, display);
}
