/*
 * Turns the start command into an analysis on the active document, or into a message when no
 * document is active or its analysis already runs. It also supplies the tool documents, region
 * list and panel asked of it.
 */
#include "tvToolCriticalPanel.h"
#include "Sec3DTool.h"

#include "Sec3DDoc.h"
#include "tvSectionStrings.h"

#include "sec3dCriticalPanelFormView.h"
#include "tvCriticalRegionListFactory.h"
#include "tvICriticalRegionList.h"
#include "tvProgramInfo.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

namespace {
constexpr int kRegionListType = 2;
} // namespace

Sec3DTool::Sec3DTool(CNativeTVApp* app) : qmMetaTool(app) {
    tvRegisterSectionStrings();
    tvNewCriticalRegionList(&m_regions, kRegionListType, &m_regionHost);
}

Sec3DTool::~Sec3DTool() {
    // A panel no frame took is still ours.
    if (m_panel && !m_panel->parent()) delete m_panel.data();
    // The list was created with a pointer to m_regionHost. Members are destroyed only after this
    // body, so the host still exists while the list is deleted.
    tvDeleteCriticalRegionList(&m_regions, kRegionListType);
}

void Sec3DTool::Start(int commandId) {
    if (commandId != kCmdStart) return;
    // The cast is unchecked: it relies on CreateDoc making only Sec3DDoc objects.
    auto* doc = static_cast<Sec3DDoc*>(GetActiveDoc());
    if (!doc) {
        uiShowMessage(tvStrSec3DNoPart);
        return;
    }
    if (doc->IsRunning()) {
        uiShowMessage(tvStrSec3DAlreadyRunning);
        return;
    }
    doc->StartAnalysis();
}

qmMetaDoc* Sec3DTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new Sec3DDoc(document, this));
}

tvICriticalPanelFormView* Sec3DTool::GetCriticalPanel(CChildFrame* frame) {
    return tvToolCriticalPanel(this, frame, m_panel);
}

void Sec3DTool::GetRegionSizeLabel(std::string& out) {
    out = uiLoadString(tvStrSec3DArea) + " (sq. " + tvGetUnitName() + ")";
}
