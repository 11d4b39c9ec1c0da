#pragma once
// The program's menus: a tree of popups and items built from a menu resource, changed by position the
// way start-up trims it, and shown in a menu bar whose items are the command actions (so they share the
// tool bars' images and their update handlers).

#include <string>
#include <vector>

class QKeySequence;
class QMenu;
class QMenuBar;
class uiCommandActions;

struct tvMenuItem {
    int id = 0;       // command id; 0 with no popup is a separator
    std::string text; // "&" marks the mnemonic, "\t" starts the shortcut text
    bool popup = false;
    bool greyed = false;
    std::vector<tvMenuItem> items; // of a popup

    static tvMenuItem Command(int id, std::string text, bool greyed = false);
    static tvMenuItem Separator();
    static tvMenuItem Popup(std::string text, std::vector<tvMenuItem> items);
    bool IsSeparator() const { return !popup && id == 0; }
    // False when there is no item at position.
    bool DeleteAt(int position);
};

struct tvMenuResource {
    int id;
    std::vector<tvMenuItem> popups;
};

void tvRegisterMenuResources(const std::vector<tvMenuResource>& resources);

// One of the main window's nine Ctrl hot keys, which menus show but do not take as shortcuts.
bool tvIsMainHotKey(const QKeySequence& keys);

class tvMenu {
public:
    tvMenu() = default;
    // Empty (no popups) when the resource is unknown; loaded() tells.
    bool LoadMenu(int resourceId);
    bool IsLoaded() const { return m_loaded; }
    int ResourceId() const { return m_resourceId; }

    int Count() const { return static_cast<int>(m_popups.size()); }
    tvMenuItem* PopupAt(int position);
    const std::vector<tvMenuItem>& Popups() const { return m_popups; }
    // False when there is no popup at position.
    bool DeleteAt(int position);
    void Clear() { m_popups.clear(); }

    // Replaces the bar's menus by this menu's popups.
    void Build(QMenuBar* bar, uiCommandActions* actions) const;
    // The popup at position as a menu of its own (a context menu); false when there is none.
    bool BuildPopup(QMenu* menu, int position, uiCommandActions* actions) const;

private:
    static void Fill(QMenu* menu, const tvMenuItem& popup, uiCommandActions* actions);

    std::vector<tvMenuItem> m_popups;
    int m_resourceId = 0;
    bool m_loaded = false;
};
