/*
 * Shows the tool's critical regions as table rows and writes clicks, edits and dialog answers back
 * into the region objects. Cells hold plain text, so a row leads to its region through its title
 * cell and the title map, and the map has to be rebuilt when titles or list order change. The
 * selection lives in three places that move together: the table's selected rows, the list's
 * selected region and the last clicked list position. Columns must exist before a fill puts rows
 * in. A timer redraws the view while the shown region blinks.
 */
#include "tvCriticalRegionListCtrl.h"

#include "tvCriticalRegion.h"
#include "tvCriticalStrings.h"
#include "tvEditRegionDlg.h"
#include "tvICriticalRegionList.h"

#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvDisplayPrecision.h"
#include "tvProgramInfo.h"
#include "uiInput.h"
#include "uiQtInput.h"
#include "uiStringTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cstdio>

namespace {
constexpr int kTitleChars = 60;
constexpr int kCommentChars = 255;
const QColor kRelevantBackground(236, 255, 236);
const QColor kIrrelevantBackground(255, 242, 242);
const QColor kSelectedBackground(49, 105, 198);

// One count of blink ticks for every list control.
int g_blinkTicks = 0;

// The value is left-aligned in at least six characters, with a blank in place of a plus sign. With
// two decimals 1.5 becomes " 1.50 " and -1.5 becomes "-1.50 ", so the digits line up.
std::string Value(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%- 6.*f", tvGetDecimalPlaces(), v);
    return buffer;
}

// Red is in the lowest byte, then green, then blue: 0xC66931 gives red 49, green 105, blue 198.
QColor FromColorRef(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The rows' own drawing: status backgrounds, the first selected row's colours and the colour swatch.
class tvRegionRowDelegate : public QStyledItemDelegate {
public:
    explicit tvRegionRowDelegate(tvCriticalRegionListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        tvCriticalRegion* region = m_list->RegionOfRow(index.row());
        // The first selected row's colour wins over the status colours. A region that is neither
        // relevant nor irrelevant gets no fill.
        const bool firstSelected = IsFirstSelected(index.row());
        QColor background;
        if (firstSelected)
            background = kSelectedBackground;
        else if (region && region->GetStatus() == uiLoadString(tvStrRelevant))
            background = kRelevantBackground;
        else if (region && region->GetStatus() == uiLoadString(tvStrIrrelevant))
            background = kIrrelevantBackground;
        if (background.isValid()) painter->fillRect(option.rect, background);
        if (index.column() == tvCriticalRegionListCtrl::ColColor) {
            if (!region) return;
            // The swatch is inset by 5 pixels at the sides and 2 above and below. A one-pixel pen
            // draws a rectangle one pixel wider and higher than its size, hence the further
            // adjustment when it is drawn.
            QRect swatch = option.rect.adjusted(5, 2, -5, -2);
            painter->save();
            painter->setPen(QPen(Qt::black, 1));
            painter->setBrush(FromColorRef(region->GetColor()));
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        QStyleOptionViewItem o(option);
        // Without the selected state the style paints no highlight over the fill above, so further
        // selected rows keep their status colours. The text then takes the palette's Text colour,
        // which is why white is set there.
        o.state &= ~QStyle::State_Selected;
        o.backgroundBrush = Qt::NoBrush;
        if (firstSelected) o.palette.setColor(QPalette::Text, Qt::white);
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    // The topmost row is searched for, because selectedRows() promises no row order. With nothing
    // selected the answer is false for any row.
    bool IsFirstSelected(int row) const {
        const QModelIndexList rows = m_list->selectionModel()->selectedRows();
        int first = -1;
        for (const QModelIndex& i : rows)
            if (first < 0 || i.row() < first) first = i.row();
        return first >= 0 && row == first;
    }

    tvCriticalRegionListCtrl* m_list;
};
} // namespace

tvCriticalRegionListCtrl::tvCriticalRegionListCtrl(qmMetaTool* tool, QWidget* parent)
    : tvListCtrl(parent), m_tool(tool) {
    tvRegisterCriticalStrings();
    m_filter = uiLoadString(tvStrAllStatus);
    // The view does not take ownership of a delegate; this one is deleted with the control because
    // the control is its parent.
    setItemDelegate(new tvRegionRowDelegate(this));
    setShowGrid(true);
    m_blink.setInterval(kBlinkPeriodMs);
    connect(&m_blink, &QTimer::timeout, this, [this] { OnBlinkTick(); });
    // cellClicked carries no modifier keys, so they are read from the application.
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int) { OnRowClicked(row, QApplication::keyboardModifiers()); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { OnColumnClicked(c); });
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Asked of the tool on each call and not kept, so callers must check for null each time.
tvICriticalRegionList* tvCriticalRegionListCtrl::List() const {
    return m_tool ? m_tool->GetCriticalRegionList() : nullptr;
}

qmMetaDoc* tvCriticalRegionListCtrl::Doc() const {
    return m_tool ? m_tool->GetActiveDoc() : nullptr;
}

int tvCriticalRegionListCtrl::BlinkTicks() {
    return g_blinkTicks;
}

void tvCriticalRegionListCtrl::CreateColumns() {
    // The columns are built once. Unit and size label are read at that moment, and later calls
    // change nothing.
    if (columnCount() > 0) return;
    const std::string unit = tvGetUnitName();
    std::string sizeLabel;
    if (m_tool) m_tool->GetRegionSizeLabel(sizeLabel);
    InsertColumn(ColTitle, uiLoadString(tvStrRegionTitle), 60);
    InsertColumn(ColMin, uiLoadString(tvStrRegionMin) + " (" + unit + ")", 60);
    InsertColumn(ColMax, uiLoadString(tvStrRegionMax) + " (" + unit + ")", 60);
    InsertColumn(ColSize, sizeLabel, 60);
    InsertColumn(ColStatus, uiLoadString(tvStrRegionStatus), 80);
    InsertColumn(ColColor, uiLoadString(tvStrRegionColor), 40);
    InsertColumn(ColComment, uiLoadString(tvStrRegionComment), 88);
}

void tvCriticalRegionListCtrl::SetRow(int row, tvCriticalRegion& region) {
    // The texts stand in the order of the Column enum. The colour cell stays empty because the
    // delegate paints its swatch.
    const std::string texts[ColumnCount] = {
        region.GetTitle(),  Value(region.GetMin()), Value(region.GetMax()), Value(region.GetArea()),
        region.GetStatus(), std::string(),          region.GetComment()};
    for (int c = 0; c < ColumnCount; ++c)
        setItem(row, c, new QTableWidgetItem(QString::fromStdString(texts[c])));
}

// Rows are rebuilt from the list in list order. A filter keeps the regions whose status text
// equals it exactly. Without a list or columns the table is left empty.
void tvCriticalRegionListCtrl::Fill(bool filtered) {
    Empty();
    tvICriticalRegionList* list = List();
    if (!list || columnCount() == 0) return;
    const bool all = !filtered || m_filter == uiLoadString(tvStrAllStatus);
    // Thousands of rows: no repaint and no sorting while they go in.
    setUpdatesEnabled(false);
    std::vector<tvCriticalRegion*> shown;
    shown.reserve(static_cast<size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i)
        if (all || list->GetAt(i)->GetStatus() == m_filter) shown.push_back(list->GetAt(i));
    setRowCount(static_cast<int>(shown.size()));
    for (size_t r = 0; r < shown.size(); ++r)
        SetRow(static_cast<int>(r), *shown[r]);
    // The map covers the whole list and not just the rows shown. If the filter shows list
    // positions 1 and 3 as rows 0 and 1, their titles still lead to positions 1 and 3.
    RebuildTitleMap();
    setUpdatesEnabled(true);
}

void tvCriticalRegionListCtrl::RebuildTitleMap() {
    m_titleToIndex.clear();
    tvICriticalRegionList* list = List();
    // emplace keeps the entry already there, so for equal titles the first position in the list
    // counts.
    for (int i = 0; list && i < list->GetCount(); ++i)
        m_titleToIndex.emplace(list->GetAt(i)->GetTitle(), i);
}

void tvCriticalRegionListCtrl::FillAll() {
    Fill(false);
}

void tvCriticalRegionListCtrl::FillFiltered() {
    Fill(true);
}

// Deselect must come before the rows and the map are cleared, as it needs both to find the region
// whose highlight and blinking end.
void tvCriticalRegionListCtrl::Empty() {
    CancelEdit();
    Deselect();
    setRowCount(0);
    m_titleToIndex.clear();
    m_lastSelected = -1;
}

tvCriticalRegion* tvCriticalRegionListCtrl::RegionOfRow(int row) const {
    tvICriticalRegionList* list = List();
    if (!list || row < 0 || row >= rowCount()) return nullptr;
    auto it = m_titleToIndex.find(GetCellText(row, ColTitle));
    // The bound check covers a list that has become shorter since the map was built.
    if (it == m_titleToIndex.end() || it->second >= list->GetCount()) return nullptr;
    return list->GetAt(it->second);
}

// Gives -1 for a null region and for one the filter keeps out of the table.
int tvCriticalRegionListCtrl::RowOfRegion(const tvCriticalRegion* region) const {
    if (!region) return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (GetCellText(r, ColTitle) == region->GetTitle()) return r;
    return -1;
}

void tvCriticalRegionListCtrl::Deselect() {
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (!rows.isEmpty()) {
        // Blinking stops while the row is still selected, since StopBlink finds its region through
        // the selection. With no row selected, just the last clicked position is reset.
        StopBlink();
        if (tvCriticalRegion* r = RegionOfRow(rows.first().row())) r->ClearHighlight();
        if (tvICriticalRegionList* list = List()) list->SetSelected(nullptr);
        clearSelection();
    }
    m_lastSelected = -1;
}

// A region without a row, for instance one filtered out, still becomes the list's selected region.
// A position outside the list sets that selection to null.
void tvCriticalRegionListCtrl::SelectRegion(int index) {
    tvICriticalRegionList* list = List();
    if (!list) return;
    tvCriticalRegion* region = index >= 0 && index < list->GetCount() ? list->GetAt(index) : nullptr;
    if (region) {
        // The title search of the list view ignores case.
        const QString title = QString::fromStdString(region->GetTitle());
        for (int r = 0; r < rowCount(); ++r)
            if (item(r, ColTitle) && item(r, ColTitle)->text().compare(title, Qt::CaseInsensitive) == 0) {
                selectRow(r);
                scrollToItem(item(r, ColTitle));
                break;
            }
    }
    list->SetSelected(region);
}

// Does nothing unless the tool is running and the selected region has a representative.
void tvCriticalRegionListCtrl::ShowSelectedRegion() {
    if (!m_tool || !m_tool->IsRunning()) return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    tvCriticalRegion* region = rows.isEmpty() ? nullptr : RegionOfRow(rows.first().row());
    if (!region || !region->HasRepresentative()) return;
    // Already the selected region: Select only gives the direction to look along again.
    hvpexVec3 lookAlong(0, 0, 0);
    region->Select(lookAlong);
    ShowInView(region, lookAlong);
    StartBlink();
}

void tvCriticalRegionListCtrl::ShowInView(tvCriticalRegion* region, const hvpexVec3& lookAlong) {
    qmMetaDoc* doc = Doc();
    if (qmMetaView* view = doc ? doc->GetViewFor() : nullptr)
        view->ShowRegionAlong(region, lookAlong, region->GetBox());
}

// Regions are appended in row order; what is already in the vector stays.
void tvCriticalRegionListCtrl::GetRowRegions(std::vector<tvCriticalRegion*>& out) const {
    for (int r = 0; r < rowCount(); ++r)
        if (tvCriticalRegion* region = RegionOfRow(r)) out.push_back(region);
}

void tvCriticalRegionListCtrl::MarkSortedColumn(int column) {
    // Shown as the ascending arrow whatever the toggle held.
    if (SetSortArrow(column) != 250) SetSortArrow(column);
}

// A click with Ctrl or Shift just extends the table's selection and leaves status, view and last
// position alone. A plain click marks an uninspected region relevant, and its row stays listed
// until the next fill even if the filter no longer matches.
void tvCriticalRegionListCtrl::OnRowClicked(int row, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) return;
    tvICriticalRegionList* list = List();
    tvCriticalRegion* region = RegionOfRow(row);
    if (region && region->GetStatus() == uiLoadString(tvStrNotInspected)) {
        region->SetStatus(uiLoadString(tvStrRelevant));
        SetCellText(row, ColStatus, region->GetStatus());
    }
    tvCriticalRegion* before = nullptr;
    // The last selection is a position in the list, not a row, so it is checked against the list's
    // count before use.
    if (m_lastSelected >= 0 && list && m_lastSelected < list->GetCount()) {
        before = list->GetAt(m_lastSelected);
        before->ClearHighlight();
        list->SetSelected(nullptr);
    }
    int index = -1;
    if (region && list) {
        auto it = m_titleToIndex.find(region->GetTitle());
        index = it == m_titleToIndex.end() ? -1 : it->second;
        list->SetSelected(region);
        hvpexVec3 lookAlong(0, 0, 0);
        region->Select(lookAlong);
        // A second click on the same region selects it again and redraws, but neither turns the
        // view nor restarts the blinking.
        if (region == before) {
            list->RedrawActiveView();
        } else {
            ShowInView(region, lookAlong);
            StartBlink();
        }
    }
    m_lastSelected = index;
}

void tvCriticalRegionListCtrl::OnColumnClicked(int column) {
    // Title, minimum, maximum and size can be sorted; the other headers do nothing.
    if (column < ColTitle || column > ColSize) return;
    tvICriticalRegionList* list = List();
    if (!list) return;
    // Deselecting comes before the reorder, because the map and the last position refer to the old
    // order.
    Deselect();
    // A click on the current sort column reverses the list; another column becomes the key and the
    // list is sorted. With key ColMin, clicking the minimum header reverses and clicking the
    // maximum header sorts by maximum.
    if (column == tvGetRegionSortKey()) {
        list->Reverse();
    } else {
        tvSetRegionSortKey(column);
        list->Sort();
    }
    FillFiltered();
    SetSortArrow(column);
}

bool tvCriticalRegionListCtrl::OnCellPressed(int row, int column) {
    tvCriticalRegion* region = RegionOfRow(row);
    if (!region) return false;
    // One press moves the status one step: not inspected to relevant, then back and forth between
    // irrelevant and relevant. Pressing never returns it to not inspected.
    if (column == ColStatus) {
        const std::string& s = region->GetStatus();
        if (s == uiLoadString(tvStrNotInspected))
            region->SetStatus(uiLoadString(tvStrRelevant));
        else if (s == uiLoadString(tvStrRelevant))
            region->SetStatus(uiLoadString(tvStrIrrelevant));
        else if (s == uiLoadString(tvStrIrrelevant))
            region->SetStatus(uiLoadString(tvStrRelevant));
        SetCellText(row, ColStatus, region->GetStatus());
        // The whole viewport is repainted because the background of the entire row depends on the
        // status.
        viewport()->update();
        return true;
    }
    if (column == ColColor) {
        if (const std::optional<uint32_t> chosen = tvChooseRegionColor(region->GetColor(), this)) {
            region->SetColor(*chosen);
            region->UpdateColorAndBuffers();
            viewport()->update();
            RenderView();
        }
        // The press counts as handled even when the colour choice was cancelled.
        return true;
    }
    return false;
}

void tvCriticalRegionListCtrl::StoreEdit(tvCriticalRegion* region, int column, const std::string& text) {
    if (!region) return;
    if (column == ColTitle) {
        region->SetTitle(text);
        // A new title can break the current order, so no column counts as sorted any more and the
        // next header click sorts instead of reversing. The map is keyed by title and must follow
        // the rename.
        tvSetRegionSortKey(-1);
        RebuildTitleMap();
    } else if (column == ColComment) {
        region->SetComment(text);
    }
}

bool tvCriticalRegionListCtrl::CommitEdit() {
    if (!IsEditing()) return false;
    // Region and column are taken while the edit is still open, because the lookup needs the title
    // the map was built with.
    tvCriticalRegion* region = RegionOfRow(GetEditItem());
    const int column = GetEditSubItem();
    std::string text;
    if (!EndEdit(text)) return false;
    StoreEdit(region, column, text);
    return true;
}

// The answers go to each selected row that leads to a region. The view is rendered once after the
// loop, however many colours changed.
void tvCriticalRegionListCtrl::ApplyEdit(const std::string& status, const std::string& comment,
                                         bool colorChanged, uint32_t color) {
    bool repaint = false;
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        tvCriticalRegion* region = RegionOfRow(i.row());
        if (!region) continue;
        if (!status.empty()) {
            region->SetStatus(status);
            SetCellText(i.row(), ColStatus, status);
        }
        if (!comment.empty()) {
            region->SetComment(comment);
            SetCellText(i.row(), ColComment, comment);
        }
        if (colorChanged) {
            region->SetColor(color);
            region->UpdateColorAndBuffers();
            repaint = true;
        }
    }
    if (repaint) {
        viewport()->update();
        RenderView();
    }
}

void tvCriticalRegionListCtrl::OnEditCommand() {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // With several rows the dialog starts with blank status, no comment and grey, so anything left
    // untouched changes no region.
    int status = 0;
    std::string comment;
    uint32_t color = tvRGB(192, 192, 192);
    if (rows.size() == 1) {
        tvCriticalRegion* region = RegionOfRow(rows.first().row());
        if (!region) return;
        status = tvEditRegionDlg::StatusIndex(region->GetStatus());
        comment = region->GetComment();
        color = region->GetColor();
    }
    tvEditRegionDlg dialog(status, comment, color, this);
    if (!tvRunEditRegionDialog(dialog)) return;
    ApplyEdit(dialog.GetStatusText(), dialog.GetComment(), dialog.IsColorChanged(), dialog.GetColor());
}

// The caller owns the menu and destroys it, although the control is its parent.
std::unique_ptr<QMenu> tvCriticalRegionListCtrl::MakeContextMenu() {
    if (!selectionModel()->hasSelection()) return nullptr;
    auto menu = std::make_unique<QMenu>("RMB Menu", this);
    menu->addAction("Edit", this, [this] { OnEditCommand(); });
    return menu;
}

void tvCriticalRegionListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (std::unique_ptr<QMenu> menu = MakeContextMenu()) menu->exec(event->globalPos());
}

void tvCriticalRegionListCtrl::mousePressEvent(QMouseEvent* event) {
    if (IsEditing()) {
        // A click elsewhere ends the edit; a committed one is stored.
        CommitEdit();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // A handled press does not reach the base class, so pressing a status or colour cell does not
    // select the row.
    if (event->button() == Qt::LeftButton && at.isValid() && OnCellPressed(at.row(), at.column())) return;
    tvListCtrl::mousePressEvent(event);
}

// Only title and comment can be edited in place, each with its own length limit. The base handler
// is not called, so Qt's own double-click editing does not start.
void tvCriticalRegionListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.column() == ColTitle) BeginEdit(at.row(), ColTitle, kTitleChars);
    if (at.isValid() && at.column() == ColComment) BeginEdit(at.row(), ColComment, kCommentChars);
}

bool tvCriticalRegionListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (GetEdit() && watched == GetEdit() && event->type() == QEvent::KeyPress &&
        uiInputFromKeyEvent(*static_cast<QKeyEvent*>(event)).key == uiKeyReturn) {
        CommitEdit();
        // Return is consumed here and does not reach the edit field.
        return true;
    }
    return tvListCtrl::eventFilter(watched, event);
}

void tvCriticalRegionListCtrl::StartBlink() {
    // A running blink is stopped first, which also sets the shared tick count back to zero.
    StopBlink();
    m_blink.start();
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (tvCriticalRegion* r = rows.isEmpty() ? nullptr : RegionOfRow(rows.first().row())) r->SetBlink(true);
}

void tvCriticalRegionListCtrl::StopBlink() {
    if (!m_blink.isActive()) return;
    g_blinkTicks = 0;
    m_blink.stop();
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (tvCriticalRegion* r = rows.isEmpty() ? nullptr : RegionOfRow(rows.first().row())) {
        r->SetBlink(false);
        RenderView();
    }
}

void tvCriticalRegionListCtrl::OnBlinkTick() {
    // Ticks 1 to 11 each redraw the view and the twelfth ends the blinking. At 500 ms a tick that
    // is about six seconds.
    if (g_blinkTicks > 10) {
        g_blinkTicks = 0;
        StopBlink();
        return;
    }
    ++g_blinkTicks;
    RenderView();
}

void tvCriticalRegionListCtrl::RenderView() {
    if (tvICriticalRegionList* list = List()) list->RedrawActiveView();
}
