/*
 * Manages the tool documents of one analysis kind, at most one being looked up per model by
 * comparing document pointers. CreateDoc builds a document and AdoptDoc gives it its tool views
 * and stores it; from then on the tool owns it until RemoveDoc or DeleteAllDocs. GetActiveDoc
 * starts from the application's active model and ends in the same lookup.
 */
#include "qmMetaTool.h"

#include "CChildFrame.h"
#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "tvICriticalPanelFormView.h"
#include "tvSplitterWnd.h"

#include <QWidget>

qmMetaTool::qmMetaTool(CNativeTVApp* app) : m_app(app) {}

qmMetaTool::~qmMetaTool() = default;

int qmMetaTool::Initialize() {
    return 0;
}

int qmMetaTool::DeleteAllDocs() {
    for (int i = 0; i < m_docs.GetCount(); ++i)
        delete GetDoc(i);
    m_docs.InitCapacity(10, 1);
    return 0;
}

bool qmMetaTool::IsRunning() {
    for (int i = 0; i < m_docs.GetCount(); ++i)
        if (GetDoc(i)->IsRunning()) return true;
    return false;
}

void qmMetaTool::OnDocumentActivated() {}

qmMetaDoc* qmMetaTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new qmMetaDoc(document, this));
}

qmMetaDoc* qmMetaTool::AdoptDoc(qmMetaDoc* toolDoc) {
    // This runs after construction has finished, so the virtual CreateView reaches a derived
    // document's override; called from the base constructor it would not.
    if (CNativeTVDoc* document = toolDoc->GetDocument())
        for (tvView* view : document->GetViews())
            if (CNativeTVView* tv = view->AsTVView()) toolDoc->CreateView(tv);
    m_docs.Add(toolDoc);
    return toolDoc;
}

tvICriticalRegionList* qmMetaTool::GetCriticalRegionList() {
    return nullptr;
}

tvICriticalPanelFormView* qmMetaTool::GetCriticalPanel(CChildFrame*) {
    return nullptr;
}

tvICriticalPanelFormView* qmMetaTool::FindFramePanel(CChildFrame* frame) {
    const int id = GetCriticalPanelViewId();
    // An id that is not above kFormViewId counts as having no panel, and the splitter is then not
    // asked.
    tvSplitterWnd* splitter = frame && id > CChildFrame::kFormViewId ? frame->GetSplitter() : nullptr;
    return splitter ? dynamic_cast<tvICriticalPanelFormView*>(splitter->GetView(id)) : nullptr;
}

int qmMetaTool::GetCriticalPanelViewId() {
    return 0;
}

void qmMetaTool::GetRegionSizeLabel(std::string&) {}
void qmMetaTool::GetReferenceFileName(std::string&) {}
void qmMetaTool::GetCompareFileName(std::string&) {}

bool qmMetaTool::IsLocateMode() {
    return m_locateMode;
}

void qmMetaTool::SetLocateMode(bool on) {
    m_locateMode = on;
}

qmMetaDoc* qmMetaTool::FindDoc(const CNativeTVDoc* document) const {
    for (int i = 0; i < m_docs.GetCount(); ++i)
        if (GetDoc(i)->IsForDocument(document)) return GetDoc(i);
    return nullptr;
}

qmMetaDoc* qmMetaTool::GetActiveDoc() const {
    CNativeTVDoc* active = m_app ? m_app->GetActiveDocument() : nullptr;
    // The null test matters because FindDoc(nullptr) would match a tool document that was made
    // without a model.
    return active ? FindDoc(active) : nullptr;
}

void qmMetaTool::RemoveDoc(CNativeTVDoc* document) {
    qmMetaDoc* toolDoc = FindDoc(document);
    if (!toolDoc) return;
    // Taken out of the array first, so no lookup can find the document while its destructor runs.
    m_docs.Remove(toolDoc);
    delete toolDoc;
}

std::string qmMetaTool::Name() const {
    std::string name;
    GetName(name);
    return name;
}
