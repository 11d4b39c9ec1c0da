#pragma once
// The program's main window: the menu (without a document the short one), the nine tool bars in their
// three lists (shown only while a document is open), and the status bar with its read-out.

#include "CChildFrame.h"
#include "tvAppInterfaces.h"
#include "tvHotKeys.h"
#include "tvMenu.h"
#include "uiCommandTable.h"

#include <QMainWindow>
#include <QPointer>

#include <vector>

class tvStatusBar;
class tvToolBar;
class uiCommandActions;

class CMainFrame : public QMainWindow, public tvIMainFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    bool LoadFrame() override;
    void HideAllBars() override;
    void HideStatusBar() override;
    void ShowMainWindow(bool visible) override;
    void UpdateWindow() override;
    tvMenu& GetMenu() override { return m_current; }
    void SetDefaultMenu(const tvMenu& menu) override { m_mainMenu = menu; }
    void SetDocumentMenu(const tvMenu& menu) override { m_documentMenu = menu; }
    void ShowDefaultMenu() override;
    void DrawMenuBar() override;
    CChildFrame* GetActiveFrame() const override { return m_active.data(); }
    // The model of the active frame; null when none is open.
    CNativeTVDoc* GetActiveDocument() const override;
    tvView* GetActiveView() const override;
    CNativeTVView* GetActiveTVView() const override;
    void ClearReadout() override;
    void ShowThicknessReadout(double thickness, const hvpexVec3& point) override;
    void ShowSphereReadout(double contactDistance, double diameter, const hvpexVec3& point) override;
    void ActivateFrame(CChildFrame* frame) override;
    void ShowFrame(CChildFrame* frame) override;
    void SetCaption(const std::string& caption) override;
    // The frame shown in the window's centre; null when no model is open.
    CChildFrame* GetChildFrame() const { return m_frame.data(); }

    void HideBarList1() override;
    void HideBarList2() override;
    void HideBarList3() override;
    void ShowBarList1() override;
    void ShowBarList3() override;
    void ShowToolBars(int tool) override;
    // QA_TESTING holds the test code: the frames also show the QA Testing bar.
    static bool IsQaTestMode();
    // Print preview takes the menu away; afterwards the document menu comes back as the default one.
    void DetachMenu() override;
    void ReloadDocumentMenu() override;
    // The popup of a right click on the bars' dock area (menu 312).
    QMenu* createPopupMenu() override;

    tvStatusBar* GetStatusBar() const { return m_statusBar; }
    tvToolBar* GetToolBar(int barId) const;
    const std::vector<tvToolBar*>& GetToolBars() const { return m_bars; }
    uiCommandActions* GetActions() const { return m_actions; }
    const uiCommandRoute& GetRoute() const { return m_route; }
    // Commands the frame's own table does not handle pass on to this one (the application's).
    void AddCommandTable(const uiCommandTable* table);

    // What a Ctrl hot key does now (window-wide shortcuts, active while the window is).
    void OnHotKey(tvHotKey key);

protected:
    // Closing asks first; only Yes closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void AddCommands();
    void AddHotKeys();
    void AddAccelerators();
    void ToggleBar(int barId);
    // Commands go to the active frame, its 3D view, this frame and then the application.
    void RebuildRoute();
    void OnFrameGone();
    // The bars' docking of the last run, when it names only bars the frame has.
    void LoadBarState();
    void SaveBarState();

    uiCommandTable m_commands;
    uiCommandRoute m_route;
    std::vector<const uiCommandTable*> m_laterTables; // after the frame's own, observed
    uiCommandActions* m_actions;                      // child of the frame
    tvMenu m_documentMenu;
    tvMenu m_mainMenu;
    tvMenu m_current;
    std::vector<tvToolBar*> m_bars; // children of the frame, in creation order
    std::vector<tvToolBar*> m_barList1, m_barList2, m_barList3;
    tvStatusBar* m_statusBar = nullptr; // child of the frame
    tvHotKeyState m_hotKeys;
    QPointer<CChildFrame> m_frame;  // the window's centre
    QPointer<CChildFrame> m_active; // the frame commands go to (during an opening the new one)
    bool m_destroying = false;
};
