#pragma once

#include "lmoSelectorBase.h"

#include <vector>

// Toggles picked nodes in and out of a selection kept in the order the nodes were selected.
// Selected nodes carry the selected and highlighted bits; each holds one reference while it is
// in the selection, so that releasing it elsewhere cannot leave a dangling entry.
class lmoMultiNodeSelector : public lmoSelectorBase {
public:
    lmoMultiNodeSelector();
    // Clears the selection (bits and references), without redrawing.
    ~lmoMultiNodeSelector() override;

    // A picked node is toggled (AppendSelection) and the listeners are told; a miss changes nothing.
    EnumLumoError Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) override;
    // Adds a node that is not selected, removes one that is; redraws the view. False for null.
    virtual bool AppendSelection(lmoHierarchyNode* node);

    int GetSelectedCount() const;
    // Clears the bits of every selected node and empties the selection, without redrawing or
    // telling the listeners.
    void ClearSelection();
    // The user data of the selected nodes, in selection order.
    std::vector<long> GetSelections() const;

private:
    std::vector<lmoHierarchyNode*> m_selection;
};
