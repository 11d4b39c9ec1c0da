/*
 * Lays out label panes and shows measured values in five edits placed over some of them. The edits
 * are children of the bar but not part of its layout: the first read-out creates them, and
 * PlaceValueEdits computes their rectangles from the panes then and after each resize. A read-out
 * writes captions into panes 1, 3 and 5 and values into the edits, which are found by the pane
 * they cover. SetIndicators has to come before the styles and read-outs, since these address panes
 * by index.
 */
#include "tvStatusBar.h"

#include "tvBarGeometry.h"
#include "tvBarsStrings.h"
#include "tvDisplayPrecision.h"
#include "tvControlColors.h"
#include "tvEdit.h"
#include "tvNumberText.h"
#include "tvStrings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

namespace {
// The panes that the value edits cover, in the order of the edits.
constexpr int kEditPanes[5] = {2, 4, 6, 7, 8};
constexpr int kPaneEdge = 2;
// Room around an indicator's text inside its pane.
constexpr int kPanePadding = 6;
} // namespace

tvStatusBar::tvStatusBar(QWidget* parent)
    : QStatusBar(parent), m_background(tvRGB(192, 192, 192)), m_editText(tvRGB(0, 0, 0)) {
    tvRegisterBarsStrings();
    setAutoFillBackground(true);
}

tvStatusBar::~tvStatusBar() = default;

bool tvStatusBar::SetIndicators(const std::vector<int>& ids) {
    // Deleting a label also takes it out of the bar's layout, so the indicators can be set again.
    for (QLabel* pane : m_panes)
        delete pane;
    m_panes.clear();
    m_styles.clear();
    for (int id : ids) {
        m_styles.push_back(tvPaneStyle::Normal);
        auto* pane = new QLabel(this);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (id == 0) {
            // The message pane takes the room the others leave.
            addWidget(pane, 1);
            m_panes.push_back(pane);
            continue;
        }
        const std::string blank = tvLoadString(id);
        if (blank.empty()) return false;
        // The blanks are measured but not shown: the pane stays empty until SetPaneText, and its
        // width stays fixed whatever text it gets.
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromStdString(blank)) +
                            kPanePadding);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        addPermanentWidget(pane);
        m_panes.push_back(pane);
    }
    return true;
}

void tvStatusBar::SetPaneText(int pane, const std::string& text) {
    // An index outside the panes is ignored, so a read-out on a bar with fewer panes does no harm.
    if (pane < 0 || pane >= PaneCount()) return;
    m_panes[pane]->setText(QString::fromStdString(text));
}

std::string tvStatusBar::GetPaneText(int pane) const {
    if (pane < 0 || pane >= PaneCount()) return {};
    return m_panes[pane]->text().toStdString();
}

QRect tvStatusBar::PaneRect(int pane) const {
    if (pane < 0 || pane >= PaneCount()) return {};
    return m_panes[pane]->geometry();
}

void tvStatusBar::SetPanesStyle(tvPaneStyle style) {
    // Starts at 1 because the message pane keeps its frame; the smaller of the announced count and
    // the real one ends the loop.
    for (int i = 1; i < m_styledPanes && i < PaneCount(); ++i) {
        m_styles[i] = style;
        if (m_panes[i])
            m_panes[i]->setFrameStyle(style == tvPaneStyle::NoBorders ? QFrame::NoFrame
                                                                      : QFrame::Panel | QFrame::Sunken);
    }
}

void tvStatusBar::SetBackgroundColor(tvColorRef colour) {
    m_background = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, tvToQColor(colour));
    setPalette(p);
    update();
}

bool tvStatusBar::IsBorderless(int pane) const {
    return pane >= 0 && pane < PaneCount() && m_styles[pane] == tvPaneStyle::NoBorders;
}

tvEdit* tvStatusBar::ValueEdit(int i) const {
    return i >= 0 && i < 5 ? m_edits[i] : nullptr;
}

void tvStatusBar::CreateValueEdits() {
    for (int i = 0; i < 5; ++i) {
        auto* edit = new tvEdit(this);
        edit->setObjectName(QString::number(1));
        edit->SetPane(kEditPanes[i]);
        edit->setReadOnly(true);
        edit->setFrame(false);
        // The colour is copied at this moment; a later SetBackgroundColor on the bar does not
        // reach the edits.
        edit->SetBackgroundColor(m_background);
        edit->SetTextColor(m_editText);
        m_edits[i] = edit;
    }
    // PlaceValueEdits returns at once while this flag is false, so it must be set before the call.
    m_haveEdits = true;
    PlaceValueEdits();
}

void tvStatusBar::PlaceValueEdits() {
    if (!m_haveEdits) return;
    tvBarFrame bar;
    bar.clientRight = width();
    bar.edge = kPaneEdge;
    bar.sizeGrip = isSizeGripEnabled();
    for (tvEdit* edit : m_edits) {
        const int pane = edit->GetPane();
        // An edit whose pane does not exist is not placed or shown.
        if (pane >= PaneCount()) continue;
        const QRect g = m_panes[pane]->geometry();
        tvPaneFrame frame;
        // tvRect has exclusive right and bottom edges, so they are left + width and top + height,
        // not QRect's inclusive right() and bottom().
        frame.pane = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
        frame.borderless = IsBorderless(pane);
        frame.last = pane == PaneCount() - 1;
        // Takes off the three edges that tvPlaceValueEdit adds for a fixed last pane: at left 700
        // and width 120 this is 114, and 700 + 6 + 114 gives back the right edge 820.
        frame.paneWidth = g.width() - 3 * kPaneEdge;
        const tvRect r = tvPlaceValueEdit(frame, bar);
        edit->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        edit->show();
        // The edits and the pane labels are siblings, so an edit has to be on top to be seen.
        edit->raise();
        edit->repaint();
    }
}

void tvStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    PlaceValueEdits();
}

void tvStatusBar::SetEditText(int pane, const std::string& text) {
    for (tvEdit* edit : m_edits)
        if (edit && edit->GetPane() == pane) edit->setText(QString::fromStdString(text));
}

void tvStatusBar::ShowThicknessReadout(double thickness, const hvpexVec3& point) {
    if (!m_haveEdits) CreateValueEdits();
    SetPaneText(1, "");
    SetPaneText(3, tvLoadString(tvStrThickness));
    SetPaneText(5, tvLoadString(tvStrCoordinates));
    // Wipes the contact distance that an earlier sphere read-out may have left.
    SetEditText(2, "");
    SetEditText(4, tvFixedText(thickness, tvGetDecimalPlaces()));
    SetEditText(6, tvFormatNumber(point.x));
    SetEditText(7, tvFormatNumber(point.y));
    SetEditText(8, tvFormatNumber(point.z));
}

void tvStatusBar::ShowSphereReadout(double contactDistance, double diameter, const hvpexVec3& point) {
    if (!m_haveEdits) CreateValueEdits();
    SetPaneText(1, tvLoadString(tvStrContactDistance));
    SetPaneText(3, tvLoadString(tvStrDiameter));
    SetPaneText(5, tvLoadString(tvStrCoordinates));
    SetEditText(2, tvFixedText(contactDistance, tvGetDecimalPlaces()));
    SetEditText(4, tvFixedText(diameter, tvGetDecimalPlaces()));
    SetEditText(6, tvFormatNumber(point.x));
    SetEditText(7, tvFormatNumber(point.y));
    SetEditText(8, tvFormatNumber(point.z));
}

void tvStatusBar::ClearReadout() {
    SetPaneText(1, "");
    SetPaneText(3, "");
    SetPaneText(5, "");
    // Until the first read-out the entries of m_edits are null, so the loop must not run.
    if (!m_haveEdits) return;
    for (tvEdit* edit : m_edits)
        edit->clear();
}
