/*
 * Runs the voxel comparator from its command to the result dialog. RunComparator asks for the
 * inputs, opens a new document and drives its pexVocDoc: SetInputs loads the bodies, Compute fills
 * the grid and ShowResults displays the range. Each step needs the one before it, and the sequence
 * stops at the first that fails.
 */
#include "pexToolVoxelComparator.h"

#include "CNativeTVApp.h"
#include "pexVoxelComparison.h"
#include "pexVoxelDialogs.h"
#include "tvModelDoc.h"

#include "uiMessageSink.h"

#include <GL/gl.h>

void pexVocView::OnPresent() {
    glClearColor(1, 1, 1, 0);
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_MODELVIEW);
}

pexVocDoc::pexVocDoc(CNativeTVDoc* document, qmMetaTool* tool) : qmMetaDoc(document, tool) {}

// Defined here, where the classes held by the two unique_ptr members are complete; the header only
// declares them.
pexVocDoc::~pexVocDoc() = default;

qmMetaView* pexVocDoc::CreateView(CNativeTVView* view) {
    return AdoptView(new pexVocView(view, this));
}

bool pexVocDoc::SetInputs(const std::string& currentPath, const std::string& basePath, double resolution) {
    m_comparison = std::make_unique<pexVoxelComparison>();
    switch (m_comparison->SetInputs(currentPath, basePath, resolution)) {
    case pexVoxelComparison::kNoCurrentBody:
        uiShowMessageText(0, "Cannot read " + currentPath);
        break;
    case pexVoxelComparison::kNoBaseBody:
        uiShowMessageText(0, "Cannot read " + basePath);
        break;
    default:
        return true;
    }
    // Dropping the comparison makes a later Compute return false and ShowResults do nothing.
    m_comparison.reset();
    return false;
}

bool pexVocDoc::Compute() {
    if (!m_comparison) return false;
    if (auto* model = dynamic_cast<tvModelDoc*>(GetDocument())) {
        // The scene has to hold both bodies, while the grid spans the base body's box alone.
        const hvpexBox box = m_comparison->GetUnionBox();
        model->Model().ExpandSceneBounds(box.m);
    }
    if (m_comparison->Compute() != pexVoxelComparison::kOk) {
        uiShowMessageText(0, "The base body has no extent to divide into voxels.");
        return false;
    }
    UpdateAllViews();
    return true;
}

void pexVocDoc::ShowResults() {
    if (!m_comparison) return;
    if (!m_resultDlg) {
        double lo = 0, hi = 0;
        m_comparison->GetRange(lo, hi);
        // The range is read once, at creation, so Compute has to come first. The callback may hold
        // this because the document owns the dialog.
        m_resultDlg = std::make_unique<VoxResultDlg>(lo, hi, [this] { UpdateAllViews(); });
    }
    m_resultDlg->showNormal();
    m_resultDlg->raise();
}

void pexToolVoxelComparator::Start(int commandId) {
    if (commandId == kStartId) RunComparator();
}

qmMetaDoc* pexToolVoxelComparator::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new pexVocDoc(document, this));
}

void pexToolVoxelComparator::RunComparator() {
    pexVoxelComparatorDlg browse;
    if (browse.exec() != QDialog::Accepted) return;
    if (!GetApp() || !GetApp()->FileNew()) return;
    // The cast relies on CreateDoc, which makes nothing but pexVocDoc for this tool.
    auto* doc = static_cast<pexVocDoc*>(GetActiveDoc());
    if (!doc) return;
    if (!doc->SetInputs(browse.CurrentPath(), browse.BasePath(), browse.Resolution())) return;
    if (!doc->Compute()) return;
    doc->ShowResults();
    doc->UpdateAllViews();
}

std::unique_ptr<qmMetaTool> pexMakeVoxelComparator(CNativeTVApp* app) {
    return std::make_unique<pexToolVoxelComparator>(app);
}
