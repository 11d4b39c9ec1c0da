/*
 * Hosts the tool panels as tab pages, passing page calls on to its tab control. The pages belong
 * to their tools, so this view only borrows them.
 */
#include "CNativeFormView.h"

#include "CNativeTVApp.h"
#include "tvTabCtrl.h"

namespace {
constexpr tvColorRef kFormBackground = tvRGB(61, 61, 110);
} // namespace

CNativeFormView::CNativeFormView(QWidget* parent) : tvColorFormView(parent), m_tabs(new tvTabCtrl(this)) {
    setObjectName(QString::number(kFormId));
    m_tabs->setObjectName(QString::number(kTabControlId));
    SetBackgroundColor(kFormBackground);
}

// Pages still parented here are detached first; otherwise Qt would delete them along with this
// view.
CNativeFormView::~CNativeFormView() {
    for (int i = 0; i < m_tabs->PageCount(); ++i)
        if (QWidget* page = m_tabs->Page(i); page && page->parentWidget() == this) page->setParent(nullptr);
}

// Returns null when no page has that id.
QWidget* CNativeFormView::FindPage(int pageId) const {
    for (int i = 0; i < m_tabs->PageCount(); ++i)
        if (m_tabs->PageId(i) == pageId) return m_tabs->Page(i);
    return nullptr;
}

bool CNativeFormView::AddPage(QWidget* panel, int pageId, const std::string& title) {
    return m_tabs->AddPage(panel, pageId, title);
}

bool CNativeFormView::RemovePage(int pageId) {
    return m_tabs->RemovePage(pageId);
}

// Asks the application for the view, and gives null when there is no application.
CNativeTVView* CNativeFormView::GetActiveTVView() {
    CNativeTVApp* app = tvGetApp();
    return app ? app->GetActiveTVView() : nullptr;
}
