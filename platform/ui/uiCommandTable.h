#pragma once
// Stands in for the class library's message maps and command update: each class keeps one table of
// command id -> handler and update handler; a route lists the tables a command passes through (view,
// document, frame, application), first match first.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What an update handler may change about a command's menu item or tool-bar button.
class uiCommandState {
public:
    explicit uiCommandState(int id) : m_id(id) {}
    int Id() const { return m_id; }

    void Enable(bool on = true) { m_enabled = on; }
    // 0 clear, 1 checked.
    void SetCheck(int check = 1) { m_checked = check != 0; }
    void SetText(std::string text) { m_text = std::move(text); }

    bool IsEnabled() const { return m_enabled; }
    // nullopt when no handler set the check mark (the item is then no check item).
    std::optional<bool> Checked() const { return m_checked; }
    const std::optional<std::string>& Text() const { return m_text; }

private:
    int m_id;
    bool m_enabled = true;
    std::optional<bool> m_checked;
    std::optional<std::string> m_text;
};

using uiCommandHandler = std::function<void()>;
using uiUpdateHandler = std::function<void(uiCommandState&)>;

class uiCommandTable {
public:
    // Either function may be empty: an update handler alone lets a later table handle the command.
    void Add(int id, uiCommandHandler handler, uiUpdateHandler update = {});
    bool HasHandler(int id) const;
    bool HasUpdate(int id) const;
    // false when the table has no handler for id.
    bool Execute(int id) const;
    // false when the table has no update handler for id (state untouched).
    bool Update(uiCommandState& state) const;

private:
    struct Entry {
        uiCommandHandler handler;
        uiUpdateHandler update;
    };
    std::map<int, Entry> m_entries;
};

class uiCommandRoute {
public:
    // The tables are observed, not owned; they must outlive their place in the route.
    void Push(const uiCommandTable* table);
    void Clear() { m_tables.clear(); }

    // Runs the first handler on the route; false when no table handles id.
    bool Execute(int id) const;
    // The first update handler on the route decides; without one a command is enabled exactly when some
    // table handles it.
    uiCommandState Update(int id) const;

private:
    std::vector<const uiCommandTable*> m_tables;
};
