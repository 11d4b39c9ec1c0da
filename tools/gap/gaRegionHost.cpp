/*
 * Answers the critical regions' questions by going from the tool to its active document, and from
 * there to a view, the library or the reference bodies. Nothing is cached, so a call sees the
 * document active at that moment, and a missing tool, document or view gives null, false or no
 * action.
 */
#include "gaRegionHost.h"

#include "gaDoc.h"

#include "qmMetaTool.h"
#include "qmMetaView.h"

#include <algorithm>

namespace {
gaDoc* ActiveDoc(qmMetaTool* tool) {
    return tool ? static_cast<gaDoc*>(tool->GetActiveDoc()) : nullptr;
}

qmMetaView* ActiveView(qmMetaTool* tool) {
    gaDoc* doc = ActiveDoc(tool);
    qmMetaView* view = doc ? doc->GetViewFor() : nullptr;
    // When GetViewFor finds no view, the document's first view stands in.
    if (!view && doc && doc->GetViewCount() > 0) view = doc->GetView(0);
    return view;
}
} // namespace

hvpexLibrary* gaRegionHost::GetLibrary() {
    gaDoc* doc = IsToolRunning() ? ActiveDoc(m_tool) : nullptr;
    return doc ? doc->GetLibrary() : nullptr;
}

bool gaRegionHost::IsToolRunning() {
    return m_tool && m_tool->IsRunning();
}

ILumoCamera* gaRegionHost::GetActiveCamera() {
    qmMetaView* view = ActiveView(m_tool);
    return view ? view->GetCamera() : nullptr;
}

void gaRegionHost::RedrawActiveView() {
    if (qmMetaView* view = ActiveView(m_tool)) view->Redraw();
}

void gaRegionHost::DisableMeshColors() {
    if (gaDoc* doc = ActiveDoc(m_tool)) doc->DisableMeshColors();
}

bool gaRegionHost::IsReferenceBody(const hvpexLibBody* body) {
    gaDoc* doc = ActiveDoc(m_tool);
    if (!doc) return false;
    const std::vector<hvpexLibBody*>& reference = doc->GetReferenceBodies();
    return std::find(reference.begin(), reference.end(), body) != reference.end();
}
