#pragma once
// The left pane of the main window that shows a document's side panels as tab pages. The pages belong to
// their tools: the pane never deletes them.

#include "tvICollapsiblePanel.h"

#include <QDockWidget>
#include <QPointer>

#include <map>

class QMainWindow;
class QTabWidget;

class tvPanelPane : public QDockWidget, public tvIPanelHost {
public:
    explicit tvPanelPane(QMainWindow* main);
    ~tvPanelPane() override;

    // The pane of the main window, made on first use; null without a main window.
    static tvPanelPane* Of(QMainWindow* main);

    void AddPanelPage(QWidget* window, int pageId, const std::string& title) override;
    void RemovePanelPage(int pageId) override;
    void SetPaneWidth(int width) override;
    int GetPaneHeight() const override;

    QTabWidget* Tabs() const { return m_tabs; }
    QWidget* Page(int pageId) const;

private:
    QMainWindow* m_main;
    QTabWidget* m_tabs; // child
    std::map<int, QPointer<QWidget>> m_pages;
};
