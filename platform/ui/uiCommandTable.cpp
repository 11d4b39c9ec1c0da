/*
 * Maps command ids to handlers and walks a list of such tables in the order they were pushed.
 * Running a command and updating its state search separately, so one table may supply the update
 * handler and a later one the handler.
 */
#include "uiCommandTable.h"

void uiCommandTable::Add(int id, uiCommandHandler handler, uiUpdateHandler update) {
    // Adding an id again replaces both functions, even when the new ones are empty.
    m_entries[id] = Entry{std::move(handler), std::move(update)};
}

bool uiCommandTable::HasHandler(int id) const {
    auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.handler;
}

bool uiCommandTable::HasUpdate(int id) const {
    auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.update;
}

bool uiCommandTable::Execute(int id) const {
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !it->second.handler) return false;
    // A copy, so that a handler may replace its own entry.
    uiCommandHandler h = it->second.handler;
    h();
    return true;
}

bool uiCommandTable::Update(uiCommandState& state) const {
    auto it = m_entries.find(state.Id());
    if (it == m_entries.end() || !it->second.update) return false;
    // The handler changes the caller's state in place.
    it->second.update(state);
    return true;
}

void uiCommandRoute::Push(const uiCommandTable* table) {
    if (table) m_tables.push_back(table);
}

bool uiCommandRoute::Execute(int id) const {
    for (const uiCommandTable* t : m_tables)
        if (t->Execute(id)) return true;
    return false;
}

uiCommandState uiCommandRoute::Update(int id) const {
    uiCommandState state(id);
    for (const uiCommandTable* t : m_tables)
        if (t->Update(state)) return state;
    bool handled = false;
    for (const uiCommandTable* t : m_tables)
        handled = handled || t->HasHandler(id);
    // A new state starts out enabled, so a command that no table handles has to be disabled here.
    state.Enable(handled);
    return state;
}
