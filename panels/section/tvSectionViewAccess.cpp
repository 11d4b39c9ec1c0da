#include "tvSectionViewAccess.h"

#include "CNativeTVApp.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "qmMetaView.h"
#include "tv3DView.h"
#include "tvICadSys.h"

#include <cmath>

CNativeTVView* tvSectionView(qmMetaDoc* doc) {
    if (!doc) return nullptr;
    qmMetaView* view = doc->GetViewFor();
    // Without an active 3D view (batch runs), the document's first one.
    if (!view && doc->GetViewCount() > 0) view = doc->GetView(0);
    return view ? view->GetTVView() : nullptr;
}

namespace {
tvICadSys* CadSys(qmMetaDoc* doc) {
    auto* view = dynamic_cast<tv3DView*>(tvSectionView(doc));
    return view ? view->GetCadSystem() : nullptr;
}
} // namespace

void tvSectionEnterSelectMode(qmMetaDoc* doc) {
    if (tvICadSys* sys = CadSys(doc)) sys->EnterSelectMode();
}

void tvSectionEnterProbeMode(qmMetaDoc* doc) {
    if (tvICadSys* sys = CadSys(doc)) sys->EnterProbeMode();
}

double tvSectionCameraRadius(qmMetaDoc* doc) {
    // The view's camera is fitted to the model box, so its radius is that box's half diagonal.
    if (!doc) return 0.0;
    double box[6] = {0, 0, 0, 0, 0, 0};
    doc->GetModelBounds(box);
    return std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                     (box[5] - box[2]) * (box[5] - box[2])) /
           2.0;
}

void tvSectionRedraw(qmMetaDoc* doc) {
    if (CNativeTVView* view = tvSectionView(doc)) view->Redraw();
}

bool tvIsImportMode() {
    return tvGetApp() && tvGetApp()->IsImportMode();
}

bool tvIsBatchMode() {
    return tvGetApp() && tvGetApp()->IsBatch();
}
