#include "Sec3DTool.h"

#include "Sec3DDoc.h"
#include "tvSectionStrings.h"

#include "tvNullPanels.h"
#include "tvProgramInfo.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

Sec3DTool::Sec3DTool(CNativeTVApp* app) : qmMetaTool(app) {
    tvRegisterSectionStrings();
}

void Sec3DTool::Start(int commandId) {
    if (commandId != kCmdStart) return;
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

tvICriticalPanelFormView* Sec3DTool::GetCriticalPanel(CChildFrame*) {
    // The critical-region panel is not built yet: a panel that answers as an empty one.
    static tvNullCriticalPanel panel;
    return &panel;
}

void Sec3DTool::GetRegionSizeLabel(std::string& out) {
    out = uiLoadString(tvStrSec3DArea) + " (sq. " + tvGetUnitName() + ")";
}
