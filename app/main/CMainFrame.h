#pragma once
// The program's main window: the menu (without a document the short one), the nine tool bars in their
// three lists (shown only while a document is open), and the status bar with its read-out.

#include "tvAppInterfaces.h"
#include "tvHotKeys.h"
#include "tvMenu.h"
#include "uiCommandTable.h"

#include <QMainWindow>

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
    CChildFrame* GetActiveFrame() const override { return nullptr; }
    // The model shown in the window's centre; null when none is open.
    CNativeTVDoc* GetActiveDocument() const override;
    tvView* GetActiveView() const override { return nullptr; }
    CNativeTVView* GetActiveTVView() const override;
    void ClearReadout() override;
    void ShowThicknessReadout(double thickness, const hvpexVec3& point) override;
    void ShowSphereReadout(double contactDistance, double diameter, const hvpexVec3& point) override;

    void HideBarList1();
    void HideBarList2();
    void HideBarList3();
    void ShowBarList1();
    void ShowBarList3();

    tvStatusBar* GetStatusBar() const { return m_statusBar; }
    tvToolBar* GetToolBar(int barId) const;
    const std::vector<tvToolBar*>& GetToolBars() const { return m_bars; }
    uiCommandActions* GetActions() const { return m_actions; }
    const uiCommandRoute& GetRoute() const { return m_route; }
    // Commands the frame's own table does not handle pass on to this one (the application's).
    void AddCommandTable(const uiCommandTable* table);
    void SetViewCommands(const uiCommandTable* table) override;

    // What a Ctrl hot key does now (window-wide shortcuts, active while the window is).
    void OnHotKey(tvHotKey key);

private:
    void AddCommands();
    void AddHotKeys();
    void ToggleBar(int barId);
    void RebuildRoute();

    uiCommandTable m_commands;
    uiCommandRoute m_route;
    const uiCommandTable* m_viewCommands = nullptr;   // the active view's, observed
    std::vector<const uiCommandTable*> m_laterTables; // after the frame's own, observed
    uiCommandActions* m_actions;                      // child of the frame
    tvMenu m_documentMenu;
    tvMenu m_mainMenu;
    tvMenu m_current;
    std::vector<tvToolBar*> m_bars; // children of the frame, in creation order
    std::vector<tvToolBar*> m_barList1, m_barList2, m_barList3;
    tvStatusBar* m_statusBar = nullptr; // child of the frame
    tvHotKeyState m_hotKeys;
};
