/*
 * Keeps a map from page ids to widgets beside the tab widget that shows them. Adding a page
 * reparents it into the tabs, so removal and the destructor must take the parent away again. The
 * map holds QPointers, so a page its tool has already deleted reads as null.
 */
#include "tvPanelPane.h"

#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>

tvPanelPane::tvPanelPane(QMainWindow* main) : QDockWidget(main), m_main(main), m_tabs(new QTabWidget(this)) {
    setObjectName("tvPanelPane");
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget as title bar hides the dock's own one.
    setTitleBarWidget(new QWidget(this));
    setWidget(m_tabs);
    if (main) main->addDockWidget(Qt::LeftDockWidgetArea, this);
    hide();
}

tvPanelPane::~tvPanelPane() {
    // The tools own their pages: out of the tab widget before it deletes its children.
    for (auto& [id, page] : m_pages)
        if (page) page->setParent(nullptr);
}

tvPanelPane* tvPanelPane::Of(QMainWindow* main) {
    if (!main) return nullptr;
    if (auto* pane = main->findChild<tvPanelPane*>("tvPanelPane", Qt::FindDirectChildrenOnly)) return pane;
    return new tvPanelPane(main);
}

QWidget* tvPanelPane::Page(int pageId) const {
    auto it = m_pages.find(pageId);
    return it == m_pages.end() ? nullptr : it->second.data();
}

void tvPanelPane::AddPanelPage(QWidget* window, int pageId, const std::string& title) {
    if (!window) return;
    // An id has one page at a time; a second one under the same id replaces the first.
    RemovePanelPage(pageId);
    m_pages[pageId] = window;
    m_tabs->setCurrentIndex(m_tabs->addTab(window, QString::fromStdString(title)));
    show();
}

void tvPanelPane::RemovePanelPage(int pageId) {
    QWidget* page = Page(pageId);
    m_pages.erase(pageId);
    if (!page) return;
    const int index = m_tabs->indexOf(page);
    if (index >= 0) m_tabs->removeTab(index);
    page->setParent(nullptr);
    // Without a parent the page would be a window of its own if shown.
    page->hide();
}

void tvPanelPane::SetPaneWidth(int width) {
    if (width <= 0) {
        hide();
        return;
    }
    // The page gets the width; the tab frame's own margins come on top.
    const int frame = m_tabs->width() - (m_tabs->currentWidget() ? m_tabs->currentWidget()->width() : 0);
    // With tabs 206 wide around a page of 200, the margin is 6, and a width of 300 makes the tabs
    // 306.
    m_tabs->setFixedWidth(width + std::max(frame, 4));
    show();
    if (m_main) m_main->resizeDocks({this}, {m_tabs->width()}, Qt::Horizontal);
}

// Without a visible page the height is estimated from the tab widget less its tab bar, never below
// 0.
int tvPanelPane::GetPaneHeight() const {
    const QWidget* page = m_tabs->currentWidget();
    if (page && isVisible()) return page->height();
    return std::max(0, m_tabs->height() - m_tabs->tabBar()->sizeHint().height());
}
