/*
 * Runs the critical-region panel that the tools share: the user's texts are read from the widgets
 * into m_inputs, checked, and turned into searches on the tool's region list, whose regions then
 * fill the rows. The Apply button doubles as state: enabled means the inputs differ from what was
 * last applied, and plane stepping is offered only while it is disabled. Tools adapt the panel
 * through virtual captions, picks and exchange record blocks. Most steps tolerate a missing tool,
 * document or region list by doing nothing.
 */
#include "tvCriticalPanelFormView.h"

#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvCriticalStrings.h"
#include "tvICriticalRegionList.h"

#include "hvpexImpExp.h"
#include "tvAnnotationExport.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvCadSysFactory.h"
#include "tvDisplayPrecision.h"
#include "tvICadSys.h"
#include "tvNumberText.h"
#include "tvProgramInfo.h"
#include "tvShowWarningsDlg.h"
#include "tvWarnings.h"
#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "tvIPanelDlgSectionPlane.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {
constexpr const char* kResetWarningKey = "CriticalReset";
// The position in the combo box becomes the tvRangeKind, so this order must match the enum's
// values.
constexpr int kRangeKinds[] = {tvStrLessThan, tvStrGreaterThan, tvStrBetween, tvStrOutside};
// All Status has to stay first, because resetting and locating select it by index 0.
constexpr int kFilters[] = {tvStrAllStatus, tvStrNotInspected, tvStrRelevant, tvStrIrrelevant};

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

void SetText(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
}

QString Str(int id) {
    return QString::fromStdString(uiLoadString(id));
}

// Copies at most width - 1 characters and the terminator, nothing outside the field.
void PutField(char* field, size_t width, const std::string& text) {
    // Clearing the whole field supplies the terminator, which std::string::copy doesn't write.
    // With a width of 4, "1.25" is stored as "1.2" and a zero byte.
    std::memset(field, 0, width);
    text.copy(field, width - 1);
}

// A field filled to its last byte has no terminator; strnlen then stops at the width instead of
// reading on.
std::string GetField(const char* field, size_t width) {
    return std::string(field, strnlen(field, width));
}
} // namespace

tvCriticalPanelFormView::tvCriticalPanelFormView(qmMetaTool* tool, QWidget* parent)
    : tvColorFormView(parent), m_tool(tool) {
    // The strings must be registered before Build loads them, and the widgets must exist before
    // ResetInputs writes to them.
    tvRegisterCriticalStrings();
    Build();
    ResetInputs();
}

tvCriticalPanelFormView::~tvCriticalPanelFormView() = default;

// Creates the widgets under Qt parents, which delete them, and connects the signals last, so that
// the starting values set here trigger no handler.
void tvCriticalPanelFormView::Build() {
    auto* layout = new QVBoxLayout(this);
    m_definition = new QGroupBox("Definition", this);
    auto* grid = new QGridLayout(m_definition);
    m_minCaption = new QLabel(m_definition);
    m_maxCaption = new QLabel(m_definition);
    m_minValue = new QLabel(m_definition);
    m_maxValue = new QLabel(m_definition);
    // "mm" is only a starting text; UpdateCaptions puts in the current unit once the tool is
    // running.
    for (QLabel*& unit : m_units)
        unit = new QLabel("mm", m_definition);
    grid->addWidget(m_minCaption, 0, 0);
    grid->addWidget(m_minValue, 0, 1);
    grid->addWidget(m_units[0], 0, 2);
    grid->addWidget(m_maxCaption, 1, 0);
    grid->addWidget(m_maxValue, 1, 1);
    grid->addWidget(m_units[1], 1, 2);
    grid->addWidget(new QLabel("Range:", m_definition), 2, 0);
    m_range = new QComboBox(m_definition);
    for (int id : kRangeKinds)
        m_range->addItem(Str(id));
    grid->addWidget(m_range, 2, 1, 1, 2);
    m_first = new QLineEdit(m_definition);
    m_second = new QLineEdit(m_definition);
    grid->addWidget(m_first, 3, 0);
    grid->addWidget(m_units[2], 3, 1);
    grid->addWidget(m_second, 4, 0);
    grid->addWidget(m_units[3], 4, 1);
    m_sizeCaption = new QLabel(m_definition);
    m_size = new QLineEdit(m_definition);
    m_sizeUnit = new QLabel(m_definition);
    grid->addWidget(m_sizeCaption, 5, 0, 1, 3);
    grid->addWidget(m_size, 6, 0);
    grid->addWidget(m_sizeUnit, 6, 1);
    m_multiple = new QCheckBox("Multiple Section Planes:", m_definition);
    m_multiple->setObjectName("1361");
    m_multiple->setToolTip(Str(tvStrMultiplePlanesTip));
    grid->addWidget(m_multiple, 7, 0, 1, 3);
    m_stepLabel = new QLabel("Offset Step:", m_definition);
    m_stepEdit = new QLineEdit(m_definition);
    m_stepEdit->setObjectName("1363");
    m_stepUnit = new QLabel("mm", m_definition);
    grid->addWidget(m_stepLabel, 8, 0);
    grid->addWidget(m_stepEdit, 8, 1);
    grid->addWidget(m_stepUnit, 8, 2);
    m_apply = new QPushButton("Apply", m_definition);
    m_apply->setDefault(true);
    m_apply->setToolTip(Str(tvStrApplyTip));
    grid->addWidget(m_apply, 9, 2);
    layout->addWidget(m_definition);

    m_results = new QGroupBox("Results", this);
    auto* results = new QVBoxLayout(m_results);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel("Regions:", m_results));
    m_count = new QLabel(m_results);
    counts->addWidget(m_count, 1);
    counts->addWidget(new QLabel("Filter:", m_results));
    m_filter = new QComboBox(m_results);
    for (int id : kFilters)
        m_filter->addItem(Str(id));
    counts->addWidget(m_filter);
    results->addLayout(counts);
    m_list = new tvCriticalRegionListCtrl(m_tool, m_results);
    m_list->setMinimumHeight(160);
    results->addWidget(m_list, 1);
    auto* planes = new QHBoxLayout;
    m_planeDown = new QPushButton("<<", m_results);
    m_planeDown->setObjectName("1365");
    m_planeDown->setToolTip(Str(tvStrPlaneDownTip));
    m_planeUp = new QPushButton(">>", m_results);
    m_planeUp->setObjectName("1366");
    m_planeUp->setToolTip(Str(tvStrPlaneUpTip));
    m_planeLabel = new QLabel("Plane:", m_results);
    m_planeCount = new QLabel("0", m_results);
    m_planeCount->setObjectName("1368");
    planes->addWidget(m_planeDown);
    planes->addWidget(m_planeLabel);
    planes->addWidget(m_planeCount);
    planes->addWidget(m_planeUp);
    planes->addStretch(1);
    results->addLayout(planes);
    m_export = new QPushButton("Export Regions", m_results);
    results->addWidget(m_export);
    auto* visibility = new QHBoxLayout;
    visibility->addWidget(new QLabel("Model Visibility:", m_results));
    m_visibility = new QSlider(Qt::Horizontal, m_results);
    m_visibility->setRange(0, 100);
    m_visibility->setTickPosition(QSlider::TicksBelow);
    m_visibility->setTickInterval(100);
    m_visibility->setValue(100);
    visibility->addWidget(m_visibility, 1);
    results->addLayout(visibility);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_deselect = new QPushButton("Deselect", m_results);
    m_deselect->setToolTip(Str(tvStrDeselectTip));
    m_reset = new QPushButton("Reset", m_results);
    m_reset->setToolTip(Str(tvStrResetTip));
    buttons->addWidget(m_deselect);
    buttons->addWidget(m_reset);
    results->addLayout(buttons);
    layout->addWidget(m_results, 1);

    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_deselect, &QPushButton::clicked, this, [this] { OnDeselect(); });
    connect(m_export, &QPushButton::clicked, this, [this] { OnExportRegions(); });
    // The activated signal comes from the user's choice only. Code that calls setCurrentIndex must
    // therefore call the handler itself or do its work.
    connect(m_range, &QComboBox::activated, this, [this](int i) { OnRangeChanged(i); });
    connect(m_filter, &QComboBox::activated, this, [this](int i) { OnFilterChanged(i); });
    // Unlike activated and clicked, valueChanged also fires when code moves the slider, but only
    // if the value really changes.
    connect(m_visibility, &QSlider::valueChanged, this, [this](int v) { OnVisibilityChanged(v); });
    connect(m_multiple, &QCheckBox::clicked, this, [this](bool on) { OnMultiplePlanes(on); });
    connect(m_planeDown, &QPushButton::clicked, this, [this] { OnStepPlane(-1); });
    connect(m_planeUp, &QPushButton::clicked, this, [this] { OnStepPlane(1); });
    // textEdited is silent for setText, so rewriting a text with its decimals doesn't enable Apply
    // again.
    connect(m_stepEdit, &QLineEdit::textEdited, this, [this] { UpdateApply(); });
    for (QLineEdit* edit : {m_first, m_second, m_size}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { UpdateApply(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            // Return in a field obeys the same rule as the button, so it does nothing while there
            // is nothing new to apply.
            if (m_apply->isEnabled()) OnApply();
        });
    }
}

// Null both without a tool and without an active document, so callers check the result before use.
qmMetaDoc* tvCriticalPanelFormView::Doc() const {
    return m_tool ? m_tool->GetActiveDoc() : nullptr;
}

tvICriticalRegionList* tvCriticalPanelFormView::RegionList() const {
    return m_tool ? m_tool->GetCriticalRegionList() : nullptr;
}

void tvCriticalPanelFormView::RedrawView() {
    if (qmMetaDoc* doc = Doc())
        if (qmMetaView* view = doc->GetViewFor()) view->Redraw();
}

// Takes a snapshot of the widgets. m_inputs does not follow typing by itself, so methods that
// judge or store the inputs call this first.
void tvCriticalPanelFormView::ReadInputs() {
    m_inputs.kind = tvRangeKindOf(m_range->currentIndex());
    m_inputs.first = Text(m_first);
    m_inputs.second = Text(m_second);
    m_inputs.size = Text(m_size);
    m_inputs.offsetStep = Text(m_stepEdit);
    m_inputs.multiplePlanes = m_multiple->isChecked();
}

// The offset step is left out, because CheckOffsetStep writes its own text back.
void tvCriticalPanelFormView::WriteInputs() {
    SetText(m_first, m_inputs.first);
    SetText(m_second, m_inputs.second);
    SetText(m_size, m_inputs.size);
}

// Runs after each edit by the user. Apply follows the rule in m_inputs, which asks only for filled
// texts; whether they are valid numbers is checked when Apply is pressed.
void tvCriticalPanelFormView::UpdateApply() {
    ReadInputs();
    m_apply->setEnabled(m_inputs.ApplyEnabled());
    UpdateExport();
    // Changed inputs are applied before the planes are stepped again.
    ShowPlaneNavigation(false);
}

bool tvCriticalPanelFormView::IsLocateMode() const {
    const CNativeTVApp* app = tvGetApp();
    return app && app->IsLocateMode();
}

// Visibility depends on the kind of tool, enabling on the check box: a tool without plane steps
// never shows these controls.
void tvCriticalPanelFormView::EnableStepControls() {
    const bool visible = HasPlaneSteps();
    for (QWidget* w : std::initializer_list<QWidget*>{m_multiple, m_stepLabel, m_stepEdit, m_stepUnit})
        w->setVisible(visible);
    const bool on = m_multiple->isChecked();
    m_stepLabel->setEnabled(on);
    m_stepEdit->setEnabled(on);
    m_stepUnit->setEnabled(on);
}

void tvCriticalPanelFormView::ShowPlaneNavigation(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_planeDown, m_planeUp, m_planeLabel, m_planeCount})
        w->setVisible(shown);
}

// Reads the button's state, so callers must enable or disable Apply before they call this.
void tvCriticalPanelFormView::UpdatePlaneNavigation() {
    // Stepping re-locates the range last applied, so it is offered only while Apply has nothing new.
    ShowPlaneNavigation(HasPlaneSteps() && m_multiple->isChecked() && !m_apply->isEnabled());
}

void tvCriticalPanelFormView::ShowPlaneCounter() {
    m_planeCount->setText(QString::number(m_planeCounter));
}

void tvCriticalPanelFormView::ResetMultiplePlanes() {
    // The box is cleared first, because both calls below read it to decide what to enable and
    // show.
    m_multiple->setChecked(false);
    m_inputs.multiplePlanes = false;
    EnableStepControls();
    UpdatePlaneNavigation();
    m_planeCounter = 0;
    ShowPlaneCounter();
}

// Ticking the box with an empty offset step disables Apply until a step is typed.
void tvCriticalPanelFormView::OnMultiplePlanes(bool checked) {
    m_multiple->setChecked(checked);
    EnableStepControls();
    UpdateApply();
}

// Returns true with m_offsetStep holding the rounded step. A refused text is replaced by the last
// accepted step: with 5 accepted and 2 decimals, "abc" turns back into "5.00".
bool tvCriticalPanelFormView::CheckOffsetStep() {
    ReadInputs();
    float step = 0.0f;
    const int message = m_inputs.CheckOffsetStep(step);
    if (message != 0) {
        uiShowMessage(message);
        SetText(m_stepEdit, tvFixedText(m_offsetStep, tvGetDecimalPlaces()));
        // The refused text is gone, so Apply waits for a new edit. This comes before the
        // navigation update, which depends on it.
        m_apply->setEnabled(false);
        UpdatePlaneNavigation();
        return false;
    }
    m_offsetStep = step;
    SetText(m_stepEdit, m_inputs.offsetStep);
    return true;
}

// Moves the section plane one offset step down (-1) or up (1). The old regions are dropped first,
// since they belong to the plane being left.
void tvCriticalPanelFormView::OnStepPlane(int direction) {
    qmMetaDoc* doc = Doc();
    tvIPanelDlgSectionPlane* plane = doc ? doc->GetSectionPlanePanel() : nullptr;
    if (!plane) return;
    ResetList();
    // The plane panel takes its step as text, and it needs the current one before it is asked to
    // move.
    plane->SetStepText(Text(m_stepEdit));
    // The counter is signed and follows successful moves only: from 0, one step down gives -1, and
    // a refused move leaves 0.
    if (plane->StepPlane(direction)) {
        m_planeCounter += direction;
        ShowPlaneCounter();
    }
    // With results on the moved plane the document re-applies this panel.
    doc->ComputeOnSection();
    Refresh();
}

void tvCriticalPanelFormView::OnRangeChanged(int index) {
    // The index is set before the inputs are read, because the kind comes from the combo box and
    // decides whether the second cut-off is open.
    m_range->setCurrentIndex(index);
    ReadInputs();
    m_second->setEnabled(m_inputs.HasSecond());
    UpdateApply();
}

// A negative count blanks the label, meaning nothing has been located; 0 is shown as a real
// result.
void tvCriticalPanelFormView::SetCount(int count) {
    m_count->setText(count < 0 ? QString() : QString::number(count));
}

// Sets the view's results flag, which Refresh clears.
void tvCriticalPanelFormView::ShowPlainResults() {
    if (qmMetaDoc* doc = Doc())
        if (qmMetaView* view = doc->GetViewFor()) view->SetHasResults(true);
}

// Brings the panel in line with the current document and leaves Apply disabled, so the user has to
// edit something before applying again. The default step is the plane panel's own, or 5 where
// there is none.
void tvCriticalPanelFormView::Refresh() {
    float offsetDefault = 5.0f;
    qmMetaDoc* doc = Doc();
    if (tvIPanelDlgSectionPlane* plane = doc ? doc->GetSectionPlanePanel() : nullptr)
        offsetDefault = static_cast<float>(plane->GetStep());
    if (doc)
        if (qmMetaView* view = doc->GetViewFor()) view->SetHasResults(false);
    ApplyModelVisibility();
    m_list->CreateColumns();
    UpdateCaptions();
    tvICriticalRegionList* list = RegionList();
    // With regions in the list the step stays as it is, since it belongs to those results. Only an
    // empty or absent list takes the default.
    if (!list || list->GetCount() == 0) {
        m_offsetStep = offsetDefault;
        SetText(m_stepEdit, tvFixedText(m_offsetStep, tvGetDecimalPlaces()));
    }
    m_apply->setEnabled(false);
    EnableStepControls();
    // Has to follow both the disabling of Apply and EnableStepControls, so that the arrows match
    // the final state.
    UpdatePlaneNavigation();
    const tvICadSys* cad = tvGetActiveCadSys();
    // The button is hidden when no CAD system is active or its display name differs. UpdateExport
    // separately decides whether it is enabled.
    m_export->setVisible(cad && cad->GetDisplayName() == "CATIA");
    RedrawView();
}

// The regions are taken from the list control's rows, not from the tool's region list, and go out
// with the current unit name.
void tvCriticalPanelFormView::OnExportRegions() {
    std::vector<tvCriticalRegion*> regions;
    m_list->GetRowRegions(regions);
    tvExportRegions(tvAnnotationRowsOf(regions), tvGetUnitName());
}

void tvCriticalPanelFormView::ClearSelection() {
    m_list->Deselect();
    RedrawView();
}

// On failure the message is shown and the fields keep what the user typed. On success they show
// the normalized texts, which Locate reads again from the widgets.
bool tvCriticalPanelFormView::ValidateInputs() {
    ReadInputs();
    if (!m_inputs.HasSecond()) m_second->setEnabled(false);
    const int message = m_inputs.Validate();
    if (message != 0) {
        uiShowMessage(message);
        return false;
    }
    WriteInputs();
    return true;
}

// The default for tools without picking in the view: -1 stands for no region hit.
int tvCriticalPanelFormView::PickAt(int, int) {
    return -1;
}

void tvCriticalPanelFormView::PickRegion(int x, int y) {
    // The old selection goes first, so a click that hits nothing leaves no region selected.
    OnDeselect();
    const int index = PickAt(x, y);
    if (index >= 0) m_list->SelectRegion(index);
}

void tvCriticalPanelFormView::ViewSelectedRegion() {
    m_list->ShowSelectedRegion();
}

// Refills the rows under the filter in force, where FillAfterLocate goes back to All Status.
void tvCriticalPanelFormView::RefreshResults() {
    UpdateCaptions();
    m_list->FillFiltered();
}

std::string tvCriticalPanelFormView::GetRangeDescription() {
    // Describes what the fields hold now, which may include edits not yet applied.
    ReadInputs();
    return m_inputs.RangeDescription();
}

std::string tvCriticalPanelFormView::GetMinimumSizeText() {
    return Text(m_size);
}

void tvCriticalPanelFormView::UpdateCaptions() {
    // Until the tool runs, the labels keep their earlier texts.
    if (!m_tool || !m_tool->IsRunning()) return;
    if (qmMetaDoc* doc = Doc()) {
        double lo = 0, hi = 0;
        doc->GetRange(lo, hi);
        char buffer[2][64];
        // At least six characters with the current decimal places: 1.5 at 2 decimals gives "
        // 1.50". The size passed is that of one 64-byte row, so a longer text is cut there.
        std::snprintf(buffer[0], sizeof buffer[0], "%6.*f", tvGetDecimalPlaces(), lo);
        std::snprintf(buffer[1], sizeof buffer[1], "%6.*f", tvGetDecimalPlaces(), hi);
        m_minValue->setText(buffer[0]);
        m_maxValue->setText(buffer[1]);
    }
    const QString unit = QString::fromStdString(tvGetUnitName());
    for (QLabel* label : m_units)
        label->setText(unit);
    m_stepUnit->setText(unit);
    m_minCaption->setText(QString::fromStdString(MinCaption()));
    m_maxCaption->setText(QString::fromStdString(MaxCaption()));
    m_sizeCaption->setText(QString::fromStdString(SizeCaption()));
    m_sizeUnit->setText(QString::fromStdString(SizeUnit()));
}

// Puts the inputs back to their starting state and drops the regions. The model visibility is not
// part of this; OnReset restores it.
void tvCriticalPanelFormView::ResetInputs() {
    UpdateCaptions();
    ResetList();
    m_range->setCurrentIndex(0);
    m_filter->setCurrentIndex(0);
    // Changing the filter's index by code sends no activated signal, so the list is told its
    // filter directly.
    m_list->SetFilter(uiLoadString(tvStrAllStatus));
    m_first->clear();
    m_second->clear();
    SetText(m_size, "0");
    SetCount(-1);
    ResetMultiplePlanes();
    // Comes last, after the texts are cleared: it closes the second cut-off for Less Than and
    // disables Apply, because the first cut-off is empty.
    OnRangeChanged(0);
}

// Applies the current inputs again without the redraw that ends OnApply. Outside locate mode the
// multiple-planes option and its counter start over first.
void tvCriticalPanelFormView::Reapply() {
    m_redrawSuppressed = true;
    if (!IsLocateMode()) ResetMultiplePlanes();
    OnApply();
    m_redrawSuppressed = false;
}

// The rows are emptied before the regions they were filled from, so no row outlasts its region.
// The input texts and the plane counter stay untouched.
void tvCriticalPanelFormView::ResetList() {
    m_list->Empty();
    if (tvICriticalRegionList* list = RegionList()) list->Clear();
    SetCount(-1);
    UpdateExport();
}

// Checks the inputs, then locates the regions. A failed check returns before the list is touched,
// so the earlier results stay.
void tvCriticalPanelFormView::OnApply() {
    if (!ValidateInputs()) return;
    if (m_multiple->isChecked() && !CheckOffsetStep()) return;
    qmMetaDoc* doc = Doc();
    if (!doc) return;
    // There is nothing to search yet, so the section is computed first. Refresh then brings the
    // panel up to date, and no search runs in this call.
    if (!doc->HasResults()) {
        doc->ComputeOnSection();
        Refresh();
        return;
    }
    try {
        Locate();
    } catch (const std::bad_alloc&) {
        uiShowMessage(tvStrOutOfMemory);
        ResetList();
        return;
    }
    // These inputs are now the applied ones. Disabling the button first lets UpdatePlaneNavigation
    // show the arrows.
    m_apply->setEnabled(false);
    UpdateExport();
    UpdatePlaneNavigation();
    if (!m_redrawSuppressed) RedrawView();
}

// Expects checked inputs, because the texts are converted here without a test of their own.
void tvCriticalPanelFormView::Locate() {
    ResetList();
    tvICriticalRegionList* list = RegionList();
    if (!list) return;
    ReadInputs();
    const float first = static_cast<float>(tvTextToDouble(m_inputs.first));
    // Read for every kind, but used only by Between and Outside; for the others the text may be
    // empty.
    const float second = static_cast<float>(tvTextToDouble(m_inputs.second));
    // The old selection is cleared before the search adds new regions.
    list->SetSelected(nullptr);
    switch (m_inputs.kind) {
    case tvRangeKind::LessThan:
        list->FindBelow(first);
        break;
    case tvRangeKind::GreaterThan:
        list->FindAbove(first);
        break;
    case tvRangeKind::Between:
        list->FindBetween(first, second);
        break;
    case tvRangeKind::Outside:
        // Two searches add to the same list: Outside 1 and 3 collects the regions below 1 and
        // those above 3.
        list->FindBelow(first);
        list->FindAbove(second);
        break;
    }
    // Runs after all searches, so the minimum size applies to both halves of Outside.
    list->RemoveSmallerThan(tvTextToDouble(m_inputs.size));
    FillAfterLocate();
}

// Sets the filter back to All Status in both the list and the combo box, so that the rows and the
// count describe the same full set of regions.
void tvCriticalPanelFormView::FillAfterLocate() {
    m_list->SetFilter(uiLoadString(tvStrAllStatus));
    m_filter->setCurrentIndex(0);
    m_list->FillAll();
    tvICriticalRegionList* list = RegionList();
    // Shows 0 rather than a blank, because a search has been made even if it found nothing.
    SetCount(list ? list->GetCount() : 0);
    m_list->MarkSortedColumn(tvCriticalRegionListCtrl::ColMin);
    UpdateExport();
}

void tvCriticalPanelFormView::OnReset() {
    tvICriticalRegionList* list = RegionList();
    // The question is asked only when there are regions to lose and the user hasn't switched this
    // warning off. Declining leaves everything as it was.
    if (list && list->GetCount() > 0) {
        int enabled = 1;
        tvIsWarningEnabled(kResetWarningKey, enabled);
        if (enabled != 0) {
            tvShowWarningsDlg ask(uiLoadString(tvStrResetWarning), kResetWarningKey, this);
            if (ask.DoModal() != QDialog::Accepted) return;
        }
    }
    ResetInputs();
    m_visibility->setValue(100);
    // Needed even after the line above: a slider already at 100 sends no signal.
    ApplyModelVisibility();
    RedrawView();
}

void tvCriticalPanelFormView::OnDeselect() {
    m_list->Deselect();
    RedrawView();
}

// Narrows the rows only; the region count keeps the total found. The selection is dropped because
// the selected region may have no row under the new filter.
void tvCriticalPanelFormView::OnFilterChanged(int index) {
    m_filter->setCurrentIndex(index);
    m_list->SetFilter(m_filter->currentText().toStdString());
    m_list->Deselect();
    m_list->FillFiltered();
    UpdateExport();
}

void tvCriticalPanelFormView::UpdateExport() {
    // Only rows can be exported: an empty (or emptied, or filtered-out) list has nothing to write.
    m_export->setEnabled(m_list->rowCount() > 0);
}

// The value passed is ignored, because ApplyModelVisibility reads the slider itself and also
// serves callers that have no new value.
void tvCriticalPanelFormView::OnVisibilityChanged(int) {
    ApplyModelVisibility();
}

void tvCriticalPanelFormView::ApplyModelVisibility() {
    if (!m_tool || !m_tool->IsRunning()) return;
    // The slider's 0 to 100 becomes an opacity of 0 to 1, so 35 gives 0.35. The regions, the
    // document's mesh and the view all get the same value and fade together.
    const float value = static_cast<float>(m_visibility->value()) / 100.0f;
    if (tvICriticalRegionList* list = RegionList()) list->SetAlphaAll(value);
    if (qmMetaDoc* doc = Doc()) {
        if (CNativeTVDoc* model = doc->GetDocument()) model->SetMeshOpacity(value);
        if (qmMetaView* view = doc->GetViewFor()) view->SetModelOpacity(value);
    }
    RedrawView();
}

// The default is the thickness checker's record; null means that the exchange data has none, and
// the callers then do nothing.
hvpexImpExpRegionList* tvCriticalPanelFormView::RegionBlock(hvpexImpExpData& exchange) const {
    return exchange.tck ? exchange.tck->regions : nullptr;
}

// The new region is not yet in the list: the caller owns the result and adds it. The unique_ptr
// frees the region when loading fails.
tvCriticalRegion* tvCriticalPanelFormView::RegionFromRecord(tvICriticalRegionList& list,
                                                            const hvpexImpExpRegion& record) {
    std::unique_ptr<tvCriticalRegion> region(list.NewRegion(tvRecordTitle(record)));
    // A region whose representative names nothing in this model is dropped.
    if (!region || !region->LoadFromRecord(record)) return nullptr;
    // The extremes are worked out again from the loaded region, so this must follow
    // LoadFromRecord.
    region->ComputeMin();
    region->ComputeMax();
    return region.release();
}

// Saves the inputs as they stand in the fields, without checking them, followed by the regions.
void tvCriticalPanelFormView::WriteRegionRecords(hvpexImpExpData& exchange) {
    hvpexImpExpRegionList* block = RegionBlock(exchange);
    tvICriticalRegionList* list = RegionList();
    qmMetaDoc* doc = Doc();
    if (!block || !list) return;
    ReadInputs();
    PutField(block->firstValue, sizeof block->firstValue, m_inputs.first);
    PutField(block->secondValue, sizeof block->secondValue, m_inputs.second);
    PutField(block->minRegionSize, sizeof block->minRegionSize, m_inputs.size);
    // The enum's number goes into the record, so renumbering tvRangeKind would change the meaning
    // of saved data.
    block->rangeMode = static_cast<int32_t>(m_inputs.kind);
    // For tools without plane steps these fields keep what the block already held.
    if (HasPlaneSteps()) {
        block->multiplePlanes = m_inputs.multiplePlanes ? 1 : 0;
        PutField(block->planeStep, sizeof block->planeStep, m_inputs.offsetStep);
        block->planeCounter = m_planeCounter;
    }
    // Emptied before the loop, so that writing to the same block twice doesn't double its regions.
    block->Clear();
    tvRegionLocator locator(doc ? doc->GetLibrary() : nullptr);
    for (int i = 0; i < list->GetCount(); ++i) {
        tvCriticalRegion* region = list->GetAt(i);
        // Loading needs a representative to find the region in the model, so regions without one
        // are not saved.
        if (!region->HasRepresentative()) continue;
        auto record = std::make_unique<hvpexImpExpRegion>();
        region->SaveToRecord(*record, locator);
        // release() hands the record over to the block; until then the unique_ptr frees it if
        // saving throws.
        block->AddRegion(record.release());
    }
    // Counted from the block, not from the list: with five regions, one of them without a
    // representative, it is 4.
    block->regionCount = block->regions.GetCount();
}

// The reverse of WriteRegionRecords. It fills the widgets and rebuilds the regions from the
// records without running a search.
void tvCriticalPanelFormView::ReadRegionRecords(hvpexImpExpData& exchange) {
    hvpexImpExpRegionList* block = RegionBlock(exchange);
    tvICriticalRegionList* list = RegionList();
    if (!block || !list) return;
    SetText(m_first, GetField(block->firstValue, sizeof block->firstValue));
    SetText(m_second, GetField(block->secondValue, sizeof block->secondValue));
    SetText(m_size, GetField(block->minRegionSize, sizeof block->minRegionSize));
    // A mode outside 0 to 3 falls back to Less Than, so 7 selects index 0.
    m_range->setCurrentIndex(static_cast<int>(tvRangeKindOf(block->rangeMode)));
    if (HasPlaneSteps()) {
        m_multiple->setChecked(block->multiplePlanes != 0);
        SetText(m_stepEdit, GetField(block->planeStep, sizeof block->planeStep));
        m_planeCounter = block->planeCounter;
    }
    // Clears the present regions before the loop adds the loaded ones; the inputs just written are
    // not affected.
    ResetList();
    hvpexCursorList& records = block->regions;
    for (int i = 0; i < records.GetCount(); ++i) {
        const auto* record = static_cast<const hvpexImpExpRegion*>(records.GetAt(i)->element);
        // Records that match nothing in this model give null and are skipped.
        if (tvCriticalRegion* region = RegionFromRecord(*list, *record)) list->Add(region);
    }
    m_list->CreateColumns();
    m_list->FillAll();
    m_list->MarkSortedColumn(tvCriticalRegionListCtrl::ColMin);
    // Called by hand because setCurrentIndex sends no activated signal. It opens or closes the
    // second cut-off and updates Apply, and it runs after the rows are filled, so that Export is
    // enabled for them.
    OnRangeChanged(m_range->currentIndex());
    // Shows the regions actually loaded, which can be fewer than the records.
    SetCount(list->GetCount());
    if (HasPlaneSteps()) {
        // The check box was set by code, which sends no clicked signal, so the step controls and
        // the counter are updated here.
        EnableStepControls();
        ShowPlaneCounter();
    }
}
