#pragma once
// The tab control that hosts the tool panels of the form view: the pages are windows of the tab
// control's parent laid over its display area, and only the current page is enabled and shown.

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QTabBar;

class tvTabCtrl : public QWidget {
public:
    // The pages become children of parent (the form view), not of the tab control.
    explicit tvTabCtrl(QWidget* parent);

    // False when there is no page window (the entry stays listed).
    bool AddPage(QWidget* page, int pageId, const std::string& title);
    bool RemovePage(int pageId);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int CurrentIndex() const { return m_current; }
    QWidget* CurrentPage() const;
    // The page window at an index (null when gone or out of range) and its id (0 then).
    QWidget* Page(int index) const;
    int PageId(int index) const;
    int CurrentPageId() const;
    int TabCount() const;
    std::string TabTitle(int tab) const;
    // The part of the control the pages cover, in the parent's coordinates.
    QRect DisplayArea() const;
    QTabBar* TabBar() const { return m_tabs; }

private:
    bool CreatePageTab(QWidget* page, int pageId, int index, const std::string& title);
    void OnSelChange(int tab);
    void FitToLargestPage();
    void HidePage(int index);
    void ShowPage(int index);

    QWidget* m_pageParent;
    QTabBar* m_tabs; // child of this control
    int m_current = 0;
    std::vector<QPointer<QWidget>> m_pages; // observed; a page may go before its entry
    std::vector<int> m_ids;
    int m_maxWidth = 0, m_maxHeight = 0;
    std::vector<std::string> m_titles;
};
