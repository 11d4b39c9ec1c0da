/*
 * Turns slider positions into opacities for a tool document and its view. In both panels a slider
 * move first pushes the new value out and redraws, then rewrites the tool tip. The first panel
 * sends one opacity to the document's model and to the tool view; the second sends a pair to the
 * view. Construction alone leaves a panel without tips, so InitDialog has to follow it, as the
 * factory functions at the end do before they hand the panel out.
 */
#include "tvPanelDlgTransparency.h"

#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "qmMetaView.h"
#include "tvToolTipCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <cmath>
#include <string>

namespace {
constexpr int kOpacityId = 1173;
constexpr int kReferenceId = 1109, kCompareId = 1110;
constexpr int kFullScale = 100;
constexpr double kReferenceStart = 0.9, kCompareStart = 0.7;

// The id becomes the object name, and the same id is later given to AddTool for the tip. The
// parent owns the slider, so the panels keep plain pointers and delete nothing.
QSlider* MakeSlider(QWidget* parent, int id, int max) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::number(id));
    slider->setRange(0, max);
    return slider;
}

// The tool view of the active 3D view, else the document's first one.
qmMetaView* ToolView(qmMetaDoc* doc) {
    // Null when there is no document or it has no view; callers test for that.
    if (!doc) return nullptr;
    if (qmMetaView* view = doc->GetViewFor()) return view;
    return doc->GetViewCount() > 0 ? doc->GetView(0) : nullptr;
}

std::string Percent(int value) {
    return std::to_string(value) + "%";
}
} // namespace

tvPanelDlgTransparency::tvPanelDlgTransparency(qmMetaDoc* doc, QWidget* parent)
    : tvDialog(parent), m_slider(MakeSlider(this, kOpacityId, kFullScale)), m_doc(doc) {
    setObjectName("226");
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_slider, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Transparent", this), 1, 0);
    grid->addWidget(new QLabel("Opaque", this), 1, 1, Qt::AlignRight);
    // Connected after MakeSlider has set the range, so building the panel applies nothing.
    QObject::connect(m_slider, &QSlider::valueChanged, this, [this] {
        ApplyOpacity();
        UpdateTip();
    });
}

tvPanelDlgTransparency::~tvPanelDlgTransparency() = default;

void tvPanelDlgTransparency::InitDialog() {
    ResetOpacity();
    m_toolTip = std::make_unique<tvToolTipCtrl>(this);
    UpdateTip();
}

void tvPanelDlgTransparency::UpdateTip() {
    if (!m_toolTip) return;
    // Kept in a member so that the characters passed to AddTool outlive this call.
    m_tipText = Percent(m_slider->value());
    m_toolTip->AddTool(kOpacityId, m_tipText.c_str(), true);
}

void tvPanelDlgTransparency::ResetOpacity() {
    // Blocked so that setValue does not apply the opacity through the signal as well. The explicit
    // call below also covers a slider already at 100, for which Qt would send no signal.
    const QSignalBlocker block(m_slider);
    m_slider->setRange(0, kFullScale);
    m_slider->setTickPosition(QSlider::TicksBelow);
    // An interval as long as the range leaves ticks at 0 and 100 only.
    m_slider->setTickInterval(kFullScale);
    m_slider->setValue(kFullScale);
    ApplyOpacity();
}

float tvPanelDlgTransparency::GetOpacity() const {
    // The cast comes before the division: 45 gives 0.45, where integers would give 0.
    return static_cast<float>(m_slider->value()) / kFullScale;
}

void tvPanelDlgTransparency::ApplyOpacity() {
    const float value = GetOpacity();
    // The document takes the value even when there is no view to redraw.
    if (CNativeTVDoc* model = m_doc ? m_doc->GetDocument() : nullptr) model->SetMeshOpacity(value);
    qmMetaView* view = ToolView(m_doc);
    if (!view) return;
    view->SetModelOpacity(value);
    if (CNativeTVView* tv = view->GetTVView()) tv->Redraw();
}

// The sliders are initialised before m_steps, which is declared after them, so the range is
// written as 20 here and set from m_steps in InitDialog.
tvPanelDlgGaTransparency::tvPanelDlgGaTransparency(qmMetaDoc* doc, QWidget* parent)
    : tvDialog(parent), m_compare(MakeSlider(this, kCompareId, 20)),
      m_reference(MakeSlider(this, kReferenceId, 20)), m_doc(doc) {
    setObjectName("240");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Reference Surface :", this), 0, 0);
    grid->addWidget(m_reference, 0, 1);
    grid->addWidget(new QLabel("Compare Surface :", this), 1, 0);
    grid->addWidget(m_compare, 1, 1);
    for (QSlider* slider : {m_compare, m_reference})
        QObject::connect(slider, &QSlider::valueChanged, this, [this] { OnScroll(); });
}

tvPanelDlgGaTransparency::~tvPanelDlgGaTransparency() = default;

void tvPanelDlgGaTransparency::InitDialog() {
    // Both are blocked, or OnScroll would run with one slider set and the other still at its old
    // position.
    const QSignalBlocker blockReference(m_reference), blockCompare(m_compare);
    m_reference->setRange(0, m_steps);
    m_compare->setRange(0, m_steps);
    // With 20 steps, 20 * 0.9 gives position 18 and 20 * 0.7 gives 14, shown as 90% and 70%.
    m_reference->setValue(static_cast<int>(std::trunc(m_steps * kReferenceStart)) % m_steps);
    m_compare->setValue(static_cast<int>(std::trunc(m_steps * kCompareStart)) % m_steps);
    // OnScroll has not run, so the views are refreshed here, once both positions are set.
    if (m_doc) m_doc->UpdateAllViews();
    m_toolTip = std::make_unique<tvToolTipCtrl>(this);
    UpdateTips();
}

double tvPanelDlgGaTransparency::GetReferenceOpacity() {
    return static_cast<double>(m_reference->value()) / m_steps;
}

double tvPanelDlgGaTransparency::GetCompareOpacity() {
    return static_cast<double>(m_compare->value()) / m_steps;
}

void tvPanelDlgGaTransparency::UpdateTips() {
    if (!m_toolTip) return;
    // The opacity in per cent: 100 / 20 steps.
    m_referenceTip = Percent(m_reference->value() * (100 / m_steps));
    m_compareTip = Percent(m_compare->value() * (100 / m_steps));
    m_toolTip->AddTool(kReferenceId, m_referenceTip.c_str(), true);
    m_toolTip->AddTool(kCompareId, m_compareTip.c_str(), true);
}

void tvPanelDlgGaTransparency::OnScroll() {
    // Both opacities are sent whichever slider moved. Without a view the tips still follow the
    // sliders.
    if (qmMetaView* view = ToolView(m_doc)) {
        view->SetSurfaceTransparency(static_cast<float>(GetReferenceOpacity()),
                                     static_cast<float>(GetCompareOpacity()));
        view->Redraw();
    }
    UpdateTips();
}

// The panel gets no Qt parent, so no parent widget deletes it. A null out returns before anything
// is allocated.
void tvNewPanelDlgTransparency(qmMetaDoc* doc, tvIPanelDlgTransparency** out) {
    if (!out) return;
    auto* panel = new tvPanelDlgTransparency(doc);
    panel->InitDialog();
    *out = panel;
}

void tvNewPanelDlgGaTransparency(qmMetaDoc* doc, tvIPanelDlgGaTransparency** out) {
    if (!out) return;
    auto* panel = new tvPanelDlgGaTransparency(doc);
    panel->InitDialog();
    *out = panel;
}
