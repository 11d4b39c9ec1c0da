#pragma once
// The left pane's form of a model's frame: the tool panels as pages of one tab control, on a dark blue
// background of its own.

#include "tvColorFormView.h"

#include <string>

class CNativeTVView;
class tvTabCtrl;

class CNativeFormView : public tvColorFormView {
public:
    static constexpr int kFormId = 142;
    static constexpr int kTabControlId = 1072;

    explicit CNativeFormView(QWidget* parent = nullptr);
    // The pages belong to their tools: they leave before the form would delete them.
    ~CNativeFormView() override;

    // False when there is no panel window.
    bool AddPage(QWidget* panel, int pageId, const std::string& title);
    bool RemovePage(int pageId);
    // The page window of that id, null when none.
    QWidget* FindPage(int pageId) const;
    tvTabCtrl* GetTabCtrl() const { return m_tabs; }
    // The 3D view of the application's active frame.
    static CNativeTVView* GetActiveTVView();

private:
    tvTabCtrl* m_tabs; // child of the form
};
