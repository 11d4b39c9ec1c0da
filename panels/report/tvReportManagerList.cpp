/*
 * Turns mouse and key input on the list into two callbacks, onCommit for an edited cell and
 * onDelete for the Delete key. The list knows nothing of the entries behind its rows; its owner
 * applies the changes. An edit starts with a double click and is committed by Return or by a press
 * elsewhere in the list.
 */
#include "tvReportManagerList.h"

#include "tvReportStrings.h"
#include "tvReportTitleCheck.h"

#include "uiStringTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

tvReportManagerList::tvReportManagerList(QWidget* parent) : tvListCtrl(parent) {
    tvRegisterReportStrings();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own editing is switched off, so an edit opens only through BeginEdit with its length
    // limit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true); // tool tips over the rows
    horizontalHeader()->setSectionsMovable(true);
    InsertColumn(0, uiLoadString(tvStrColumnTitle), 60);
    InsertColumn(1, uiLoadString(tvStrColumnRemarks), 220);
}

// Qt does not promise an order for selectedRows, and the manager's deletion from the end needs
// ascending rows.
std::vector<int> tvReportManagerList::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool tvReportManagerList::CommitEdit() {
    if (!IsEditing()) return false;
    // The cell is noted before EndEdit, while the edit is still open. The callback then gets the
    // text read back from the cell.
    const int row = GetEditItem(), column = GetEditSubItem();
    std::string text;
    if (!EndEdit(text)) return false;
    if (onCommit) onCommit(row, column, GetCellText(row, column));
    return true;
}

// Return is consumed even when the text is refused, so it does not travel on to the dialog and
// press its default button.
bool tvReportManagerList::eventFilter(QObject* watched, QEvent* event) {
    if (IsEditing() && watched == GetEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        CommitEdit();
        return true;
    }
    return tvListCtrl::eventFilter(watched, event);
}

void tvReportManagerList::mousePressEvent(QMouseEvent* event) {
    // A click elsewhere in the list commits the edit; a refused text keeps it open.
    if (IsEditing() && !CommitEdit()) return;
    tvListCtrl::mousePressEvent(event);
}

void tvReportManagerList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    BeginEdit(index.row(), index.column(), index.column() == 0 ? kMaxReportTitle : kMaxReportRemarks);
}

// While an edit is open, Delete does not remove rows and goes to the base class.
void tvReportManagerList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !IsEditing()) {
        if (onDelete) onDelete();
        return;
    }
    tvListCtrl::keyPressEvent(event);
}
