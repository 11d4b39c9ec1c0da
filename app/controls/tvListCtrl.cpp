/*
 * Provides a table used as a report list, with a sort arrow in the header and a single line edit
 * laid over a cell for renaming. BeginEdit opens the edit, and the event filter routes Enter to
 * EndEdit and Escape to CancelEdit. EndEdit checks the text against the first-column labels and
 * stores it only if accepted. Inserting or deleting rows during an edit adjusts m_editItem, so the
 * text still goes to the right row.
 */
#include "tvListCtrl.h"

#include "tvBitmaps.h"
#include "tvCellNameCheck.h"
#include "tvControlStrings.h"

#include "uiInput.h"
#include "uiMessageSink.h"
#include "uiQtInput.h"
#include "uiStringTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <map>

namespace {
constexpr int kEditId = 103;
constexpr int kArrowUp = 250;
constexpr int kArrowDown = 251;
constexpr int kArrowMargin = 4;
} // namespace

// Draws a column's arrow on the right of its text.
class tvSortHeader : public QHeaderView {
public:
    explicit tvSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    // Only one column and bitmap are kept, so setting an arrow removes the one on another column.
    void SetArrow(int column, int bitmap) {
        m_column = column;
        m_bitmap = bitmap;
        m_image = tvLoadBitmap(bitmap);
        viewport()->update();
    }
    int ArrowOf(int column) const { return column == m_column ? m_bitmap : 0; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The base class may change the painter's state; restoring it lets the arrow be drawn
        // under the settings the painter came with.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        // If the bitmap did not load, the heading is drawn without an arrow, though ArrowOf still
        // reports its id.
        if (logicalIndex != m_column || m_image.isNull()) return;
        // With the section's right edge at 99 and an arrow 8 wide, it starts at 99 - 8 - 4 = 87.
        QPoint at(rect.right() - m_image.width() - kArrowMargin, rect.center().y() - m_image.height() / 2);
        painter->drawImage(at, m_image);
    }

private:
    int m_column = -1;
    int m_bitmap = 0;
    QImage m_image;
};

tvListCtrl::tvListCtrl(QWidget* parent) : QTableWidget(parent), m_header(new tvSortHeader(this)) {
    tvRegisterControlStrings();
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's own cell editors stay off; cells are edited through BeginEdit, which adds the name
    // check.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
}

tvListCtrl::~tvListCtrl() {
    // The edit is also a child of the viewport, so it has to go before the base class deletes its
    // children, or it would be deleted twice.
    m_edit.reset();
}

int tvListCtrl::InsertColumn(int col, const std::string& heading, int width) {
    if (col < 0) return -1;
    // A position past the end appends; a negative one was refused above. A negative width keeps
    // the default.
    col = std::min(col, columnCount());
    insertColumn(col);
    setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromStdString(heading)));
    if (width >= 0) setColumnWidth(col, width);
    return col;
}

int tvListCtrl::InsertTextItem(int i, const std::string& text) {
    if (i < 0 || columnCount() == 0) return -1;
    i = std::min(i, rowCount());
    insertRow(i);
    setItem(i, 0, new QTableWidgetItem(QString::fromStdString(text)));
    // Rows from i on move down by one: with row 3 being edited, an insert at 1 makes it row 4.
    if (IsEditing() && m_editItem >= i) ++m_editItem;
    return i;
}

bool tvListCtrl::SetCellText(int item, int subItem, const std::string& text) {
    if (item < 0 || item >= rowCount() || subItem < 0 || subItem >= columnCount()) return false;
    QString q = QString::fromStdString(text);
    if (QTableWidgetItem* cell = this->item(item, subItem))
        cell->setText(q);
    else
        setItem(item, subItem, new QTableWidgetItem(q));
    return true;
}

std::string tvListCtrl::GetCellText(int item, int subItem) const {
    // A cell that was never set, or one outside the table, has no item and reads as empty text.
    const QTableWidgetItem* cell = this->item(item, subItem);
    return cell ? cell->text().toStdString() : std::string();
}

bool tvListCtrl::DeleteItem(int item) {
    if (item < 0 || item >= rowCount()) return false;
    // Settled before the row goes, while the numbers still match. Deleting row 2 turns an edit of
    // row 5 into one of row 4, and deleting the edited row cancels the edit.
    if (IsEditing()) {
        if (m_editItem == item)
            CancelEdit();
        else if (m_editItem > item)
            --m_editItem;
    }
    removeRow(item);
    return true;
}

int tvListCtrl::SetSortArrow(int column) {
    // One flag serves the whole list, so the direction alternates with each call, even when the
    // column changes.
    int bitmap = m_sortToggle ? kArrowUp : kArrowDown;
    m_sortToggle = !m_sortToggle;
    m_header->SetArrow(column, bitmap);
    return bitmap;
}

int tvListCtrl::SortArrowOf(int column) const {
    return m_header->ArrowOf(column);
}

void tvListCtrl::BeginEdit(int item, int subItem, int maxLength) {
    if (item < 0 || item >= rowCount() || subItem < 0 || subItem >= columnCount()) return;
    // Only one edit is open at a time, and the unsaved text of the previous one is dropped. An
    // invalid cell returns before this and leaves a running edit alone.
    CancelEdit();
    QRect cell = visualRect(model()->index(item, subItem)).adjusted(0, -2, 0, 2);
    m_edit = std::make_unique<QLineEdit>(viewport());
    m_edit->setObjectName(QString::number(kEditId));
    m_edit->setFont(font());
    // Set before the text, so a longer cell text is cut to the limit. Zero or less keeps Qt's
    // default limit.
    if (maxLength > 0) m_edit->setMaxLength(maxLength);
    m_edit->setText(QString::fromStdString(GetCellText(item, subItem)));
    m_edit->setGeometry(cell);
    m_edit->selectAll();
    // Lets the list see Enter and Escape before the line edit does.
    m_edit->installEventFilter(this);
    m_edit->show();
    m_edit->setFocus();
    m_editItem = item;
    m_editSubItem = subItem;
}

// Returns true only when the text was stored. A rejected text shows a message and leaves the edit
// open and the caller's string unchanged.
bool tvListCtrl::EndEdit(std::string& text) {
    if (!IsEditing()) return false;
    std::string typed = m_edit->text().toStdString();
    switch (tvCheckCellName(typed, Labels(), m_editItem, m_editSubItem, columnCount())) {
    case tvCellNameResult::Empty:
        uiShowMessage(tvStrEnterValidName);
        return false;
    case tvCellNameResult::Duplicate:
        // The typed name goes in front: "Box" gives "Box already exists. Please enter different
        // name."
        uiShowMessageText(tvStrNameAlreadyExists, typed + " " + uiLoadString(tvStrNameAlreadyExists));
        return false;
    case tvCellNameResult::Accepted:
        break;
    }
    // Has to precede CloseEdit, which resets the item and sub-item to -1.
    SetCellText(m_editItem, m_editSubItem, typed);
    CloseEdit();
    text = typed;
    return true;
}

bool tvListCtrl::CancelEdit() {
    if (!IsEditing()) return false;
    CloseEdit();
    return true;
}

// Needs an open edit, which its callers check. Releasing the pointer empties m_edit at once, so a
// new edit can start while the old widget awaits deletion.
void tvListCtrl::CloseEdit() {
    // Deferred: the edit may be the receiver of the key that closes it.
    QLineEdit* edit = m_edit.release();
    // The widget lives on until the event loop deletes it, so it is detached from the filter and
    // hidden now.
    edit->removeEventFilter(this);
    edit->hide();
    edit->deleteLater();
    m_editItem = m_editSubItem = -1;
}

// Returns whether the key was used up. Return with a rejected name gives false, and so does Escape
// without an edit; result is written only for Return.
bool tvListCtrl::HandleEditKey(const uiInputRecord& input, std::string& text, bool& result) {
    if (input.kind != uiInputKind::KeyDown) return false;
    if (input.key == uiKeyReturn) {
        result = EndEdit(text);
        return result;
    }
    if (input.key == uiKeyEscape && IsEditing()) {
        CancelEdit();
        return true;
    }
    return false;
}

bool tvListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (m_edit && watched == m_edit.get() && event->type() == QEvent::KeyPress) {
        std::string text;
        bool result = false;
        uiInputRecord input = uiInputFromKeyEvent(*static_cast<QKeyEvent*>(event));
        // Enter and Escape are the list's; a rejected name keeps the edit and eats the key too.
        if (input.key == uiKeyReturn || input.key == uiKeyEscape) {
            // The text and result can be ignored here, because EndEdit has already stored an
            // accepted name in the cell.
            HandleEditKey(input, text, result);
            // Stops the key here, so it cannot travel on to a surrounding dialog and close it.
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

// The position in the vector equals the row number; the name check relies on this to skip the
// edited item's own label.
std::vector<std::string> tvListCtrl::Labels() const {
    std::vector<std::string> labels;
    labels.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        labels.push_back(GetCellText(i, 0));
    return labels;
}
