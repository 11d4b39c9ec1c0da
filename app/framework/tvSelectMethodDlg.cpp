/*
 * Answers Calculate without showing a window, and looks the toolkit's code up in a table.
 */
#include "tvSelectMethodDlg.h"

int tvSelectMethodDlg::DoModalWithCaption(const std::string& caption) {
    m_caption = caption;
    m_calculateEnabled = 1;
    return kMethodDlgOk;
}

int tvSelectMethodDlg::GetMethod() const {
    static const int kCodes[4] = {0, 2, 1, 3};
    return m_method >= 0 && m_method < 4 ? kCodes[m_method] : -1;
}
