#pragma once
// The options sheet's window: the four pages on tabs drawn in the dialog background, Load Settings and
// Save As beside OK and Cancel (no Apply). A page's window is made when its tab is first shown, and only
// pages that have a window take part in OK.

#include "tvDialog.h"

#include <array>

class QPushButton;
class QTabWidget;
class tvOptionsPageWnd;
class tvOptionsSheet;

class tvOptionsSheetWnd : public tvDialog {
public:
    tvOptionsSheetWnd(tvOptionsSheet* sheet, QWidget* parent);
    ~tvOptionsSheetWnd() override;

    tvOptionsPageWnd* PageWindow(int i) const { return m_windows[i]; }
    QTabWidget* Tabs() const { return m_tabs; }
    void ShowPage(int i);

    void OnLoadSettings();
    void OnSaveAs();
    void accept() override;
    // Cancel and the title bar's close.
    void reject() override;

private:
    void EndOnError();

    tvOptionsSheet* m_sheet;
    QTabWidget* m_tabs;
    std::array<tvOptionsPageWnd*, 4> m_windows{};
};
