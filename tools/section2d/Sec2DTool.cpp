/*
 * Starts the section analysis of the active model and owns what the open models share: one
 * critical region list and one panel for it. A start command goes through RunCheck to the active
 * tool document, which runs the analysis itself. Activating a model while the tool runs ends the
 * analyses in progress.
 */
#include "tvToolCriticalPanel.h"
#include "Sec2DTool.h"

#include "Sec2DDoc.h"
#include "Sec2DStrings.h"
#include "tvSectionStrings.h"

#include "sec2dCriticalPanelFormView.h"
#include "tvCriticalRegionListFactory.h"
#include "tvICriticalRegionList.h"
#include "tvProgramInfo.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

namespace {
constexpr int kRegionListType = 1;
} // namespace

Sec2DTool::Sec2DTool(CNativeTVApp* app) : qmMetaTool(app) {
    tvRegisterSectionStrings();
    Sec2DRegisterStrings();
    tvNewCriticalRegionList(&m_regions, kRegionListType, &m_regionHost);
}

Sec2DTool::~Sec2DTool() {
    // A panel no frame took is still ours.
    if (m_panel && !m_panel->parent()) delete m_panel.data();
    // Emptied while m_regionHost, which the list was given, still exists; the factory then gets
    // the same kind it made the list with.
    if (m_regions) m_regions->Clear();
    tvDeleteCriticalRegionList(&m_regions, kRegionListType);
}

void Sec2DTool::Start(int commandId) {
    if (commandId == kCmdStart) RunCheck();
}

void Sec2DTool::RunCheck() {
    auto* doc = static_cast<Sec2DDoc*>(GetActiveDoc());
    if (!doc) {
        uiShowMessage(tvStrSec3DNoPart);
        return;
    }
    // A second start only shows a message, so a running analysis is not begun again.
    if (doc->IsRunning()) {
        uiShowMessage(tvStrSec3DAlreadyRunning);
        return;
    }
    doc->StartAnalysis();
}

void Sec2DTool::OnDocumentActivated() {
    if (!IsRunning()) return;
    for (int i = 0; i < GetDocCount(); ++i)
        if (GetDoc(i)->IsRunning()) GetDoc(i)->EndAnalysis();
}

qmMetaDoc* Sec2DTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new Sec2DDoc(document, this));
}

tvICriticalPanelFormView* Sec2DTool::GetCriticalPanel(CChildFrame* frame) {
    return tvToolCriticalPanel(this, frame, m_panel);
}

void Sec2DTool::GetRegionSizeLabel(std::string& out) {
    out = uiLoadString(tvStrSec2DLength) + " (" + tvGetUnitName() + ")";
}
