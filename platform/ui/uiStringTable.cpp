/*
 * Keeps one process-wide table of texts by id, guarded by a mutex; the free functions forward to
 * it.
 */
#include "uiStringTable.h"

uiStringTable& uiStringTable::Instance() {
    static uiStringTable table;
    return table;
}

bool uiStringTable::Register(std::span<const uiStringEntry> entries) {
    std::lock_guard lock(m_mutex);
    bool consistent = true;
    for (const uiStringEntry& e : entries) {
        // emplace leaves an existing entry alone, so the first text stays and the loop goes on
        // with the later entries.
        auto [it, inserted] = m_texts.emplace(e.id, e.text);
        if (!inserted && it->second != e.text) consistent = false;
    }
    return consistent;
}

std::string uiStringTable::Load(int id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_texts.find(id);
    // The text is copied while the lock is held.
    return it == m_texts.end() ? std::string() : it->second;
}

bool uiStringTable::Has(int id) const {
    std::lock_guard lock(m_mutex);
    return m_texts.count(id) != 0;
}

bool uiRegisterStrings(std::span<const uiStringEntry> entries) {
    return uiStringTable::Instance().Register(entries);
}

std::string uiLoadString(int id) {
    return uiStringTable::Instance().Load(id);
}
