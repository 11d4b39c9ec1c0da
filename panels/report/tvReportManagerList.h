#pragma once
// The Report Manager's list: one row per entry (title, remarks), titles and remarks renamed in place
// by a double click, selected rows deleted by the Delete key.

#include "tvListCtrl.h"

#include <functional>

class tvReportManagerList : public tvListCtrl {
public:
    explicit tvReportManagerList(QWidget* parent = nullptr);

    // A committed in-place edit: row, column (0 title, 1 remarks) and the new text.
    std::function<void(int row, int column, const std::string& text)> onCommit;
    // The Delete key with no edit open.
    std::function<void()> onDelete;

    // Rows selected, in row order.
    std::vector<int> SelectedRows() const;
    // Stores an open edit (as Enter does); true when one was committed.
    bool CommitEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
