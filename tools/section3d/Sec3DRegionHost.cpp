/*
 * Answers each request from the tool's current document at the moment of the call, keeping nothing
 * but the tool pointer, so a change of document or view needs no update here.
 */
#include "Sec3DRegionHost.h"

#include "Sec3DView.h"

#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvCriticalRegion.h"

qmMetaView* Sec3DRegionHost::ActiveView() const {
    qmMetaDoc* doc = m_tool ? m_tool->GetActiveDoc() : nullptr;
    qmMetaView* view = doc ? doc->GetViewFor() : nullptr;
    if (!view && doc && doc->GetViewCount() > 0) view = doc->GetView(0);
    return view;
}

// The running check also covers a null tool, which is why the pointer can be used directly after
// it.
hvpexLibrary* Sec3DRegionHost::GetLibrary() {
    qmMetaDoc* doc = IsToolRunning() ? m_tool->GetActiveDoc() : nullptr;
    return doc ? doc->GetLibrary() : nullptr;
}

bool Sec3DRegionHost::IsToolRunning() {
    return m_tool && m_tool->IsRunning();
}

ILumoCamera* Sec3DRegionHost::GetActiveCamera() {
    qmMetaView* view = ActiveView();
    return view ? view->GetCamera() : nullptr;
}

void Sec3DRegionHost::RedrawActiveView() {
    if (qmMetaView* view = ActiveView()) view->Redraw();
}

void Sec3DRegionHost::DrawSectionRegion(const tvCriticalRegion& region, const float rgba[4]) {
    // The cast gives null both without a view and for a view of another type, and then nothing is
    // drawn.
    auto* view = dynamic_cast<Sec3DView*>(ActiveView());
    if (!view) return;
    // The section view takes red, green and blue on the 0-255 scale.
    const double colour[4] = {rgba[0] * 255.0, rgba[1] * 255.0, rgba[2] * 255.0, rgba[3]};
    view->DrawRegionFacets(region.Facets(), colour);
}
