/*
 * Keeps a model's list of observed views without duplicates, redraws those that are 3D views, and
 * passes panel pages on to the panel host while one is set.
 */
#include "CNativeTVDoc.h"

#include "CNativeTVView.h"
#include "hvpexLibrary.h"
#include "tvICollapsiblePanel.h"

#include <algorithm>

CNativeTVDoc::CNativeTVDoc() : m_library(std::make_unique<hvpexLibrary>()) {}

CNativeTVDoc::~CNativeTVDoc() = default;

void CNativeTVDoc::AddView(tvView* view) {
    // Null is ignored too, so the loop in UpdateAllViews can call each entry without a test.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CNativeTVDoc::RemoveView(tvView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CNativeTVDoc::UpdateAllViews() {
    for (tvView* view : m_views)
        if (CNativeTVView* tv = view->AsTVView()) tv->Redraw();
}

void CNativeTVDoc::AddPanelPage(QWidget* window, int pageId, const std::string& title) {
    if (m_panelHost) m_panelHost->AddPanelPage(window, pageId, title);
}

void CNativeTVDoc::RemovePanelPage(int pageId) {
    if (m_panelHost) m_panelHost->RemovePanelPage(pageId);
}
