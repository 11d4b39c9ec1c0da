/*
 * Keeps a toggled selection of picked nodes. Select finds the nearest hit, AppendSelection flips
 * its membership and redraws, and the listeners are told last, when list and state bits already
 * agree.
 */
#include "lmoMultiNodeSelector.h"

#include "ILumoView.h"
#include "lmoHierarchyNode.h"
#include "lmoPickHit.h"

#include <algorithm>

namespace {

void Mark(lmoHierarchyNode* node, bool on) {
    node->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, on);
    node->GetState()->SetStateAttribute(LUMO_STATE_HIGHLIGHTED, on);
}

} // namespace

lmoMultiNodeSelector::lmoMultiNodeSelector() : lmoSelectorBase(2048) {}

lmoMultiNodeSelector::~lmoMultiNodeSelector() {
    ClearSelection();
}

EnumLumoError lmoMultiNodeSelector::Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) {
    if (!m_view) return LUMO_NO_VIEW;
    lmoPickHit hit;
    // A miss also returns LUMO_OK, but without a redraw or a notification.
    if (!PickNearest(x, y, mode, mask, hit)) return LUMO_OK;
    AppendSelection(hit.node);
    NotifyListeners();
    return LUMO_OK;
}

bool lmoMultiNodeSelector::AppendSelection(lmoHierarchyNode* node) {
    if (!node) return false;
    const auto found = std::find(m_selection.begin(), m_selection.end(), node);
    if (found == m_selection.end()) {
        node->AddRef();
        m_selection.push_back(node);
        Mark(node, true);
    } else {
        m_selection.erase(found);
        // The bits are cleared before Release, which may destroy the node.
        Mark(node, false);
        node->Release();
    }
    if (m_view) m_view->Redraw();
    return true;
}

int lmoMultiNodeSelector::GetSelectedCount() const {
    return static_cast<int>(m_selection.size());
}

void lmoMultiNodeSelector::ClearSelection() {
    // The selection is already empty when the nodes are released, so code run by a node's
    // destructor cannot find it there.
    std::vector<lmoHierarchyNode*> old;
    old.swap(m_selection);
    for (lmoHierarchyNode* node : old) {
        Mark(node, false);
        node->Release();
    }
}

std::vector<long> lmoMultiNodeSelector::GetSelections() const {
    std::vector<long> data;
    data.reserve(m_selection.size());
    for (const lmoHierarchyNode* node : m_selection)
        data.push_back(static_cast<long>(node->GetUserData()));
    return data;
}
