#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Dialog models that commands build and host scripts drive: a tree of named controls, each with the
// state a person would see (text, lines, choices, selection, check, value and range) and the callback
// the command hangs on it. Nothing is drawn; cadDumpDialog prints what a window would show.
enum class cadDlgKind {
    Dialog,
    Frame,
    Label,
    PushButton,
    CheckButton,
    RadioButton,
    Combo,
    SelectorList,
    MultiList,
    Slider,
    LengthEditor,
    Editor,
    Notify,
    FileDialog,
    FolderDialog
};

class cadDlgControl {
public:
    cadDlgControl(cadDlgKind controlKind, std::string controlName, cadDlgControl* parentControl = nullptr)
        : kind(controlKind), name(std::move(controlName)), parent(parentControl) {}
    virtual ~cadDlgControl() = default;

    // A new child, owned by this control.
    cadDlgControl* Add(cadDlgKind childKind, const std::string& childName);
    // The control of that name in this tree; null when none.
    cadDlgControl* Find(const std::string& controlName);

    const cadDlgKind kind;
    const std::string name;
    cadDlgControl* const parent;      // observed: the parent owns its children
    std::string title;                // dialogs, frames, buttons
    std::vector<std::string> lines;   // labels and editors: their text, one entry a line
    std::vector<std::string> choices; // combos and lists (a multi-column row is one text, columns by tabs)
    int selected = -1;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool okEnabled = true; // dialogs: whether OK may be pressed
    std::string icon;
    double value = 0.0, minimum = 0.0, maximum = 0.0, step = 0.0; // sliders and length editors (mm)
    // What the command does when a person presses, checks, chooses or types in the control.
    std::function<void()> onActivate;
    // Multi-column lists: the cell picked (selected row, pickedColumn) goes through onActivate; a column
    // title clicked through onColumn.
    int pickedColumn = -1;
    std::function<void(int column)> onColumn;
    // Dialogs only: OK (or the folder/file chosen), Cancel and the window's close.
    std::function<void()> onOk, onCancel, onClose;

private:
    std::vector<std::unique_ptr<cadDlgControl>> m_children;
    friend std::string cadDumpDialog(const cadDlgControl& dialog);
};

// Shown dialogs of the session, in the order they were shown.
void cadShowDialog(cadDlgControl* dialog);
void cadHideDialog(cadDlgControl* dialog);
const std::vector<cadDlgControl*>& cadShownDialogs();
// The control of that name in the shown dialogs, the last shown first; null when none.
cadDlgControl* cadFindShownControl(const std::string& name);

// The dialog as text, one control a line, indented two blanks per level.
std::string cadDumpDialog(const cadDlgControl& dialog);

// Script steps against the shown dialogs, as a person would act: 0 done, else a message.
//   press NAME | check NAME 0|1 | choose NAME INDEX | type NAME TEXT | ok NAME | cancel NAME | close NAME
//   | folder NAME PATH (answers a folder or file dialog) | cell NAME ROW COLUMN | column NAME COLUMN
std::string cadRunDialogStep(const std::string& line);
