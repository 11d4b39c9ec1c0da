#pragma once

#include <vector>

#include "cadPtr.h"

// A set of selected or highlighted objects, in the order added (each once).
class cadSelectionSet {
public:
    void Add(cadBaseUnknown* object);
    void Remove(cadBaseUnknown* object);
    void Empty() { m_items.clear(); }
    bool Contains(cadBaseUnknown* object) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    cadBaseUnknown* GetItem(int i) const { return m_items[i].get(); }

private:
    std::vector<cadPtr<cadBaseUnknown>> m_items;
};
