/*
 * Turns registered menu resources into Qt menus. LoadMenu copies a resource's tree into the
 * tvMenu, callers trim that copy by position, and Build or BuildPopup then walks it with Fill.
 * Fill obtains the action for each enabled command from uiCommandActions, so changes to the tree
 * after building do not reach menus that already exist.
 */
#include "tvMenu.h"

#include "uiCommandActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace {
// A function-local static is constructed at first use, so resources can be registered even during
// static initialisation.
std::map<int, tvMenuResource>& Resources() {
    static std::map<int, tvMenuResource> resources;
    return resources;
}
} // namespace

tvMenuItem tvMenuItem::Command(int id, std::string text, bool greyed) {
    tvMenuItem item;
    item.id = id;
    item.text = std::move(text);
    item.greyed = greyed;
    return item;
}

tvMenuItem tvMenuItem::Separator() {
    return tvMenuItem{};
}

tvMenuItem tvMenuItem::Popup(std::string text, std::vector<tvMenuItem> items) {
    tvMenuItem item;
    item.text = std::move(text);
    item.popup = true;
    item.items = std::move(items);
    return item;
}

bool tvMenuItem::DeleteAt(int position) {
    if (position < 0 || position >= static_cast<int>(items.size())) return false;
    items.erase(items.begin() + position);
    return true;
}

void tvRegisterMenuResources(const std::vector<tvMenuResource>& resources) {
    for (const tvMenuResource& r : resources)
        Resources()[r.id] = r;
}

bool tvMenu::LoadMenu(int resourceId) {
    auto it = Resources().find(resourceId);
    m_resourceId = resourceId;
    m_loaded = it != Resources().end();
    // This is a copy, so DeleteAt on a loaded menu leaves the registered resource whole for the
    // next LoadMenu.
    m_popups = m_loaded ? it->second.popups : std::vector<tvMenuItem>{};
    return m_loaded;
}

// The pointer goes into m_popups and is no longer valid after DeleteAt, Clear or another LoadMenu.
tvMenuItem* tvMenu::PopupAt(int position) {
    return position >= 0 && position < Count() ? &m_popups[position] : nullptr;
}

bool tvMenu::DeleteAt(int position) {
    if (position < 0 || position >= Count()) return false;
    m_popups.erase(m_popups.begin() + position);
    return true;
}

void tvMenu::Fill(QMenu* menu, const tvMenuItem& popup, uiCommandActions* actions) {
    for (const tvMenuItem& item : popup.items) {
        if (item.popup) {
            Fill(menu->addMenu(QString::fromStdString(item.text)), item, actions);
        } else if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.greyed) {
            // A place holder (the recent-file list before it has entries): never a command.
            menu->addAction(QString::fromStdString(item.text))->setEnabled(false);
        } else {
            const std::string& text = item.text;
            const size_t tab = text.find('\t');
            // Without a tab, find gives npos and substr returns the whole text; "&Open...\tCtrl+O"
            // splits into the label "&Open..." and the keys Ctrl+O.
            const QString label = QString::fromStdString(text.substr(0, tab));
            QKeySequence keys = tab == std::string::npos
                                    ? QKeySequence()
                                    : QKeySequence(QString::fromStdString(text.substr(tab + 1)));
            // The main window's Ctrl hot keys are its own shortcuts: the menu only shows them.
            const bool hotKey = tvIsMainHotKey(keys);
            if (hotKey) keys = QKeySequence();
            QAction* action = actions->Action(item.id, label, keys);
            // A hot key's item keeps the full text, so Qt draws the part after the tab as its
            // shortcut although the action has none.
            action->setText(hotKey ? QString::fromStdString(text) : label);
            menu->addAction(action);
        }
    }
    // Submenus come through here too, as Fill calls itself for them, so each level is watched.
    actions->WatchMenu(menu);
}

bool tvIsMainHotKey(const QKeySequence& keys) {
    static const char* const kHotKeys[] = {"Ctrl+H", "Ctrl+T", "Ctrl+M", "Ctrl+N", "Ctrl+I",
                                           "Ctrl+P", "Ctrl+A", "Ctrl+R", "Ctrl+D"};
    for (const char* k : kHotKeys)
        if (keys == QKeySequence(QString::fromLatin1(k))) return true;
    return false;
}

bool tvMenu::BuildPopup(QMenu* menu, int position, uiCommandActions* actions) const {
    if (position < 0 || position >= Count()) return false;
    Fill(menu, m_popups[static_cast<size_t>(position)], actions);
    return true;
}

void tvMenu::Build(QMenuBar* bar, uiCommandActions* actions) const {
    // Clearing first keeps a second Build from adding the popups twice.
    bar->clear();
    for (const tvMenuItem& popup : m_popups)
        Fill(bar->addMenu(QString::fromStdString(popup.text)), popup, actions);
}
