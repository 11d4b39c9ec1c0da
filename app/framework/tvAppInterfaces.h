#pragma once
// What the application object needs of the program's windows and of the parts that later issues of the
// shell fill in: the main frame, the options sheet with its settings step, and the opening of models.

#include "hvpexVec3.h"

#include <string>

class CChildFrame;
class CNativeTVDoc;
class CNativeTVView;
class tvMenu;
class tvView;
class uiCommandTable;

class tvIMainFrame {
public:
    virtual ~tvIMainFrame() = default;

    // Creates the frame with its bars; false ends start-up.
    virtual bool LoadFrame() = 0;
    virtual void HideAllBars() = 0;
    virtual void HideStatusBar() = 0;
    // Maximised, or kept hidden (batch mode).
    virtual void ShowMainWindow(bool visible) = 0;
    virtual void UpdateWindow() = 0;

    // The menu the frame shows now; DrawMenuBar shows its changes.
    virtual tvMenu& GetMenu() = 0;
    virtual void SetDefaultMenu(const tvMenu& menu) = 0;
    // The menu shown while a document is open.
    virtual void SetDocumentMenu(const tvMenu& menu) = 0;
    virtual void ShowDefaultMenu() = 0;
    virtual void DrawMenuBar() = 0;

    virtual CChildFrame* GetActiveFrame() const = 0;
    virtual CNativeTVDoc* GetActiveDocument() const = 0;
    virtual tvView* GetActiveView() const = 0;
    virtual CNativeTVView* GetActiveTVView() const = 0;
    // Empties the status bar's thickness and coordinate read-out.
    virtual void ClearReadout() = 0;
    // The read-out of a probed thickness (ray methods) or sphere (diameter and contact distance).
    virtual void ShowThicknessReadout(double thickness, const hvpexVec3& point) {
        (void)thickness;
        (void)point;
    }
    virtual void ShowSphereReadout(double contactDistance, double diameter, const hvpexVec3& point) {
        (void)contactDistance;
        (void)diameter;
        (void)point;
    }

    // The frame whose model the commands and tools take as the active one (null: none), also while its
    // model is still being opened.
    virtual void ActivateFrame(CChildFrame* frame) { (void)frame; }
    // The window shows the frame in place of the one shown before, which goes; takes ownership.
    virtual void ShowFrame(CChildFrame* frame) { (void)frame; }
    virtual void SetCaption(const std::string& caption) { (void)caption; }
    virtual void HideBarList1() {}
    virtual void HideBarList2() {}
    virtual void HideBarList3() {}
    virtual void ShowBarList1() {}
    virtual void ShowBarList3() {}
    // The bars of list 2 marked for tool 1-4, or for every tool.
    virtual void ShowToolBars(int tool) { (void)tool; }
    // Print preview takes the menu away; afterwards the document menu comes back as the default one.
    virtual void DetachMenu() {}
    virtual void ReloadDocumentMenu() {}
};

class tvIOptionsSheet {
public:
    virtual ~tvIOptionsSheet() = default;
    // The settings step: false only when the user cancelled it (start-up then ends).
    virtual bool LoadSettings() = 0;
};

class tvIDocumentOpener {
public:
    virtual ~tvIDocumentOpener() = default;
    // A model or exchange file by path; null after the opening has shown its one message.
    virtual CNativeTVDoc* OpenDocumentFile(const std::string& path) = 0;
    // An empty document window; null after its message.
    virtual CNativeTVDoc* NewDocument() = 0;
    // Closes the document when it is the opener's; any other pointer is ignored.
    virtual void CloseDocument(CNativeTVDoc*) {}
};
