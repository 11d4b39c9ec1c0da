/*
 * Keeps one node selected by moving the selected bit and a reference from the old node to the new
 * one. Both Select methods end in SetSelectedNode; the one that picks at a window point also tells
 * the listeners when the selection changed.
 */
#include "lmoSingleNodeSelector.h"

#include "ILumoView.h"
#include "lmoHierarchyNode.h"
#include "lmoPickHit.h"

lmoSingleNodeSelector::lmoSingleNodeSelector() : lmoSelectorBase(1024) {}

lmoSingleNodeSelector::~lmoSingleNodeSelector() {
    if (!m_selected) return;
    m_selected->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, false);
    m_selected->Release();
}

EnumLumoError lmoSingleNodeSelector::Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) {
    if (!m_view) return LUMO_NO_VIEW;
    lmoPickHit hit;
    // A miss gives null, which clears the selection. Picking the selected node again changes
    // nothing and notifies nobody.
    lmoHierarchyNode* node = PickNearest(x, y, mode, mask, hit) ? hit.node : nullptr;
    if (SetSelectedNode(node)) NotifyListeners();
    return LUMO_OK;
}

EnumLumoError lmoSingleNodeSelector::Select(lmoHierarchyNode* node) {
    SetSelectedNode(node);
    return LUMO_OK;
}

bool lmoSingleNodeSelector::SetSelectedNode(lmoHierarchyNode* node) {
    if (node == m_selected) return false;
    if (node) {
        node->AddRef();
        node->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, true);
    }
    lmoHierarchyNode* old = m_selected;
    // Moved on before the release, so m_selected does not name a node that Release may destroy.
    m_selected = node;
    if (old) {
        old->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, false);
        old->Release();
    }
    if (m_view) m_view->Redraw();
    return true;
}
