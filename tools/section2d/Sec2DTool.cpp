#include "Sec2DTool.h"

#include "Sec2DDoc.h"
#include "Sec2DStrings.h"
#include "tvSectionStrings.h"

#include "tvNullPanels.h"
#include "tvProgramInfo.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

Sec2DTool::Sec2DTool(CNativeTVApp* app) : qmMetaTool(app) {
    tvRegisterSectionStrings();
    Sec2DRegisterStrings();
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

tvICriticalPanelFormView* Sec2DTool::GetCriticalPanel(CChildFrame*) {
    // The critical-region panel is not built yet: a panel that answers as an empty one.
    static tvNullCriticalPanel panel;
    return &panel;
}

void Sec2DTool::GetRegionSizeLabel(std::string& out) {
    out = uiLoadString(tvStrSec2DLength) + " (" + tvGetUnitName() + ")";
}
