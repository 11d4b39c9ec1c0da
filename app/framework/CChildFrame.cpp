/*
 * Lays out a model's window as two panes and keeps the left one as wide as its current content.
 * Create must succeed before the panes can be used; until then most methods do nothing. Tools add
 * and remove panel pages through the host interface, and each such change ends in FitLeftColumn,
 * which works out the column width from the view shown. The frame's events also keep the
 * splitter's controls in step with locate mode.
 */
#include "CChildFrame.h"

#include "CNativeFormView.h"
#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvICollapsiblePanel.h"
#include "tvSplitterWnd.h"
#include "tvTabCtrl.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kCmdNextPane = 57680;
constexpr int kCmdPrevPane = 57681;
// Room beside a critical-region panel's controls.
constexpr int kCriticalPanelMargin = 20;
} // namespace

CChildFrame::CChildFrame(CNativeTVApp* app, CNativeTVDoc* document, QWidget* parent)
    : QWidget(parent), m_app(app), m_document(document) {
    m_commands.Add(kCmdNextPane, [this] { FocusOtherPane(); });
    m_commands.Add(kCmdPrevPane, [this] { FocusOtherPane(); });
}

CChildFrame::~CChildFrame() {
    // Withdraws only its own registration, so a host set since then by someone else stays in
    // place.
    if (m_document && m_document->GetPanelHost() == this) m_document->SetPanelHost(nullptr);
}

bool CChildFrame::Create(std::unique_ptr<QWidget> view3d, CNativeTVView* tvView) {
    if (m_splitter || !view3d || !tvView) return false;
    m_splitter = new tvSplitterWnd(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    if (!m_splitter->CreateStatic(1, 2)) return false;
    m_splitter->AllocateViews(kViewCount);
    m_splitter->AddView(0, 0, [this] {
        auto form = std::make_unique<CNativeFormView>();
        // m_formView stays null until the splitter runs this factory, which is why the page
        // methods check it.
        m_formView = form.get();
        return form;
    });
    if (m_app) m_app->AddCriticalPanelViews(*m_splitter);
    m_splitter->ShowView(kFormViewId);
    m_tvWidget = view3d.get();
    m_tvView = tvView;
    // Keeps the pointer for the resize, since the move below empties view3d.
    QWidget* shown = view3d.get();
    if (!m_splitter->CreateView(0, 1, std::move(view3d))) return false;
    shown->resize(size());
    // The panel column starts closed; the tools open it.
    m_splitter->setCollapsible(0, true);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    FitLeftColumn();
    return true;
}

QWidget* CChildFrame::GetFormView() const {
    return m_splitter ? m_splitter->GetView(m_splitter->GetShownViewId()) : nullptr;
}

void CChildFrame::ShowLeftView(int id) {
    if (!m_splitter) return;
    m_splitter->ShowView(id);
    FitLeftColumn();
}

// Examples: pages that asked for 300 give 300; a form view with no pages gives 0; a panel with a
// size hint of 180 gives 200. m_pagesWidth survives a closed column, so the next page opens at the
// same width.
void CChildFrame::FitLeftColumn() {
    if (!m_splitter) return;
    const int id = m_splitter->GetShownViewId();
    int width = 0;
    if (id == kFormViewId) {
        if (m_formView && m_formView->GetTabCtrl()->PageCount() > 0) width = m_pagesWidth;
    } else if (QWidget* view = m_splitter->GetView(id)) {
        width = view->sizeHint().width() + kCriticalPanelMargin;
    }
    m_splitter->SetColumnWidth(width);
}

void CChildFrame::AddPanelPage(QWidget* window, int pageId, const std::string& title) {
    if (!m_formView || !window) return;
    // A page already held under this id is taken out first, so adding again replaces it.
    m_formView->RemovePage(pageId);
    // The first page's own width serves only while no width is set; SetPaneWidth can override it
    // later.
    if (m_formView->AddPage(window, pageId, title) && m_pagesWidth <= 0) m_pagesWidth = window->width();
    ShowLeftView(kFormViewId);
}

void CChildFrame::RemovePanelPage(int pageId) {
    if (!m_formView) return;
    // Looked up before the removal, after which the id no longer finds it. Clearing the parent
    // keeps the form view from deleting the page as its child.
    QWidget* page = m_formView->FindPage(pageId);
    m_formView->RemovePage(pageId);
    if (page) {
        // Back to its tool, which deletes it.
        page->hide();
        page->setParent(nullptr);
    }
    ShowLeftView(kFormViewId);
}

void CChildFrame::SetPaneWidth(int width) {
    m_pagesWidth = std::max(0, width);
    // The page fills the column: a scroll bar it makes room for sits beside its content.
    if (QWidget* page = m_formView && m_pagesWidth > 0 ? m_formView->GetTabCtrl()->CurrentPage() : nullptr)
        page->resize(m_pagesWidth, page->height());
    FitLeftColumn();
}

int CChildFrame::GetPaneHeight() const {
    if (!m_formView) return 0;
    // Before the splitter has a height, the frame's own stands in. With a pane of 600 and a
    // display area starting at 24 the result is 576.
    const int pane = m_splitter && m_splitter->height() > 0 ? m_splitter->height() : height();
    return std::max(0, pane - m_formView->GetTabCtrl()->DisplayArea().top());
}

void CChildFrame::SyncLocateMode() {
    if (!m_splitter) return;
    const bool locate = m_app && m_app->IsLocateMode();
    // event() comes here for every event the frame receives, so a mode change is picked up at the
    // next one and the bar is switched only when its state differs.
    if (m_splitter->IsBarEnabled() != locate) m_splitter->EnableBar(locate);
    m_splitter->EnablePanelToggle(locate);
}

bool CChildFrame::event(QEvent* event) {
    SyncLocateMode();
    return QWidget::event(event);
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs once, at the first resize with a real width. Later resizes do not refit the column, so
    // a width set by dragging the bar is not overridden here.
    if (!m_sized && m_splitter && width() > 0) {
        m_sized = true;
        m_splitter->resize(size());
        FitLeftColumn();
    }
    qmMetaTool* tool = m_app ? m_app->GetCurrentTool() : nullptr;
    qmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
    // The side panel's page sits below the form view's tabs.
    if (tvICollapsiblePanel* panel = doc ? doc->GetSidePanel() : nullptr) panel->SetHeight(GetPaneHeight());
}

// With just two panes, next and previous are the same move. Focus goes to the left view only from
// the 3D view; from anywhere else it goes to the 3D view.
void CChildFrame::FocusOtherPane() {
    QWidget* form = GetFormView();
    if (m_tvWidget && m_tvWidget->hasFocus() && form)
        form->setFocus();
    else if (m_tvWidget)
        m_tvWidget->setFocus();
}
