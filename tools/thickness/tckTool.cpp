#include "tckTool.h"

#include "tckDoc.h"
#include "tckStrings.h"

#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "tvNullPanels.h"
#include "tvProgramInfo.h"
#include "tvView.h"
#include "uiMessageSink.h"

tckTool::tckTool(CNativeTVApp* app) : qmMetaTool(app) {
    tckRegisterStrings();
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

tvICriticalPanelFormView* tckTool::GetCriticalPanel(CChildFrame*) {
    // The critical-region panel is not built yet: a panel that answers as an empty one.
    static tvNullCriticalPanel panel;
    return &panel;
}

void tckTool::GetRegionSizeLabel(std::string& out) {
    out = "Area (sq. " + tvGetUnitName() + ")";
}
