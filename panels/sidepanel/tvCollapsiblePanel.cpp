/*
 * Shows captioned dialogs in one scrolling column and docks that column in a pane host. The widget
 * measures its dialogs and feeds their heights to m_layout, which decides places, hits and scroll
 * positions; Relayout then applies the result to the dialogs and the scroll bar. Caption clicks,
 * expand requests and height changes end in Relayout, while scrolling just moves the shown
 * dialogs. m_dialogs and the layout's sections share one index, so both must grow together.
 */
#include "tvCollapsiblePanel.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "tvCadSysFactory.h"
#include "tvControlColors.h"
#include "tvICadUIParameters.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {
constexpr int kCornerRadius = 5; // a 10 x 10 corner ellipse
} // namespace

tvCollapsiblePanel::tvCollapsiblePanel() : m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    // Qt does not erase the widget before painting, so paintEvent has to fill the client area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout.SetClient({0, 0, kClientWidth, kClientHeight});
    resize(kClientWidth, kClientHeight);
    m_scrollBar->setGeometry(kClientWidth, 0, tvPanelLayout::kScrollBarRoom, kClientHeight);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(action); });
    UpdateScrollBar();
}

// A dialog destroyed earlier reads as null through its QPointer, and one that has since been given
// another parent is left alone.
tvCollapsiblePanel::~tvCollapsiblePanel() {
    // The dialogs belong to their panel objects: they leave before Qt would delete them with the panel.
    for (const QPointer<QWidget>& dialog : m_dialogs)
        if (dialog && dialog->parent() == this) dialog->setParent(nullptr);
}

// A host set by SetHost wins over the active document's; the result is null when there is neither.
tvIPanelHost* tvCollapsiblePanel::Host() const {
    if (m_host) return m_host;
    CNativeTVApp* app = tvGetApp();
    CNativeTVDoc* doc = app ? app->GetActiveDocument() : nullptr;
    return doc ? doc->GetPanelHost() : nullptr;
}

// The active document can change while the panel is open, so the pane used by Create is remembered
// and later calls still reach that one.
tvIPanelHost* tvCollapsiblePanel::ShownIn() const {
    // A frame that goes takes its pages out first: a panel without a parent is shown nowhere.
    if (m_shownIn && parentWidget()) return m_shownIn;
    return Host();
}

void tvCollapsiblePanel::Create(const std::string& title) {
    m_shownIn = Host();
    if (m_shownIn) m_shownIn->AddPanelPage(this, kPageId, title);
    UpdateWidth();
}

void tvCollapsiblePanel::Close() {
    // Looked up once, before the removal: taking the page out may clear the panel's parent, and
    // ShownIn would then fall back to Host().
    tvIPanelHost* host = ShownIn();
    if (!host) return;
    host->RemovePanelPage(kPageId);
    host->SetPaneWidth(0);
    m_shownIn = nullptr;
}

void tvCollapsiblePanel::UpdateWidth() {
    if (tvIPanelHost* host = ShownIn()) host->SetPaneWidth(m_layout.PaneWidth());
}

// The bitmap and template ids are not used. The dialog is reparented to the panel but stays the
// caller's, as the destructor hands it back.
int tvCollapsiblePanel::AddSection(const std::string& caption, int, QWidget* dialog, int) {
    if (dialog) {
        // WA_Resized is set once a widget has been given an explicit size; without one, the size
        // hint supplies the dimensions the layout stores.
        if (!dialog->testAttribute(Qt::WA_Resized)) dialog->resize(dialog->sizeHint());
        dialog->setParent(this);
        dialog->hide();
    }
    // A null dialog is stored too, which keeps this index equal to the one the layout returns.
    m_dialogs.emplace_back(dialog);
    const int index =
        m_layout.AddSection(caption, dialog, dialog ? dialog->width() : 0, dialog ? dialog->height() : 0);
    Relayout();
    return index;
}

// The height is the client's bottom edge, so the widget itself gets the height less the client's
// top. The flag stops resizeEvent from treating this resize as one made by the pane and laying out
// a second time.
void tvCollapsiblePanel::SetHeight(int height) {
    m_inSetHeight = true;
    m_layout.SetHeight(height);
    const tvPanelRect& client = m_layout.GetClient();
    resize(client.right - client.left, height - client.top);
    m_inSetHeight = false;
    Relayout();
}

void tvCollapsiblePanel::FitToFrame() {
    tvIPanelHost* host = ShownIn();
    SetHeight(host ? host->GetPaneHeight() : 0);
}

// Heights are read first because a dialog may have resized itself since the last layout. A section
// already in the requested state causes no new layout.
void tvCollapsiblePanel::ExpandSection(QWidget* dialog, bool expand) {
    for (int i = 0; i < m_layout.GetSectionCount(); ++i)
        if (m_dialogs[static_cast<size_t>(i)])
            m_layout.SetDialogHeight(i, m_dialogs[static_cast<size_t>(i)]->height());
    if (m_layout.ExpandSection(dialog, expand)) Relayout();
}

void tvCollapsiblePanel::RedrawWindow() {
    Relayout();
}

// The order matters: the scroll range depends on the current dialog heights, and the places depend
// on the scroll offset that follows from that range.
void tvCollapsiblePanel::Relayout() {
    for (int i = 0; i < m_layout.GetSectionCount(); ++i)
        if (m_dialogs[static_cast<size_t>(i)])
            m_layout.SetDialogHeight(i, m_dialogs[static_cast<size_t>(i)]->height());
    m_layout.RecomputeScroll();
    const std::vector<tvSectionPlace> places = m_layout.Layout();
    for (size_t i = 0; i < places.size(); ++i) {
        QWidget* dialog = m_dialogs[i];
        if (!dialog) continue;
        if (places[i].shown) {
            dialog->setGeometry(places[i].dialogX, places[i].dialogY, places[i].dialogWidth,
                                places[i].dialogHeight);
            dialog->show();
        } else {
            dialog->hide();
        }
    }
    UpdateScrollBar();
    update();
}

void tvCollapsiblePanel::UpdateScrollBar() {
    const tvPanelRect& client = m_layout.GetClient();
    // Keeps the range and value setters below from emitting signals while the bar is being matched
    // to the layout.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, m_layout.GetScrollMax());
    // A page is the client height in scroll steps, at least 1 for a very low pane.
    m_scrollBar->setPageStep(std::max(1, (client.bottom - client.top) / tvPanelLayout::kStep));
    m_scrollBar->setValue(m_layout.GetScrollPos());
    // Beside the client area when the pane made room for it, else over the client's right edge.
    const int x = std::min(client.right - client.left, width() - tvPanelLayout::kScrollBarRoom);
    m_scrollBar->setGeometry(std::max(0, x), 0, tvPanelLayout::kScrollBarRoom,
                             std::max(0, client.bottom - client.top));
    // The range is negative when there is room to spare, and an overflow of less than one step
    // truncates to 0; the bar is hidden in both cases.
    m_scrollBar->setVisible(m_layout.GetScrollRange() > 0);
}

// Qt emits actionTriggered after moving the slider position but before adopting it as the value,
// so the position set here is the one the bar keeps. A page down in a range of 0..124, for
// instance, ends at 124 because the layout pages over the whole range.
void tvCollapsiblePanel::OnScrollAction(int action) {
    tvScrollCode code = tvScrollCode::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = tvScrollCode::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = tvScrollCode::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = tvScrollCode::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = tvScrollCode::PageDown;
        break;
    case QAbstractSlider::SliderMove:
        code = tvScrollCode::ThumbTrack;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = tvScrollCode::Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = tvScrollCode::Bottom;
        break;
    default:
        break;
    }
    // The slider position matters for ThumbTrack, where it is the place the thumb was dragged to.
    m_layout.Scroll(code, m_scrollBar->sliderPosition());
    // The bar shows the panel's own position, not the one its action would have taken.
    m_scrollBar->setSliderPosition(m_layout.GetScrollPos());
    const std::vector<tvSectionPlace> places = m_layout.Layout();
    // Scrolling changes neither sizes nor visibility, so moving the shown dialogs is enough and a
    // full Relayout is not needed.
    for (size_t i = 0; i < places.size(); ++i)
        if (QWidget* dialog = m_dialogs[i]; dialog && places[i].shown)
            dialog->move(places[i].dialogX, places[i].dialogY);
    update();
}

// Read again at each paint, so a change of look and feel shows at the next one. Without active
// parameters the last colours stay.
void tvCollapsiblePanel::TakeLookAndFeelColors() {
    if (const tvICadUIParameters* ui = tvGetActiveUIParameters()) {
        m_background = ui->GetPanelColor1();
        m_caption = ui->GetPanelColor2();
        m_captionText = ui->GetPanelColor3();
    }
}

void tvCollapsiblePanel::paintEvent(QPaintEvent*) {
    TakeLookAndFeelColors();
    QPainter p(this);
    const tvPanelRect& client = m_layout.GetClient();
    p.fillRect(client.left, client.top, client.right - client.left, client.bottom - client.top,
               tvToQColor(m_background));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor caption = tvToQColor(m_caption);
    const std::vector<tvSectionPlace> places = m_layout.Layout();
    for (size_t i = 0; i < places.size(); ++i) {
        const tvPanelRect& r = places[i].caption;
        const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        QPainterPath path;
        path.addRoundedRect(rect, kCornerRadius, kCornerRadius);
        p.fillPath(path, caption);
        // Square lower corners: the caption sits on its dialog.
        p.fillRect(rect.left(), rect.bottom() - 9, rect.width(), 10, caption);
        p.setPen(tvToQColor(m_captionText));
        // The text box reaches 30 pixels further left than the caption, which shifts the centred
        // text 15 pixels left, away from the button. For a caption from 10 to 230 the centre is
        // 105 instead of 120.
        p.drawText(QRect(r.left - 30, r.top + 2, r.right - r.left + 30, r.bottom - r.top - 2),
                   Qt::AlignHCenter | Qt::AlignVCenter,
                   QString::fromStdString(m_layout.GetSection(int(i)).caption));
        // The button: a triangle pointing down while expanded, right while collapsed.
        const bool expanded = m_layout.GetSection(static_cast<int>(i)).expanded;
        // With the caption's right edge at 230 and top at 19, the button starts at 215, 23, and
        // the expanded arrow has its tip at 220, 32.
        const int bx = r.right - 3 - 12, by = r.top + 4;
        QPolygon arrow;
        if (expanded)
            arrow << QPoint(bx, by + 3) << QPoint(bx + 10, by + 3) << QPoint(bx + 5, by + 9);
        else
            arrow << QPoint(bx + 3, by) << QPoint(bx + 9, by + 6) << QPoint(bx + 3, by + 12);
        p.setBrush(tvToQColor(m_captionText));
        p.drawPolygon(arrow);
        p.setBrush(Qt::NoBrush);
    }
}

void tvCollapsiblePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPoint pt = event->position().toPoint();
    // The hit test places captions below the dialogs above them, so an outdated height would make
    // a click miss or hit the wrong caption.
    for (int i = 0; i < m_layout.GetSectionCount(); ++i)
        if (m_dialogs[static_cast<size_t>(i)])
            m_layout.SetDialogHeight(i, m_dialogs[static_cast<size_t>(i)]->height());
    // Click has already toggled the section it hit; a negative result means no caption was hit,
    // and the event goes to the base class.
    if (m_layout.Click(pt.x(), pt.y()) < 0) return QWidget::mouseReleaseEvent(event);
    Relayout();
}

void tvCollapsiblePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pane gave the page another height: the panel takes it as SetHeight would.
    if (m_inSetHeight) return;
    const tvPanelRect& client = m_layout.GetClient();
    if (height() != client.bottom - client.top) {
        // The layout expects the client's bottom edge, not its height, hence the added top. A
        // change of width alone takes the other branch and just repositions the bar.
        m_layout.SetHeight(client.top + height());
        Relayout();
    } else {
        UpdateScrollBar();
    }
}
