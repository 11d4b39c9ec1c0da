/*
 * Holds dialogs as trees of controls, prints them as text and operates them by text steps. Showing
 * a dialog enters it in a list, and cadRunDialogStep searches that list for the named control. It
 * then changes the control's state and runs its callback, so the callback already sees the new
 * state. The result of a step is an empty string on success, else a message.
 */
#include "cadDialog.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

// Pointers only, not owned: a dialog must be hidden before it is destroyed, or later searches
// would follow a dangling pointer.
std::vector<cadDlgControl*>& Shown() {
    static std::vector<cadDlgControl*> shown;
    return shown;
}

// Indexed by the enum value, so the names must stay in the order of cadDlgKind.
const char* KindName(cadDlgKind kind) {
    static const char* names[] = {"Dialog",       "Frame",  "Label",        "PushButton", "CheckButton",
                                  "RadioButton",  "Combo",  "SelectorList", "MultiList",  "Slider",
                                  "LengthEditor", "Editor", "Notify",       "FileDialog", "FolderDialog"};
    return names[static_cast<int>(kind)];
}

// Writes the shortest text that reads back as the same double, whatever the locale: 2.0 gives 2
// and 0.1 gives 0.1. The buffer has room for the longest such text.
std::string Number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Indents by two spaces a level: at depth 1 the control starts after two spaces, its lines and
// choices after four.
void Dump(const cadDlgControl& c, int depth, std::string& out) {
    std::string line = std::string(2 * depth, ' ') + KindName(c.kind) + " " + c.name;
    if (!c.title.empty()) line += " \"" + c.title + "\"";
    if (!c.icon.empty()) line += " icon " + c.icon;
    if (c.kind == cadDlgKind::CheckButton || c.kind == cadDlgKind::RadioButton)
        line += c.checked ? " [x]" : " [ ]";
    if (c.kind == cadDlgKind::Slider || c.kind == cadDlgKind::LengthEditor)
        line += " " + Number(c.value) + " (" + Number(c.minimum) + " to " + Number(c.maximum) + " step " +
                Number(c.step) + ")";
    if (!c.enabled) line += " disabled";
    if (c.readOnly) line += " read-only";
    if (c.kind == cadDlgKind::Dialog && !c.okEnabled) line += " (OK disabled)";
    out += line + '\n';
    for (const std::string& l : c.lines)
        out += std::string(2 * depth + 2, ' ') + "| " + l + '\n';
    // A selected index outside the list marks no choice.
    for (size_t i = 0; i < c.choices.size(); ++i)
        out += std::string(2 * depth + 2, ' ') + (static_cast<int>(i) == c.selected ? "> " : "- ") +
               c.choices[i] + '\n';
}

// The whole text must be a number: "12" passes, while "12x", "+5" and an empty text fail. A failed
// call may still have changed out, as "12x" stores 12.
bool ReadInt(const std::string& text, int& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

} // namespace

cadDlgControl* cadDlgControl::Add(cadDlgKind childKind, const std::string& childName) {
    // Separately allocated, so returned pointers stay valid as more children are added.
    m_children.push_back(std::make_unique<cadDlgControl>(childKind, childName, this));
    return m_children.back().get();
}

// Searches depth first, the control itself before its children, so the first of several equal
// names in tree order is found.
cadDlgControl* cadDlgControl::Find(const std::string& controlName) {
    if (name == controlName) return this;
    for (const auto& child : m_children)
        if (cadDlgControl* found = child->Find(controlName)) return found;
    return nullptr;
}

std::string cadDumpDialog(const cadDlgControl& dialog) {
    std::string out;
    std::function<void(const cadDlgControl&, int)> walk = [&](const cadDlgControl& c, int depth) {
        // Leaves out the whole subtree, even children that are visible themselves.
        if (!c.visible) return;
        Dump(c, depth, out);
        for (const auto& child : c.m_children)
            walk(*child, depth + 1);
    };
    walk(dialog, 0);
    return out;
}

void cadShowDialog(cadDlgControl* dialog) {
    if (!dialog) return;
    dialog->visible = true;
    // Showing a dialog again keeps its old place in the list, and with it its rank in searches by
    // name.
    if (std::find(Shown().begin(), Shown().end(), dialog) == Shown().end()) Shown().push_back(dialog);
}

void cadHideDialog(cadDlgControl* dialog) {
    std::erase(Shown(), dialog);
}

const std::vector<cadDlgControl*>& cadShownDialogs() {
    return Shown();
}

cadDlgControl* cadFindShownControl(const std::string& name) {
    // Starts with the dialog shown last, so its control wins when an earlier dialog has one of the
    // same name.
    for (auto it = Shown().rbegin(); it != Shown().rend(); ++it)
        if (cadDlgControl* found = (*it)->Find(name)) return found;
    return nullptr;
}

// The verb and name end at white space; the rest of the line may contain spaces. For example,
// "cell table 2 1" selects row 2 and column 1 of the control table, both counted from 0.
std::string cadRunDialogStep(const std::string& line) {
    std::istringstream in(line);
    std::string verb, name;
    in >> verb >> name;
    std::string rest;
    std::getline(in >> std::ws, rest);
    cadDlgControl* c = cadFindShownControl(name);
    if (!c) return "no shown control " + name;
    // Calling an empty std::function would throw, so a control without a callback just changes
    // state.
    auto run = [](const std::function<void()>& f) {
        if (f) f();
    };
    if (verb == "press") {
        if (!c->enabled) return name + " is disabled";
        run(c->onActivate);
    } else if (verb == "check") {
        // Any text other than 1 unchecks the control.
        c->checked = rest == "1";
        run(c->onActivate);
    } else if (verb == "choose") {
        int index = -1;
        // Checked before the assignment, so a bad index leaves the selection as it was.
        if (!ReadInt(rest, index) || index < 0 || index >= static_cast<int>(c->choices.size()))
            return "no choice " + rest + " in " + name;
        c->selected = index;
        run(c->onActivate);
    } else if (verb == "type") {
        c->lines = {rest};
        run(c->onActivate);
    } else if (verb == "cell" || verb == "column") {
        std::istringstream numbers(rest);
        std::string first, second;
        numbers >> first >> second;
        int row = -1, column = -1;
        // A column step has one number, the column; row then stays -1 and is left out of the check
        // below.
        const bool ok =
            verb == "cell" ? ReadInt(first, row) && ReadInt(second, column) : ReadInt(first, column);
        if (!ok || column < 0 || (verb == "cell" && (row < 0 || row >= static_cast<int>(c->choices.size()))))
            return "no such cell in " + name;
        // A column step leaves the selected row alone and has a callback of its own.
        if (verb == "column") {
            if (c->onColumn) c->onColumn(column);
        } else {
            c->selected = row;
            c->pickedColumn = column;
            run(c->onActivate);
        }
    } else if (verb == "folder") {
        c->lines = {rest};
        run(c->onOk);
    } else if (verb == "ok" && !c->okEnabled) {
        return "OK of " + name + " is disabled";
    } else if (verb == "ok" || verb == "cancel" || verb == "close") {
        // A disabled OK has already returned above, so onOk runs here only when it is enabled.
        run(verb == "ok" ? c->onOk : verb == "cancel" ? c->onCancel : c->onClose);
    } else {
        return "unknown step " + verb;
    }
    return {};
}
