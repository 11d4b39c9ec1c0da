/*
 * Turns a value range into coloured bands and keeps the legend, the labels and the mesh colours in
 * step with them. A range enters through SetRange or ApplyRange, becomes records in m_model, gets
 * areas from m_band and then shares, and is shown as labels before Rebuild pushes the colours to
 * the document. The control handlers change a count, a boundary or the outside mode and run the
 * same path again, while a mode change only recolours. UpdateRangeControls must come before
 * SetRange, which reads the interval count from the combo box, and it also clears the model's keep
 * flag.
 */
#include "tvPanelDlgColorBand.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tvColorBandPage.h"
#include "tvColorBandStaticCtrl.h"
#include "tvColorBandStrings.h"
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"
#include "tvOptionsSheet.h"
#include "tvProgramInfo.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// The dialog in pixels (151 x 234 dialog units) and the legend's place (14 x 137 units).
constexpr int kWidth = 220, kHeight = 372;
constexpr int kLegendLeft = 85, kLegendTop = 34, kLegendWidth = 21, kLegendHeight = 206;
// Serves only as the object name of the in-place editor.
constexpr int kEditorId = 103;
constexpr int kEditorMaxChars = 10;

// Null without an application, without an options sheet or with a sheet of another type; the
// callers then fall back to defaults.
tvColorBandPage* OptionsPage() {
    CNativeTVApp* app = tvGetApp();
    auto* sheet = app ? dynamic_cast<tvOptionsSheet*>(app->GetOptionsSheet()) : nullptr;
    return sheet ? &sheet->ColorBand() : nullptr;
}

// The channels are widened to double without scaling.
void ToRgb(tvColorRef c, double rgb[3]) {
    rgb[0] = tvRedOf(c);
    rgb[1] = tvGreenOf(c);
    rgb[2] = tvBlueOf(c);
}
} // namespace

tvPanelDlgColorBand::tvPanelDlgColorBand(qmMetaDoc* document, std::unique_ptr<tvColorBand> band)
    : tvPanelDlg(document, kTemplateId), m_band(std::move(band)),
      m_continuous(new QRadioButton("Continuous", this)), m_discrete(new QRadioButton("Discrete", this)),
      m_modeGroup(new QButtonGroup(this)), m_legend(new tvColorBandStaticCtrl(this)),
      m_outsideBox(new QCheckBox("Outside Range Thickness", this)),
      m_intervalsLabel(new QLabel("Intervals:", this)), m_intervals(new QComboBox(this)),
      m_preserve(new QCheckBox("Preserve Color Band", this)), m_units(new QLabel("All units in ", this)) {
    tvRegisterColorBandStrings();
    setFixedSize(kWidth, kHeight);
    // Without tracking, Qt sends move events only while a button is down, and hovering over a
    // value label would go unnoticed.
    setMouseTracking(true);
    m_continuous->setGeometry(10, 6, 95, 20);
    m_discrete->setGeometry(115, 6, 95, 20);
    m_modeGroup->addButton(m_continuous, 0);
    m_modeGroup->addButton(m_discrete, 1);
    m_discrete->setChecked(true);
    m_legend->setGeometry(kLegendLeft, kLegendTop, kLegendWidth, kLegendHeight);
    // Presses on the legend go to that child widget, so the dialog sees them only through this
    // filter.
    m_legend->installEventFilter(this);
    m_outsideBox->setGeometry(10, 256, 200, 20);
    m_outsideBox->setToolTip(QString::fromStdString(uiLoadString(tvStrOutsideTip)));
    m_intervalsLabel->setGeometry(10, 284, 60, 20);
    m_intervals->setGeometry(80, 282, 60, 22);
    // Item i holds the number i + 1, which SelectCount relies on to turn a count into an index.
    for (int i = 1; i <= kMaxBands; ++i)
        m_intervals->addItem(QString::number(i));
    m_preserve->setGeometry(10, 312, 200, 20);
    m_units->setGeometry(10, 340, 200, 20);
    m_units->setText(QString::fromStdString("All units in (" + tvGetUnitName() + ")"));

    // Dialog initialisation: the options' interval count and colours.
    SelectCount(OptionsCount());
    m_legend->ResetBands(m_mode != 0, OptionsCount());
    m_legend->SetColors(OptionsColors());
    m_preserve->setChecked(false);

    // These signals come from user actions, not from setChecked or setCurrentIndex, so code that
    // changes a control must do the handler's work itself.
    connect(m_intervals, &QComboBox::activated, this, [this](int) { OnIntervalsChanged(); });
    connect(m_continuous, &QRadioButton::clicked, this, [this] { OnContinuous(); });
    connect(m_discrete, &QRadioButton::clicked, this, [this] { OnDiscrete(); });
    connect(m_outsideBox, &QCheckBox::clicked, this, [this] { OnOutsideClicked(); });
}

tvPanelDlgColorBand::~tvPanelDlgColorBand() = default;

// The clamp keeps the count within what the combo box can show, whatever the options page returns.
int tvPanelDlgColorBand::OptionsCount() const {
    const tvColorBandPage* page = OptionsPage();
    return std::clamp(page ? page->GetIntervalCount() : kDefaultIntervals, 1, kMaxBands);
}

// A page with an empty colour list is treated like no page: a temporary legend, reset to the
// options' count, supplies the colours.
std::vector<tvColorRef> tvPanelDlgColorBand::OptionsColors() const {
    if (const tvColorBandPage* page = OptionsPage(); page && !page->Colors().empty()) return page->Colors();
    tvLegendColors defaults;
    defaults.ResetBands(true, OptionsCount());
    return defaults.GetBandColors();
}

// Reads the document's flag, which is separate from m_outside. Labels and export follow this flag,
// while colouring follows m_outside, so code that switches the mode has to set both.
bool tvPanelDlgColorBand::ShowsOutsideRange() const {
    return GetToolDocument() && GetToolDocument()->GetShowOutsideRange();
}

// The lower limit of 1 means a text that reads as zero still gives one band.
int tvPanelDlgColorBand::ComboCount() const {
    return std::max(1, static_cast<int>(tvTextToDouble(m_intervals->currentText().toStdString())));
}

// A count of 4 selects index 3; counts outside 1 to kMaxBands go to the nearest end.
void tvPanelDlgColorBand::SelectCount(int n) {
    m_intervals->setCurrentIndex(std::clamp(n, 1, kMaxBands) - 1);
}

// A negative bound is ignored and the old bands stay. The editor is closed first because the
// labels it refers to are deleted by the rebuild, and the boundaries come before Rebuild because
// it reads their values.
void tvPanelDlgColorBand::SetRange(double min, double max) {
    if (min < 0 || max < 0) return;
    CancelEdit();
    BuildBoundaries(min, max, ComboCount());
    m_legend->SetOutsideMode(m_outside);
    Rebuild(ComboCount());
}

// The order matters: areas are written into the records just built, shares need the total of that
// same computation, and the labels show the result. Without a band object the total is 0.
void tvPanelDlgColorBand::BuildBoundaries(double min, double max, int n) {
    ClearLabels();
    m_model.BuildBoundaries(min, max, n);
    if (m_band) m_band->ComputeBandAreas(m_model.Records());
    m_model.ComputeShares(GetTotalArea());
    MakeLabels();
}

// The labels are children of the dialog and would stay on screen until it closes, so they are
// deleted here; Qt then removes them from the parent. The hover index is reset because it points
// into the emptied list.
void tvPanelDlgColorBand::ClearLabels() {
    for (QLabel* label : m_valueLabels)
        delete label;
    for (QLabel* label : m_shareLabels)
        delete label;
    m_valueLabels.clear();
    m_shareLabels.clear();
    m_hovered = -1;
}

void tvPanelDlgColorBand::MakeLabels() {
    const QRect legend = m_legend->geometry();
    const bool outside = ShowsOutsideRange();
    auto make = [this](const tvLabelPlace& place) {
        auto* label = new QLabel(QString::fromStdString(place.text), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Mouse events pass through to the dialog, which finds the label under the pointer by
        // geometry.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The layout's height is a text line of the legend's tenth; never below the font's own.
        label->setGeometry(place.x, place.y, place.width, std::max(place.height, fontMetrics().height()));
        // A child added to a dialog that is already visible stays hidden until it is shown
        // explicitly.
        label->show();
        return label;
    };
    // QRect::right() is the last pixel inside, so 1 is added to get the edge: left 85 and width 21
    // give right() 105 and an edge at 106.
    for (const tvLabelPlace& place :
         tvLayoutValueLabels(m_model, legend.left(), legend.right() + 1, legend.top(), legend.height(),
                             tvGetDecimalPlaces(), outside))
        m_valueLabels.push_back(make(place));
    const bool section = GetToolDocument() && GetToolDocument()->IsSectionAnalysis();
    // Shares are left out when thickness outside the range is shown and for section analysis.
    if (!outside && !section)
        for (const tvLabelPlace& place :
             tvLayoutShareLabels(m_model, legend.left(), legend.top(), legend.height()))
            m_shareLabels.push_back(make(place));
}

// Runs the current range again with the extremes taken from the model, so a handler can apply a
// changed setting without the tool supplying the range.
void tvPanelDlgColorBand::Refresh() {
    double min = 0, max = 0;
    GetMin(min);
    GetMax(max);
    UpdateRangeControls(min, max);
    SetRange(min, max);
    if (qmMetaDoc* doc = GetToolDocument()) {
        doc->SetColorMode(0);
        doc->UpdateAllViews();
    }
}

void tvPanelDlgColorBand::SetControlsEnabled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(m_continuous), static_cast<QWidget*>(m_discrete),
                       static_cast<QWidget*>(m_outsideBox), static_cast<QWidget*>(m_preserve),
                       static_cast<QWidget*>(m_intervals)})
        w->setEnabled(on);
}

// Treats a range narrower than the tolerance as a single value with one band and disabled
// controls. With a tolerance of 0.005, 2 to 2.004 is such a range (2.009 > 2 and 1.999 < 2), but 2
// to 2.01 is not, since 2.005 is not below 2.
void tvPanelDlgColorBand::UpdateRangeControls(double min, double max) {
    // The previous flat range is undone before the new one is tested, so the controls come back
    // for a normal range and are disabled again for another flat one.
    if (m_degenerate) {
        SetControlsEnabled(true);
        m_degenerate = false;
        if (!m_outside) {
            SelectCount(OptionsCount());
            m_legend->SetIntervalCount(OptionsCount());
        }
    }
    const double tol = tvGetHalfUnitTolerance();
    if (max + tol > min && max - tol < min) {
        SetControlsEnabled(false);
        m_preserve->setChecked(false);
        m_degenerate = true;
        // A layout stored for an earlier, wider range must not be carried into the single band.
        m_model.ClearStored();
        if (!m_outside) {
            SelectCount(1);
            m_legend->SetIntervalCount(1);
        }
    }
    // Cleared on every call, so a caller that wants to keep its boundaries has to set the flag
    // after this method, as ApplyRange does.
    m_model.SetKeepBoundaries(false);
}

// Zeros pass SetRange's test for negative bounds. ReadExportBlock puts its stored boundaries into
// the model before calling this.
void tvPanelDlgColorBand::ReapplyBoundaries() {
    SetRange(0, 0);
}

// Other kinds of band return here, so this panel pushes mesh colours for the thickness checker
// only.
void tvPanelDlgColorBand::Rebuild(int n) {
    if (!m_band || !m_band->IsThicknessCheckerBand()) return;
    (void)n; // every record's value goes to the legend: the band count follows the records
    const std::vector<double> values = m_model.Values();
    // One band needs two boundaries; with fewer there is nothing to colour.
    if (values.size() < 2) return;
    // Showing the outside range forces discrete colours even while the continuous mode is
    // selected.
    const tvMeshColorTable table = (m_mode != 0 || m_outside)
                                       ? m_legend->PushDiscreteColors(values, m_outside, false)
                                       : m_legend->PushContinuousColors(values, m_outside, false);
    if (qmMetaDoc* doc = GetToolDocument())
        if (CNativeTVDoc* document = doc->GetDocument()) document->ApplyMeshValues(table);
}

void tvPanelDlgColorBand::ShowOutsideOption(bool show) {
    m_outsideBox->setVisible(show);
}

// Repeats by hand what OnOutsideClicked does for an unticked box, except the refresh: the caller
// rebuilds afterwards, as ApplyRange does.
void tvPanelDlgColorBand::ClearOutside() {
    if (!m_outsideBox->isChecked()) return;
    m_outsideBox->setChecked(false);
    m_intervals->setEnabled(true);
    if (qmMetaDoc* doc = GetToolDocument()) doc->SetShowOutsideRange(false);
    m_outside = false;
}

double tvPanelDlgColorBand::GetTotalArea() const {
    return m_band ? m_band->GetTotalArea() : 0.0;
}

// When no band contains the value, found is false and rgb is left as it was, so callers must test
// found first.
void tvPanelDlgColorBand::ColorOfValue(double value, double rgb[3], bool& found) const {
    const int band = m_model.BandOfValue(value, tvGetHalfUnitTolerance());
    found = band >= 0;
    if (found) m_legend->GetColorRGB(band, rgb);
}

// Gives a colour only in outside mode; otherwise found is false and rgb is untouched.
void tvPanelDlgColorBand::OutsideColorOfValue(double value, double rgb[3], bool& found) const {
    found = false;
    if (!m_outside) return;
    const int which = m_model.OutsideOfValue(value, tvGetHalfUnitTolerance());
    found = which >= 0;
    if (found) m_legend->GetOutsideColorRGB(which, rgb);
}

void tvPanelDlgColorBand::GetBandColor(int band, double rgb[3]) const {
    m_legend->GetColorRGB(band, rgb);
}

void tvPanelDlgColorBand::GetOutsideColor(int which, double rgb[3]) const {
    ToRgb(m_legend->GetOutsideColor(which), rgb);
}

std::vector<tvColorRef> tvPanelDlgColorBand::GetColors() const {
    return m_legend->GetShownColors();
}

// The export takes the legend's GetColors, not the shown colours that this class's own GetColors
// returns.
void tvPanelDlgColorBand::WriteExportBlock(hvpexImpExpColorBand& block) {
    tvWriteBandBlock(block, m_model, GetTotalArea(), ShowsOutsideRange(), IsDiscrete(),
                     m_legend->GetColors());
}

// Restores a saved layout in steps that depend on each other: count, stored boundaries and colours
// first, then the outside and continuous modes, which rebuild from them.
void tvPanelDlgColorBand::ReadExportBlock(const hvpexImpExpColorBand& block) {
    tvBandDefaults defaults;
    defaults.count = OptionsCount();
    if (qmMetaDoc* doc = GetToolDocument()) doc->GetRange(defaults.min, defaults.max);
    defaults.colors = OptionsColors();
    const tvBandBlock read = tvReadBandBlock(block, defaults);
    SelectCount(read.count);
    m_model.SetStored(read.boundaries);
    m_model.SetKeepBoundaries(true);
    m_legend->SetColors(read.colors);
    // Five colours for five bands are left as read; three colours for five bands make the legend
    // adjust to five.
    if (static_cast<int>(read.colors.size()) != read.count) m_legend->SetIntervalCount(read.count);
    m_outsideBox->setChecked(read.outside);
    if (read.outside) {
        // Boundaries must exist before Refresh below, because it reads its range back from the
        // model.
        BuildBoundaries(0, 0, read.count);
        m_outside = true;
        m_intervals->setEnabled(false);
        if (qmMetaDoc* doc = GetToolDocument()) doc->SetShowOutsideRange(true);
        Refresh();
    }
    if (!read.discrete) {
        m_continuous->setChecked(true);
        ReapplyBoundaries();
        // Called directly because setChecked does not emit clicked. It may ask the user and, on
        // No, go back to discrete mode.
        OnContinuous();
    }
    m_legend->update();
    // Covers the discrete case and also recolours in discrete mode after a refused continuous
    // warning.
    ReapplyBoundaries();
}

// Takes one of three ways: keep the layout when preserving is ticked, show a flat range as it is,
// or start again from the options. The tick is tested after UpdateRangeControls because a flat
// range removes it.
void tvPanelDlgColorBand::ApplyRange(double& min, double& max) {
    UpdateRangeControls(min, max);
    if (m_preserve->isChecked()) {
        const int n = ComboCount();
        m_model.SetKeepBoundaries(true);
        ClearLabels();
        BuildBoundaries(min, max, n);
        Rebuild(n);
        return;
    }
    // Comes before SetRange, which passes m_outside on to the legend.
    ClearOutside();
    // A flat range must not get the options' interval count back, so the reset below is passed
    // over.
    if (m_degenerate) {
        SetRange(min, max);
        return;
    }
    m_model.ClearStored();
    m_model.SetKeepBoundaries(false);
    // Selected before SetRange, which takes the number of bands from the combo box.
    SelectCount(OptionsCount());
    m_legend->ResetBands(m_mode != 0, OptionsCount());
    m_legend->SetColors(OptionsColors());
    SetRange(min, max);
}

// Sums facet areas on either side of the band range, using the active document or else the tool's
// own. For a range of 1 to 5, a facet at 0.5 counts as below, one at 7 as above and one at 3 as
// neither. Without boundaries or a library both results are 0.
void tvPanelDlgColorBand::AreasOutsideRange(double& below, double& above) const {
    below = above = 0.0;
    double lo = 0, hi = 0;
    if (!m_model.GetMin(lo) || !m_model.GetMax(hi)) return;
    CNativeTVApp* app = tvGetApp();
    CNativeTVDoc* doc = app ? app->GetActiveDocument() : nullptr;
    if (!doc && GetToolDocument()) doc = GetToolDocument()->GetDocument();
    hvpexLibrary* library = doc ? doc->GetLibrary() : nullptr;
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet& facet = *face->GetFacet(k);
                if (facet.IsVisited() || facet.GetHighlight()) continue;
                const double t = facet.GetDisplayValue();
                // Negative values are skipped here; otherwise they would be added to the area
                // below the range.
                if (t < 0) continue;
                // The tolerance keeps values that differ from a limit only by rounding out of both
                // sums.
                if (t < lo - kBandRangeTol) below += facet.GetArea();
                if (t > hi + kBandRangeTol) above += facet.GetArea();
            }
        }
    }
}

void tvPanelDlgColorBand::OnIntervalsChanged() {
    // The legend gets the new count before Refresh, which makes the mesh colours from it.
    m_legend->SetIntervalCount(ComboCount());
    m_model.SetKeepBoundaries(false);
    Refresh();
}

// Asks for confirmation only when there is a tool document. On No the mode and the radio button
// return to discrete and nothing is recoloured, since the mesh colours have not been touched yet.
void tvPanelDlgColorBand::OnContinuous() {
    m_mode = 0;
    const bool ask = GetToolDocument() != nullptr;
    if (ask && uiShowMessage(tvStrContinuousWarning, uiButtons::YesNo, uiIcon::Warning) == uiAnswer::No) {
        m_mode = 1;
        m_discrete->setChecked(true);
        m_discrete->setFocus();
        return;
    }
    m_legend->SetColorEditing(false);
    Rebuild(GetBandCount());
    if (qmMetaDoc* doc = GetToolDocument()) {
        doc->SetColorMode(0);
        doc->UpdateAllViews();
    }
}

void tvPanelDlgColorBand::OnDiscrete() {
    // Clicking a radio button that is already selected emits clicked too; this avoids a needless
    // recolouring.
    if (m_mode == 1) return;
    m_mode = 1;
    m_legend->SetColorEditing(true);
    AfterColourChange();
}

void tvPanelDlgColorBand::AfterColourChange() {
    Rebuild(GetBandCount());
    if (qmMetaDoc* doc = GetToolDocument()) {
        doc->SetColorMode(0);
        doc->UpdateAllViews();
    }
}

void tvPanelDlgColorBand::OnOutsideClicked() {
    m_outside = m_outsideBox->isChecked();
    m_intervals->setEnabled(!m_outside);
    // The document's flag has to be set before Refresh, because the label layout reads it from
    // there.
    if (qmMetaDoc* doc = GetToolDocument()) doc->SetShowOutsideRange(m_outside);
    Refresh();
}

void tvPanelDlgColorBand::OnLegendClick(int y) {
    // False from the legend means there is nothing to recolour.
    if (m_legend->EditColorAt(y)) AfterColourChange();
}

// The position is relative to the legend, as OnLegendClick expects. Returning true keeps the press
// from reaching the legend's own handler.
bool tvPanelDlgColorBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_legend && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnLegendClick(static_cast<int>(mouse->position().y()));
            return true;
        }
    }
    return tvPanelDlg::eventFilter(watched, event);
}

// Hover tracking pauses while an editor is open. The comparisons leave out the border pixels: a
// label at left 110 with width 30 has right() 139 and reacts from 111 to 138.
void tvPanelDlgColorBand::mouseMoveEvent(QMouseEvent* event) {
    if (!m_editor) {
        m_hovered = -1;
        const QPoint p = event->position().toPoint();
        for (size_t i = 0; i < m_valueLabels.size(); ++i) {
            const QRect r = m_valueLabels[i]->geometry();
            if (p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom()) {
                m_hovered = static_cast<int>(i);
                break;
            }
        }
        setCursor(m_hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    tvPanelDlg::mouseMoveEvent(event);
}

void tvPanelDlgColorBand::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Refused text keeps its editor open and swallows the click. An accepted edit rebuilds the
        // labels and so resets m_hovered, which stops the same click from opening another editor.
        if (m_editor && !CommitEdit()) return;
        if (m_hovered >= 0) BeginEdit(m_hovered);
    }
    tvPanelDlg::mousePressEvent(event);
}

void tvPanelDlgColorBand::keyPressEvent(QKeyEvent* event) {
    if (m_editor && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        CommitEdit();
        return;
    }
    if (m_editor && event->key() == Qt::Key_Escape) {
        CancelEdit();
        return;
    }
    tvPanelDlg::keyPressEvent(event);
}

// With 4 bands in outside mode, label 1 stands for record 4; in normal mode label and record have
// the same index.
int tvPanelDlgColorBand::RecordOfLabel(int i) const {
    // With thickness outside the range shown, the two labels are the first and the last boundary.
    return ShowsOutsideRange() && i == 1 ? GetBandCount() : i;
}

void tvPanelDlgColorBand::BeginEdit(int label) {
    if (label < 0 || label >= static_cast<int>(m_valueLabels.size())) return;
    const int i = RecordOfLabel(label);
    // Equality is allowed because n bands have n + 1 boundaries: 4 bands use records 0 to 4.
    if (i > GetBandCount()) return;
    // An edit still open at this point is dropped without being checked.
    CancelEdit();
    const QRect r = m_valueLabels[static_cast<size_t>(label)]->geometry().adjusted(0, -2, 0, 2);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QString::number(kEditorId));
    m_editor->setMaxLength(kEditorMaxChars);
    m_editor->setGeometry(r);
    m_editor->setText(
        QString::fromStdString(tvFormatNumber(m_model.Records()[static_cast<size_t>(i)].value)));
    m_editor->selectAll();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { CommitEdit(); });
    m_editor->show();
    m_editor->setFocus();
    // Both indexes are kept because they differ in outside mode: one addresses the model's record,
    // the other the label on screen.
    m_edited = i;
    m_editedLabel = label;
}

void tvPanelDlgColorBand::CancelEdit() {
    if (!m_editor) return;
    // Deletion is deferred because this can run inside the editor's own returnPressed signal,
    // where deleting the sender at once would be fatal.
    m_editor->deleteLater();
    m_editor->hide();
    m_editor = nullptr;
    m_edited = -1;
}

bool tvPanelDlgColorBand::CommitEdit() {
    // No open edit counts as success, so callers can go on.
    if (!m_editor || m_edited < 0) return true;
    double min = 0, max = 0;
    GetMin(min);
    GetMax(max);
    const tvBoundaryCheck check = tvCheckBoundaryText(m_editor->text().trimmed().toStdString(), m_edited,
                                                      GetBandCount(), min, max, m_outsideBox->isChecked());
    if (!check.accepted) {
        uiShowMessage(check.messageId, uiButtons::Ok, uiIcon::Warning);
        if (m_editor) m_editor->setFocus();
        return false;
    }
    // Copied because CancelEdit resets m_edited to -1 before the model is changed.
    const int k = m_edited;
    m_valueLabels[static_cast<size_t>(m_editedLabel)]->setText(QString::fromStdString(check.text));
    m_model.Records()[static_cast<size_t>(k)].value = check.value;
    CancelEdit();
    m_model.SetKeepBoundaries(true);
    m_model.EditBoundary(k, check.value, tvGetHalfUnitTolerance());
    // Stored boundaries number one more than the bands: 5 boundaries mean 4 bands, so a combo box
    // showing another count is brought into line before SetRange reads it.
    if (static_cast<int>(m_model.Stored().size()) - 1 != ComboCount()) {
        SelectCount(static_cast<int>(m_model.Stored().size()) - 1);
        m_legend->SetIntervalCount(ComboCount());
    }
    // Called directly and not through Refresh, which would clear the keep flag set above.
    SetRange(min, max);
    if (qmMetaDoc* doc = GetToolDocument()) {
        doc->SetColorMode(0);
        doc->UpdateAllViews();
    }
    return true;
}

// A kind nobody registered still gives a panel, but one with no band object: its total area is 0
// and it pushes no mesh colours.
void tvNewPanelDlgColorBand(tvIPanelDlgColorBand** out, int kind, qmMetaDoc* document) {
    if (!out) return;
    *out = new (std::nothrow) tvPanelDlgColorBand(document, tvMakeColorBand(kind, document));
}
