#include "CChildFrame.h"

#include "CNativeFormView.h"
#include "CNativeTVApp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvICollapsiblePanel.h"
#include "tvSplitterWnd.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {
constexpr int kCmdNextPane = 57680;
constexpr int kCmdPrevPane = 57681;
} // namespace

CChildFrame::CChildFrame(CNativeTVApp* app, CNativeTVDoc* document, QWidget* parent)
    : QWidget(parent), m_app(app), m_document(document) {
    m_commands.Add(kCmdNextPane, [this] { FocusOtherPane(); });
    m_commands.Add(kCmdPrevPane, [this] { FocusOtherPane(); });
}

CChildFrame::~CChildFrame() = default;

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
        m_formView = form.get();
        return form;
    });
    if (m_app) m_app->AddCriticalPanelViews(*m_splitter);
    m_splitter->ShowView(kFormViewId);
    m_tvWidget = view3d.get();
    m_tvView = tvView;
    QWidget* shown = view3d.get();
    if (!m_splitter->CreateView(0, 1, std::move(view3d))) return false;
    shown->resize(size());
    // The panel column starts closed; the tools open it.
    m_splitter->setCollapsible(0, true);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->SetColumnWidth(0);
    return true;
}

QWidget* CChildFrame::GetFormView() const {
    return m_splitter ? m_splitter->GetView(m_splitter->GetShownViewId()) : nullptr;
}

void CChildFrame::ShowLeftView(int id) {
    if (m_splitter) m_splitter->ShowView(id);
}

void CChildFrame::SyncLocateMode() {
    if (!m_splitter) return;
    const bool locate = m_app && m_app->IsLocateMode();
    if (m_splitter->IsBarEnabled() != locate) m_splitter->EnableBar(locate);
    m_splitter->EnablePanelToggle(locate);
}

bool CChildFrame::event(QEvent* event) {
    SyncLocateMode();
    return QWidget::event(event);
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_sized && m_splitter && width() > 0) {
        m_sized = true;
        m_splitter->resize(size());
        m_splitter->SetColumnWidth(0);
    }
    qmMetaTool* tool = m_app ? m_app->GetCurrentTool() : nullptr;
    qmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
    if (tvICollapsiblePanel* panel = doc ? doc->GetSidePanel() : nullptr) panel->SetHeight(height());
}

void CChildFrame::FocusOtherPane() {
    QWidget* form = GetFormView();
    if (m_tvWidget && m_tvWidget->hasFocus() && form)
        form->setFocus();
    else if (m_tvWidget)
        m_tvWidget->setFocus();
}
