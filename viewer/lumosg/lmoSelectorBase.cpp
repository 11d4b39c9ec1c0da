/*
 * Gives selectors their common machinery: a view to pick in, a buffer for the hit records and a
 * list of listeners to call. PickNearest lets the view fill the buffer and then scans that same
 * buffer for the nearest hit. The view and the listeners are plain pointers, not deleted here.
 */
#include "lmoSelectorBase.h"

#include "ILumoSelectionListener.h"
#include "ILumoView.h"
#include "lmoPickHit.h"

#include <algorithm>

ILumoSelector::~ILumoSelector() = default;

lmoSelectorBase::lmoSelectorBase(int bufferSize) : m_buffer(static_cast<size_t>(bufferSize), 0u) {}

lmoSelectorBase::~lmoSelectorBase() = default;

EnumLumoError lmoSelectorBase::SetWindowForSelection(ILumoView* view) {
    m_view = view;
    return LUMO_OK;
}

EnumLumoError lmoSelectorBase::AddListener(ILumoSelectionListener* listener) {
    // Null and repeated listeners are ignored yet answered with LUMO_OK, so a listener added twice
    // is called once per notification.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
    return LUMO_OK;
}

EnumLumoError lmoSelectorBase::RemoveListener(ILumoSelectionListener* listener) {
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (listener && found != m_listeners.end()) m_listeners.erase(found);
    return LUMO_OK;
}

// Needs a view: m_view is used without a test, so callers must rule out null first. Each pick
// reuses the buffer.
bool lmoSelectorBase::PickNearest(int x, int y, EnumLumoDrawWhat mode, unsigned char mask, lmoPickHit& hit) {
    const int size = static_cast<int>(m_buffer.size());
    const int hits = m_view->Pick(x, y, size, m_buffer.data(), mode, mask);
    return lmoPickHit::FindNearest(m_buffer.data(), size, hits, mask, hit);
}

void lmoSelectorBase::NotifyListeners() {
    // A copy: a listener may remove itself while being told.
    const std::vector<ILumoSelectionListener*> listeners = m_listeners;
    for (ILumoSelectionListener* listener : listeners)
        listener->OnSelectionChanged();
}
