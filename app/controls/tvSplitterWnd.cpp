/*
 * Lays out one row of panes and keeps a numbered record for each view that takes turns in them.
 * AddView() and ShowView() hide the view in m_shown before another appears, while CreateView()
 * places a view outside this rotation. Mouse events on a bar go through the handle class to the
 * shared tvSplitterToggle, which either answers with a new width for column 0 or leaves the event
 * to QSplitter's own dragging. CreateStatic() has to run first, since views are refused while
 * there are no panes.
 */
#include "tvSplitterWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>
#include <QVBoxLayout>

#include <algorithm>

// Shared by all splitters; the toggle adds its extra width to this value.
int tvSplitterWnd::s_panelBaseWidth = 0;

namespace {

constexpr QColor kBarColour(204, 197, 151);
constexpr QColor kArrowColour(87, 40, 41);
constexpr int kArrowHalfWidth = 4;

class tvSplitterHandle : public QSplitterHandle {
public:
    tvSplitterHandle(Qt::Orientation orientation, tvSplitterWnd* parent)
        : QSplitterHandle(orientation, parent), m_owner(parent) {}

protected:
    bool Decorated() const { return m_owner->IsBarEnabled() && m_owner->ColumnCount() > 1; }

    void paintEvent(QPaintEvent* event) override {
        if (!Decorated()) {
            QSplitterHandle::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.fillRect(rect(), kBarColour);
        QPoint mark = rect().center();
        // Hit testing uses the same y as the drawing, so the clickable zone stays on the arrows.
        m_owner->Toggle().SetMarkY(mark.y());
        const char* arrows = m_owner->Toggle().ArrowRight() ? ">\n \n>\n \n>" : "<\n \n<\n \n<";
        QRect area(mark.x() - kArrowHalfWidth, mark.y() - tvSplitterToggle::kMarkHalfHeight,
                   2 * kArrowHalfWidth, 2 * tvSplitterToggle::kMarkHalfHeight);
        painter.setPen(kArrowColour);
        painter.drawText(area, Qt::AlignCenter, QString::fromLatin1(arrows));
    }

    void resizeEvent(QResizeEvent* event) override {
        m_owner->Toggle().SetMarkY(height() / 2);
        QSplitterHandle::resizeEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (!m_owner->IsBarEnabled()) return;
        if (event->button() == Qt::LeftButton && !m_owner->Toggle().Press(event->position().toPoint().y()))
            return; // a press on the mark starts no drag
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_owner->IsBarEnabled()) return;
        if (event->button() == Qt::LeftButton) {
            // With a base width of 200 and the arrows pointing right this gives 440, and the next
            // click gives 208. Release() has already flipped the arrows, hence the update() below.
            std::optional<int> width = m_owner->Toggle().Release(event->position().toPoint().y(),
                                                                 tvSplitterWnd::GetPanelBaseWidth());
            if (width) {
                m_owner->SetColumnWidth(*width);
                update();
                // The base class never saw the press on the mark, so it gets no release either.
                return;
            }
        }
        QSplitterHandle::mouseReleaseEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_owner->IsBarEnabled()) return;
        if (m_owner->Toggle().Move(event->position().toPoint().y())) {
            setCursor(Qt::ArrowCursor);
            return;
        }
        setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        QSplitterHandle::mouseMoveEvent(event);
    }

private:
    tvSplitterWnd* m_owner;
};

} // namespace

tvSplitterWnd::tvSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setHandleWidth(kBarSize);
    setChildrenCollapsible(false);
    setMouseTracking(true);
}

QSplitterHandle* tvSplitterWnd::createHandle() {
    // QSplitter calls this for each widget it takes in. All handles of one splitter share its
    // single toggle state.
    auto* handle = new tvSplitterHandle(orientation(), this);
    handle->setMouseTracking(true);
    return handle;
}

bool tvSplitterWnd::CreateStatic(int rows, int columns) {
    if (rows != 1 || columns < 1 || !m_panes.empty()) return false;
    for (int c = 0; c < columns; ++c) {
        auto* pane = new QWidget(this);
        auto* layout = new QVBoxLayout(pane);
        layout->setContentsMargins(0, 0, 0, 0);
        addWidget(pane);
        m_panes.push_back(pane);
    }
    return true;
}

void tvSplitterWnd::AllocateViews(int n) {
    if (n > 0) m_records.reserve(static_cast<std::size_t>(n));
}

const tvSplitterWnd::ViewRecord* tvSplitterWnd::Find(int id) const {
    auto it =
        std::find_if(m_records.begin(), m_records.end(), [id](const ViewRecord& r) { return r.id == id; });
    return it == m_records.end() ? nullptr : &*it;
}

int tvSplitterWnd::AddView(int row, int column, const tvViewFactory& makeView) {
    if (row != 0 || column < 0 || column >= ColumnCount()) return -1;
    // There is one shown view for the whole splitter, not one per pane, so a view in another
    // column is hidden too.
    if (m_shown) m_shown->view->hide();
    std::unique_ptr<QWidget> made = makeView ? makeView() : nullptr;
    if (!made) {
        if (m_shown) m_shown->view->show();
        return -1;
    }
    QWidget* pane = m_panes[static_cast<std::size_t>(column)];
    // From here the pane owns the view through Qt's parent link; the records hold plain pointers.
    QWidget* view = made.release();
    view->setParent(pane);
    view->resize(10, 10);
    pane->layout()->addWidget(view);
    // Records are only ever appended, so size plus one is a fresh id and ids stay valid. Row 0,
    // column 1 is stored as 65536.
    ViewRecord record{static_cast<int>(m_records.size()) + 1, row | (column << 16), view};
    m_records.push_back(record);
    // A copy rather than a pointer into m_records, which a later push_back may reallocate.
    m_shown = record;
    view->show();
    update();
    return record.id;
}

bool tvSplitterWnd::CreateView(int row, int column, std::unique_ptr<QWidget> view) {
    if (row != 0 || column < 0 || column >= ColumnCount() || !view) return false;
    QWidget* pane = m_panes[static_cast<std::size_t>(column)];
    QWidget* kept = view.release();
    kept->setParent(pane);
    pane->layout()->addWidget(kept);
    kept->show();
    return true;
}

void tvSplitterWnd::ShowView(int id) {
    const ViewRecord* record = Find(id);
    if (!record) return;
    // Hiding comes before showing, so asking for the view already shown leaves it visible.
    if (m_shown) m_shown->view->hide();
    m_shown = *record;
    record->view->show();
    // The high bits give the column, which is the index into m_panes. Activating the layout places
    // the view now instead of at the next layout event.
    m_panes[static_cast<std::size_t>(record->pane >> 16)]->layout()->activate();
}

QWidget* tvSplitterWnd::GetView(int id) const {
    const ViewRecord* record = Find(id);
    return record ? record->view : nullptr;
}

std::optional<int> tvSplitterWnd::GetViewPane(int id) const {
    const ViewRecord* record = Find(id);
    return record ? std::optional<int>(record->pane) : std::nullopt;
}

void tvSplitterWnd::EnableBar(bool on) {
    m_barEnabled = on;
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
}

void tvSplitterWnd::SetColumnWidth(int width) {
    QList<int> widths = sizes();
    if (widths.size() < 2) return;
    int total = 0;
    for (int w : widths)
        total += w;
    // Keeps the rest from going negative when the toggle asks for more than the splitter has.
    width = std::clamp(width, 0, total);
    int rest = total - width;
    int others = static_cast<int>(widths.size()) - 1;
    widths[0] = width;
    // The first columns take one pixel each of the remainder, so the sum stays equal to the total.
    // With a total of 501 and a width of 248, two other columns share 253 as 127 and 126.
    for (int i = 1; i < widths.size(); ++i)
        widths[i] = rest / others + (i <= rest % others ? 1 : 0);
    setSizes(widths);
}

int tvSplitterWnd::GetColumnWidth(int column) const {
    QList<int> widths = sizes();
    return column >= 0 && column < widths.size() ? widths[column] : 0;
}
