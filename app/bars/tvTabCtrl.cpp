/*
 * Shows one page widget at a time below a row of tabs. Pages become children of the tab control's
 * own parent, not of the control, so they are placed in that parent's coordinates. m_pages, m_ids
 * and the tabs run in parallel by index, and m_current names the page on show. A user's click
 * arrives through OnSelChange, while AddPage and RemovePage block the tab bar's signals and switch
 * pages themselves.
 */
#include "tvTabCtrl.h"

#include "tvBarsStrings.h"
#include "uiMessageSink.h"

#include <QTabBar>

tvTabCtrl::tvTabCtrl(QWidget* parent) : QWidget(parent), m_pageParent(parent), m_tabs(new QTabBar(this)) {
    tvRegisterBarsStrings();
    m_tabs->move(0, 0);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { OnSelChange(tab); });
}

QWidget* tvTabCtrl::CurrentPage() const {
    return m_current >= 0 && m_current < PageCount() ? m_pages[m_current].data() : nullptr;
}

QWidget* tvTabCtrl::Page(int index) const {
    return index >= 0 && index < PageCount() ? m_pages[index].data() : nullptr;
}

int tvTabCtrl::PageId(int index) const {
    return index >= 0 && index < PageCount() ? m_ids[index] : 0;
}

int tvTabCtrl::CurrentPageId() const {
    // 0 stands for no current page, so it is of little use as a real page id.
    return m_current >= 0 && m_current < PageCount() ? m_ids[m_current] : 0;
}

int tvTabCtrl::TabCount() const {
    return m_tabs->count();
}

std::string tvTabCtrl::TabTitle(int tab) const {
    return m_tabs->tabText(tab).toStdString();
}

QRect tvTabCtrl::DisplayArea() const {
    const int top = m_tabs->sizeHint().height();
    // The offset is the control's position in its parent plus the tab height, so the control must
    // be in place before pages are added.
    return QRect(geometry().left(), geometry().top() + top, m_maxWidth, m_maxHeight);
}

bool tvTabCtrl::CreatePageTab(QWidget* page, int pageId, int index, const std::string& title) {
    (void)pageId;
    m_titles.push_back(title);
    if (m_tabs->insertTab(index, QString::fromStdString(title)) < 0)
        uiShowMessage(tvStrInsertItemFailed, uiButtons::Ok, uiIcon::Error);
    if (!page) return false;
    if (page->parentWidget() != m_pageParent) page->setParent(m_pageParent);
    // The maxima do not shrink when a page is removed.
    m_maxWidth = std::max(m_maxWidth, page->width());
    m_maxHeight = std::max(m_maxHeight, page->height());
    return true;
}

void tvTabCtrl::FitToLargestPage() {
    const int tabHeight = m_tabs->sizeHint().height();
    m_tabs->resize(std::max(m_maxWidth, m_tabs->sizeHint().width()), tabHeight);
    resize(m_maxWidth, tabHeight + m_maxHeight);
}

void tvTabCtrl::HidePage(int index) {
    if (index < 0 || index >= PageCount() || !m_pages[index]) return;
    m_pages[index]->setEnabled(false);
    m_pages[index]->hide();
}

void tvTabCtrl::ShowPage(int index) {
    if (index < 0 || index >= PageCount() || !m_pages[index]) return;
    m_pages[index]->setEnabled(true);
    m_pages[index]->show();
    m_pages[index]->raise();
}

bool tvTabCtrl::AddPage(QWidget* page, int pageId, const std::string& title) {
    m_pages.push_back(page);
    m_ids.push_back(pageId);
    const int index = PageCount() - 1;
    // Inserting the first tab selects it; the selection below decides which page shows.
    const QSignalBlocker block(m_tabs);
    if (!CreatePageTab(page, pageId, index, title)) return false;
    // The maxima now include the new page, so the control is sized before the page is fitted to
    // the display area.
    FitToLargestPage();
    page->setGeometry(DisplayArea());
    // Hides the old page while m_current still points at it; on the first page the range check in
    // HidePage covers an index without a page.
    HidePage(m_current);
    m_tabs->setCurrentIndex(index);
    m_current = index;
    ShowPage(index);
    return true;
}

bool tvTabCtrl::RemovePage(int pageId) {
    int index = 0;
    // For an unknown id the index ends at PageCount(): removeTab ignores it and nothing is erased,
    // but the last page is still shown.
    while (index < PageCount() && m_ids[index] != pageId)
        ++index;
    const QSignalBlocker block(m_tabs);
    m_tabs->removeTab(index);
    // Must come before the erase, which shifts the indexes that m_current refers to.
    HidePage(m_current);
    if (index < PageCount()) {
        m_pages.erase(m_pages.begin() + index);
        m_ids.erase(m_ids.begin() + index);
    }
    // With no page left m_current keeps its old value, and the range checks in CurrentPage and
    // CurrentPageId turn it into null and 0.
    if (!m_pages.empty()) {
        const int last = PageCount() - 1;
        m_tabs->setCurrentIndex(last);
        m_current = last;
        ShowPage(last);
    }
    return true;
}

void tvTabCtrl::OnSelChange(int tab) {
    // Selecting the current tab again changes nothing, and the -1 of an empty tab bar is ignored.
    if (tab == m_current || tab < 0 || tab >= PageCount()) return;
    HidePage(m_current);
    m_current = tab;
    ShowPage(tab);
}
