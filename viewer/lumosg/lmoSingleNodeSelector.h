#pragma once

#include "lmoSelectorBase.h"

// Keeps at most one selected node (selected bit set, one reference held). A click on empty
// space clears the selection.
class lmoSingleNodeSelector : public lmoSelectorBase {
public:
    lmoSingleNodeSelector();
    // Lets go of the selected node: its selected bit is cleared and its reference released.
    ~lmoSingleNodeSelector() override;

    EnumLumoError Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) override;
    // Selects the node (or clears with null) without telling the listeners.
    virtual EnumLumoError Select(lmoHierarchyNode* node);
    // False when the node is already the selected one; redraws the view when there is one.
    virtual bool SetSelectedNode(lmoHierarchyNode* node);

    lmoHierarchyNode* GetSelectedNode() const { return m_selected; }

private:
    lmoHierarchyNode* m_selected = nullptr;
};
