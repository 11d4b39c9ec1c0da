#pragma once
// A tool document's side panel: a column of captioned sections, each holding one panel dialog, that
// collapse and expand on a click of their caption and scroll when taller than the pane.

#include <string>

class QWidget;

class tvICollapsiblePanel {
public:
    virtual ~tvICollapsiblePanel() = default;
    // Shows the panel as page 189 of the document's panel pane with the title, then UpdateWidth.
    virtual void Create(const std::string& title) = 0;
    // Removes the page and narrows the pane to nothing.
    virtual void Close() = 0;
    // Pane width := client width, plus the scroll bar's room while the content does not fit.
    virtual void UpdateWidth() = 0;
    // Takes the dialog (not owned: its panel object deletes it) as a hidden child and appends its
    // section; the section's index. The caption is cut to 31 characters; bitmap id 0 is no icon.
    virtual int AddSection(const std::string& caption, int bitmapId, QWidget* dialog, int templateId) = 0;
    // The frame was resized: the panel takes the height and scrolls back to its top.
    virtual void SetHeight(int height) = 0;
    // SetHeight with the height of the pane it is shown in (0 without one).
    virtual void FitToFrame() = 0;
    // Every section holding the dialog takes the flag; a change repaints and scrolls to the top.
    virtual void ExpandSection(QWidget* dialog, bool expand) = 0;
    virtual void RedrawWindow() = 0;
};

// The common first operations of every panel dialog interface.
class tvIPanelDlg {
public:
    virtual ~tvIPanelDlg() = default;
    // Adds this dialog to its tool document's side panel; the section index, -1 without a side panel.
    virtual int AddToPanel(const std::string& caption, int bitmapId, int templateId) = 0;
    // The side panel's ExpandSection for this dialog.
    virtual void Expand(bool expand) = 0;
    // Moves values between the controls and the fields (save: controls -> fields, validated); false when
    // a value was refused.
    virtual bool UpdateData(bool save) = 0;
};

// Where a document shows its side panel: the tab pages of the frame's left pane.
class tvIPanelHost {
public:
    virtual ~tvIPanelHost() = default;
    virtual void AddPanelPage(QWidget* window, int pageId, const std::string& title) = 0;
    virtual void RemovePanelPage(int pageId) = 0;
    // Width of the pane (0 hides it).
    virtual void SetPaneWidth(int width) = 0;
    // Height the pane gives its pages.
    virtual int GetPaneHeight() const = 0;
};
