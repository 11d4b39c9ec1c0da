/*
 * Keeps objects in order of addition and compares them by what GetImpl returns, so two pointers
 * with the same implementation count as one entry.
 */
#include "cadSelectionSet.h"

#include <algorithm>

void cadSelectionSet::Add(cadBaseUnknown* object) {
    // Adding a member again keeps its first position.
    if (object && !Contains(object)) m_items.emplace_back(object);
}

void cadSelectionSet::Remove(cadBaseUnknown* object) {
    if (!object) return;
    cadBaseUnknown* impl = object->GetImpl();
    std::erase_if(m_items, [&](const cadPtr<cadBaseUnknown>& p) { return p->GetImpl() == impl; });
}

bool cadSelectionSet::Contains(cadBaseUnknown* object) const {
    if (!object) return false;
    cadBaseUnknown* impl = object->GetImpl();
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const cadPtr<cadBaseUnknown>& p) { return p->GetImpl() == impl; });
}
