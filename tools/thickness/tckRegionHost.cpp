/*
 * Answers the critical regions by looking up the tool's active document afresh on each call, so a
 * switch of documents needs no notice here. A missing tool, document or view ends in null or in no
 * action.
 */
#include "tckRegionHost.h"

#include "tckDoc.h"

#include "qmMetaTool.h"
#include "qmMetaView.h"

hvpexLibrary* tckRegionHost::GetLibrary() {
    qmMetaDoc* doc = IsToolRunning() ? m_tool->GetActiveDoc() : nullptr;
    return doc ? doc->GetLibrary() : nullptr;
}

bool tckRegionHost::IsToolRunning() {
    return m_tool && m_tool->IsRunning();
}

ILumoCamera* tckRegionHost::GetActiveCamera() {
    qmMetaDoc* doc = m_tool ? m_tool->GetActiveDoc() : nullptr;
    qmMetaView* view = doc ? doc->GetViewFor() : nullptr;
    return view ? view->GetCamera() : nullptr;
}

void tckRegionHost::RedrawActiveView() {
    qmMetaDoc* doc = m_tool ? m_tool->GetActiveDoc() : nullptr;
    if (qmMetaView* view = doc ? doc->GetViewFor() : nullptr) view->Redraw();
}

void tckRegionHost::DisableMeshColors() {
    // The cast is unchecked and relies on this tool's documents being tckDoc.
    if (auto* doc = static_cast<tckDoc*>(m_tool ? m_tool->GetActiveDoc() : nullptr)) doc->DisableMeshColors();
}
