/*
 * Connects critical regions to the active section view and the active document's plane panel, both
 * looked up afresh on each call, so a change of view or document needs no update here.
 */
#include "Sec2DRegionHost.h"

#include "Sec2DView.h"

#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "sec2dCriticalRegion.h"
#include "tvIPanelDlgSectionPlane.h"

void Sec2DRegionHost::DrawSectionRegion(const tvCriticalRegion& region, const float rgba[4]) {
    auto* view = dynamic_cast<Sec2DView*>(ActiveView());
    const auto* edges = dynamic_cast<const sec2dCriticalRegion*>(&region);
    // Another kind of view or region draws nothing.
    if (!view || !edges) return;
    const double colour[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    view->DrawEdges(edges->Edges(), colour);
}

bool Sec2DRegionHost::GetSectionNormal(hvpexVec3& out) {
    qmMetaDoc* doc = Tool() ? Tool()->GetActiveDoc() : nullptr;
    tvIPanelDlgSectionPlane* panel = doc ? doc->GetSectionPlanePanel() : nullptr;
    return panel && panel->GetPlaneNormal(out);
}
