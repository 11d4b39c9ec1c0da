/*
 * Passes event records to the derived receiver's OnLumoEvent while m_enabled is nonzero, and drops
 * them otherwise.
 */
#include "lmoEventManager.h"

lmoEventManager::lmoEventManager() = default;

lmoEventManager::~lmoEventManager() = default;

void lmoEventManager::FireLumoEvent(const void* record, int size) {
    if (m_enabled) OnLumoEvent(record, size);
}

void lmoEventManager::SetLumoView(lmoWindowsView* view) {
    m_view = view;
}
