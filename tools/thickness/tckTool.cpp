#include "tvToolCriticalPanel.h"
#include "tckTool.h"

#include "tckDoc.h"
#include "tckStrings.h"

#include "tckCriticalPanelFormView.h"
#include "tckCriticalRegionList.h"

#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "tvProgramInfo.h"
#include "tvView.h"
#include "uiMessageSink.h"

tckTool::tckTool(CNativeTVApp* app)
    : qmMetaTool(app), m_regions(std::make_unique<tckCriticalRegionList>(&m_regionHost)) {
    tckRegisterStrings();
}

tckTool::~tckTool() {
    // The panel's rows name regions of the list: the panel goes first. A frame that took the panel
    // into its pane deletes it itself.
    if (m_panel && !m_panel->parent()) delete m_panel.data();
    m_regions->Clear();
}

void tckTool::Start(int commandId) {
    if (commandId == kCmdAdvanced) ShowAdvancedOptions();
    // The application asked ConfirmStart before the start.
    if (commandId == kCmdRun) RunChecker();
}

void tckTool::RunChecker() {
    auto* doc = static_cast<tckDoc*>(GetActiveDoc());
    if (!doc) {
        uiShowMessage(tckStrNoPart);
        return;
    }
    if (doc->IsRunning()) {
        uiShowMessage(tckStrAlreadyRunning);
        return;
    }
    doc->StartAnalysis();
}

void tckTool::OnDocumentActivated() {
    if (!IsRunning()) return;
    for (int i = 0; i < GetDocCount(); ++i)
        if (GetDoc(i)->IsRunning()) GetDoc(i)->EndAnalysis();
}

qmMetaDoc* tckTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new tckDoc(document, this));
}

tvICriticalPanelFormView* tckTool::GetCriticalPanel(CChildFrame* frame) {
    return tvToolCriticalPanel(this, frame, m_panel);
}

void tckTool::GetRegionSizeLabel(std::string& out) {
    out = "Area (sq. " + tvGetUnitName() + ")";
}
