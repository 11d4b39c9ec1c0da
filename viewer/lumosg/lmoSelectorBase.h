#pragma once

#include "ILumoSelector.h"

#include <cstdint>
#include <vector>

class lmoHierarchyNode;
struct lmoPickHit;

// What the three selectors share: the view, the listeners and the select buffer.
class lmoSelectorBase : public ILumoSelector {
public:
    lmoSelectorBase(const lmoSelectorBase&) = delete;
    lmoSelectorBase& operator=(const lmoSelectorBase&) = delete;
    ~lmoSelectorBase() override;

    EnumLumoError SetWindowForSelection(ILumoView* view) override;
    EnumLumoError AddListener(ILumoSelectionListener* listener) override;
    EnumLumoError RemoveListener(ILumoSelectionListener* listener) override;

protected:
    explicit lmoSelectorBase(int bufferSize);

    // Picks at the window point and scans for the nearest hit whose named node matches the mask.
    bool PickNearest(int x, int y, EnumLumoDrawWhat mode, unsigned char mask, lmoPickHit& hit);
    void NotifyListeners();

    ILumoView* m_view = nullptr;
    std::vector<ILumoSelectionListener*> m_listeners;
    std::vector<std::uint32_t> m_buffer;
};
