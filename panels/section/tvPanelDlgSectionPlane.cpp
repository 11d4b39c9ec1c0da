/*
 * Runs the section-plane panel: it holds the section plane, moves it along its normal by a typed
 * step, sets the mesh size and starts the calculation on the section. The kind and the points come
 * from the create-plane dialog, which calls back through NewPlane and OnPlaneDefined;
 * ComputeNextNormal turns them into a normal, and ReplacePlane into a new plane with the offset at
 * zero. OnChange keeps a copy of the plane so that a cancelled edit can bring it back. InitDialog
 * has to run before the panel is used, because it makes the dialog the other methods rely on.
 */
#include "tvPanelDlgSectionPlane.h"

#include "tvSectionPanelStrings.h"
#include "tvSectionPlane.h"
#include "tvSectionStrings.h"
#include "tvSectionViewAccess.h"
#include "tvStepRules.h"

#include "CNativeTVApp.h"
#include "CNativeTVView.h"
#include "glBitmapFont.h"
#include "hvpexGeometry.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexLibVertex.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTolerances.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"
#include "tvProgramInfo.h"
#include "tvToolTipCtrl.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"
#include "uiSettings.h"
#include "uiWaitCursor.h"

#include <GL/gl.h>

#include <QComboBox>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {
// These are the slider's values as well as indexes into kMeshFactor, and SaveState stores them as
// they are, so renumbering them would change what a saved state means.
constexpr int kCoarse = 1, kMedium = 2, kFine = 3;
// Mesh size per slider position, in hundredths of the camera radius.
constexpr double kMeshFactor[4] = {0.04, 0.08, 0.04, 0.02};
// The settings key for the step. InitDialog reads it and WriteStoredStep writes it, so the
// spelling has to stay the same for a stored step to be found.
constexpr const char* kStepValueName = "OffSet";
constexpr int kStepEditId = 1114, kPlusId = 1019, kMinusId = 1020;
constexpr double kLargeFontScale = 2.5;

// Control ids become decimal object names, so id 1019 is the name "1019"; InitDialog finds the
// step buttons by these names.
QString Name(int id) {
    return QString::number(id);
}

// Hands back the widget in its own type, so a control can be created, named and stored in one
// expression.
template <class W> W* Named(W* widget, int id) {
    widget->setObjectName(Name(id));
    return widget;
}

hvpexVec3 Vec(const float p[3]) {
    return {p[0], p[1], p[2]};
}

// The text lives in a per-thread string, so the pointer holds only until the next call on the same
// thread; a caller that needs it longer has to copy it. No document or no tool gives an empty
// name.
const char* ToolName(qmMetaDoc* doc) {
    static thread_local std::string name;
    name = doc && doc->GetTool() ? doc->GetTool()->Name() : std::string();
    return name.c_str();
}
} // namespace

// Only builds and connects the controls. Their values, the slider range and the create-plane
// dialog come later, in InitDialog.
tvPanelDlgSectionPlane::tvPanelDlgSectionPlane(qmMetaDoc* doc, QWidget* parent)
    : tvDialog(parent), m_doc(doc) {
    // The string tables have to be registered before the uiLoadString calls for the slider
    // captions below.
    tvRegisterSectionPanelStrings();
    tvRegisterSectionStrings();
    setObjectName("196");
    auto* grid = new QGridLayout(this);
    m_kindLabel = Named(new QLabel(this), 1234);
    m_change = Named(new QPushButton("Change", this), 1233);
    grid->addWidget(m_kindLabel, 0, 0, 1, 2);
    grid->addWidget(m_change, 0, 2);
    grid->addWidget(Named(new QLabel("Step Size :", this), 1254), 1, 0);
    m_stepEdit = Named(new QLineEdit(this), kStepEditId);
    grid->addWidget(m_stepEdit, 1, 1);
    m_stepUnit = Named(new QLabel(this), 1152);
    grid->addWidget(m_stepUnit, 1, 2);
    auto* plus = Named(new QPushButton("+", this), kPlusId);
    auto* minus = Named(new QPushButton("-", this), kMinusId);
    grid->addWidget(plus, 2, 0);
    grid->addWidget(minus, 2, 1);
    grid->addWidget(Named(new QLabel("Off Set :", this), 1253), 3, 0);
    m_offsetEdit = Named(new QLineEdit(this), 1235);
    m_offsetEdit->setReadOnly(true);
    grid->addWidget(m_offsetEdit, 3, 1);
    m_offsetUnit = Named(new QLabel(this), 1255);
    grid->addWidget(m_offsetUnit, 3, 2);
    m_resolutionBox = Named(new QGroupBox(this), 1193);
    auto* boxLayout = new QGridLayout(m_resolutionBox);
    m_slider = Named(new QSlider(Qt::Horizontal, m_resolutionBox), 1077);
    boxLayout->addWidget(m_slider, 0, 0, 1, 3);
    boxLayout->addWidget(new QLabel(QString::fromStdString(uiLoadString(tvStrCoarse)), m_resolutionBox), 1,
                         0);
    boxLayout->addWidget(new QLabel(QString::fromStdString(uiLoadString(tvStrMedium)), m_resolutionBox), 1,
                         1);
    boxLayout->addWidget(new QLabel(QString::fromStdString(uiLoadString(tvStrFine)), m_resolutionBox), 1, 2);
    grid->addWidget(m_resolutionBox, 4, 0, 1, 3);
    m_calculate = Named(new QPushButton("&Calculate", this), 1);
    grid->addWidget(m_calculate, 5, 0, 1, 3);

    QObject::connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
    QObject::connect(plus, &QPushButton::clicked, this, [this] { StepPlane(1); });
    QObject::connect(minus, &QPushButton::clicked, this, [this] { StepPlane(-1); });
    // sliderReleased comes only when the user lets go of the handle. Setting the slider from code
    // does not emit it, so restoring a position does not drop the results.
    QObject::connect(m_slider, &QSlider::sliderReleased, this, [this] { OnResolutionReleased(); });
    QObject::connect(m_calculate, &QPushButton::clicked, this, [this] { Calculate(); });
}

tvPanelDlgSectionPlane::~tvPanelDlgSectionPlane() {
    // The dialog was made with this panel as its owner but with no Qt parent, so the panel has to
    // delete it itself.
    delete m_createDialog;
    tvDeleteSectionPlane(&m_savedPlane);
    tvDeleteSectionPlane(&m_plane);
}

// Second stage of construction. The dialog comes first, because ComputeNextNormal reads the kind
// and the points from it.
void tvPanelDlgSectionPlane::InitDialog() {
    m_largeFont = font();
    // The + and - signs are drawn at 2.5 times the panel's font size, so a 9 point font gives 22.5
    // points.
    m_largeFont.setPointSizeF(font().pointSizeF() * kLargeFontScale);
    m_largeFont.setWeight(QFont::Normal);
    // The two step buttons are not kept as members; they are found by object name, so their names
    // must match the ids given in the constructor.
    findChild<QPushButton*>(Name(kPlusId))->setFont(m_largeFont);
    findChild<QPushButton*>(Name(kMinusId))->setFont(m_largeFont);
    m_createDialog = new tvCreateSectionPlaneDlg(m_doc, this);
    m_createDialog->InitFromModel();
    ComputeNextNormal();
    SetKindLabel(tvPlaneXY);
    std::string label;
    if (m_doc) m_doc->GetResolutionLabel(label);
    m_resolutionBox->setTitle(QString::fromStdString(label));
    m_slider->setRange(kCoarse, kFine);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setValue(kMedium);
    uiSettings settings;
    std::string stored;
    // A null pointer tells tvStoredStep that nothing is stored, which keeps a missing value apart
    // from an empty one.
    m_step = static_cast<float>(
        tvStoredStep(settings.ReadString("", kStepValueName, &stored) ? &stored : nullptr));
    m_stepText = tvFixedText(m_step, tvGetDecimalPlaces());
    // Writes the step text and the offset into the edits; it has to follow the formatting of
    // m_stepText above.
    UpdateData(false);
    m_toolTip = std::make_unique<tvToolTipCtrl>(this);
    m_toolTip->AddTool(kStepEditId, uiLoadString(tvStrStepTip).c_str(), true);
    m_toolTip->AddTool(kPlusId, uiLoadString(tvStrIncrementTip).c_str(), true);
    m_toolTip->AddTool(kMinusId, uiLoadString(tvStrDecrementTip).c_str(), true);
    const QString unit = QString::fromStdString(tvGetUnitName());
    m_stepUnit->setText(unit);
    m_offsetUnit->setText(unit);
}

// The tooltip sees each event before the normal handling. Events can arrive before InitDialog has
// made it, hence the null check.
bool tvPanelDlgSectionPlane::event(QEvent* e) {
    if (m_toolTip) m_toolTip->RelayEvent(e);
    return tvDialog::event(e);
}

// With save true, reads the step edit into the fields; with false, writes the fields into the
// edits. The offset goes only outwards, since its edit is read-only.
bool tvPanelDlgSectionPlane::UpdateData(bool save) {
    if (save) {
        m_stepText = m_stepEdit->text().toStdString();
        double v = 0.0;
        // The number has to use up the whole text: "12x" yields two characters of three and is
        // refused. m_step then keeps its old value, although m_stepText already holds the typed
        // text.
        if (m_stepText.empty() || tvReadLeadingNumber(m_stepText, &v) != m_stepText.size()) return false;
        m_step = static_cast<float>(v);
        return true;
    }
    m_stepEdit->setText(QString::fromStdString(m_stepText));
    m_offsetEdit->setText(QString::fromStdString(tvFixedText(m_offset, tvGetDecimalPlaces())));
    return true;
}

// The box is zeroed first, so without a document the caller gets an empty box at the origin and
// not uninitialised numbers.
void tvPanelDlgSectionPlane::ModelBounds(double box[6]) const {
    for (int i = 0; i < 6; ++i)
        box[i] = 0.0;
    if (m_doc) m_doc->GetModelBounds(box);
}

// The new plane is made before the current one is deleted, so when none can be made the panel
// keeps the plane it had.
void tvPanelDlgSectionPlane::MakePlane(const hvpexVec3& point, const hvpexVec3& normal) {
    double box[6];
    ModelBounds(box);
    tvSectionPlane* plane = nullptr;
    tvNewSectionPlane(&plane, point, normal, box);
    if (!plane) return;
    tvDeleteSectionPlane(&m_plane);
    m_plane = plane;
}

// Sets m_nextNormal from the dialog's kind and points. False means the points give no direction,
// and m_nextNormal is then left as it was.
bool tvPanelDlgSectionPlane::ComputeNextNormal() {
    if (!m_createDialog) return true;
    float p[3][3] = {};
    switch (m_createDialog->GetPlanePoints(p[0], p[1], p[2])) {
    case tvPlaneXY:
        m_nextNormal = {0, 0, 1};
        return true;
    case tvPlaneYZ:
        m_nextNormal = {1, 0, 0};
        return true;
    case tvPlaneXZ:
        m_nextNormal = {0, 1, 0};
        return true;
    case tvPlaneThreePoint: {
        hvpexVec3 n;
        // The normal is the unit cross product of the two edges from point 1. Points (0,0,0),
        // (1,0,0) and (0,1,0) give (0,0,1), and swapping the last two turns it round. Points on
        // one line span no plane and have no such normal.
        if (!hvpexUnitCross(Vec(p[1]) - Vec(p[0]), Vec(p[2]) - Vec(p[0]), n)) return false;
        m_nextNormal = n;
        return true;
    }
    default:
        break;
    }
    // Face Selection: the unit normal of the facet nearest to point 1 over every body.
    hvpexLibrary* library = m_doc ? m_doc->GetLibrary() : nullptr;
    // Each body's grid offers one candidate facet, and the candidates are compared by their
    // squared distance to the point, which orders them as the distance would without a square
    // root.
    const hvpexVec3 q = Vec(p[0]);
    hvpexLibFacet* best = nullptr;
    double bestSquared = std::numeric_limits<double>::max();
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        hvpexBox box;
        body->GetBoundingBox(box);
        // The search reach is half the diagonal of the body's box: a box of 3 by 4 by 12 has a
        // diagonal of 13 and a reach of 6.5. It is worked out afresh for each body, as the query
        // takes it by address.
        double reach = std::sqrt(box.Extent(0) * box.Extent(0) + box.Extent(1) * box.Extent(1) +
                                 box.Extent(2) * box.Extent(2)) /
                       2.0;
        hvpexLibFacet* facet = body->QueryGrid(q, &reach);
        if (!facet) continue;
        hvpexVec3 nearest;
        const double squared =
            hvpexClosestPointOnTriangle(q, facet->GetVertex(0)->Position(), facet->GetVertex(1)->Position(),
                                        facet->GetVertex(2)->Position(), nearest);
        // The comparison is strict, so of two equally near facets the one from the earlier body
        // stays.
        if (squared < bestSquared) {
            bestSquared = squared;
            best = facet;
        }
    }
    // With no facet found the previous normal stays in use and the call still succeeds.
    if (best) {
        hvpexVec3 n = best->Normal();
        if (!hvpexNormalize(n)) return false;
        m_nextNormal = n;
    }
    return true;
}

// Replaces the plane by one through the dialog's point 1. If no normal can be found, the user gets
// a message and the current plane and offset stay. The dialog must exist.
bool tvPanelDlgSectionPlane::ReplacePlane() {
    const hvpexVec3 previous = m_nextNormal;
    if (!ComputeNextNormal()) {
        m_nextNormal = previous;
        uiShowMessage(tvStrFailedToDrawPlane);
        return false;
    }
    float p1[3] = {};
    m_createDialog->GetPlanePoints(p1, nullptr, nullptr);
    tvDeleteSectionPlane(&m_plane);
    // The offset counts the steps taken from the plane's defining point, so a new plane starts at
    // zero.
    m_offset = 0.0f;
    MakePlane(Vec(p1), m_nextNormal);
    return true;
}

// Called while the dialog is still being edited. The results are only flagged off, not cleared,
// and m_hadResults remembers this so that a cancel can turn the flag on again.
void tvPanelDlgSectionPlane::NewPlane() {
    if (m_doc && m_doc->HasResults()) {
        m_doc->SetHasResults(false);
        m_hadResults = true;
    }
    ReplacePlane();
    tvSectionRedraw(m_doc);
}

void tvPanelDlgSectionPlane::SetKindLabel(int kind) {
    if (kind < 0 || kind >= tvPlaneKindCount) return;
    // The kind names have consecutive string ids in the order of tvPlaneKind, so kind 2 loads
    // tvStrKindXY + 2. The range check above keeps other values from loading an unrelated string.
    m_kindLabel->setText(QString::fromStdString(uiLoadString(tvStrKindXY + kind)));
}

// Ends an edit begun by OnChange, and also serves plane definitions applied from code. Either
// outcome enables Calculate again, which OnChange had disabled.
void tvPanelDlgSectionPlane::OnPlaneDefined(int type) {
    if (type == 1) {
        m_calculate->setEnabled(true);
        m_planeDefined = true;
        // Once a plane is applied there is nothing to go back to, so the saved copy is dropped.
        tvDeleteSectionPlane(&m_savedPlane);
        // In import mode the results are kept, as applying the plane is then part of bringing them
        // in.
        if (!tvIsImportMode() && m_doc) m_doc->ClearResults();
        ShowCalculate(true);
        SetKindLabel(m_createDialog->GetAppliedKind());
        UpdateData(false);
        ReplacePlane();
        tvSectionRedraw(m_doc);
        tvSectionRedraw(m_doc);
        return;
    }
    if (type != 2) return;
    if (m_savedPlane) {
        hvpexVec3 point, normal;
        m_savedPlane->GetPoint(point);
        m_savedPlane->GetNormal(normal);
        MakePlane(point, normal);
        // MakePlane carries over only the point and the normal; CopyFrom brings back the rest of
        // the saved plane's state.
        if (m_plane) m_plane->CopyFrom(*m_savedPlane);
        tvDeleteSectionPlane(&m_savedPlane);
    }
    m_calculate->setEnabled(true);
    // The results were only flagged off during the edit, so with the old plane back they count
    // again without a new calculation, and the panel returns to probing.
    if (m_hadResults) {
        if (m_doc) m_doc->SetHasResults(true);
        ShowCalculate(false);
        tvSectionEnterProbeMode(m_doc);
    } else {
        tvSectionRedraw(m_doc);
        tvSectionEnterSelectMode(m_doc);
    }
    const std::string tool = ToolName(m_doc);
    // These two tools get the view's clip plane set here at once, since the edit may have left it
    // on a plane that has just been cancelled.
    if ((tool == "Section Thickness" || tool == "Section 2D") && m_plane)
        if (CNativeTVView* view = tvSectionView(m_doc)) {
            hvpexVec3 point, normal;
            m_plane->GetPoint(point);
            m_plane->GetNormal(normal);
            view->SetClipPlane(point, normal);
        }
    tvSectionRedraw(m_doc);
}

// Opens the dialog for a new edit and keeps a copy of the current plane for OnPlaneDefined to
// restore on cancel. Calculate stays disabled until the edit ends.
void tvPanelDlgSectionPlane::OnChange() {
    m_calculate->setEnabled(false);
    m_createDialog->ShowDialog();
    tvDeleteSectionPlane(&m_savedPlane);
    if (m_plane) {
        hvpexVec3 point, normal;
        m_plane->GetPoint(point);
        m_plane->GetNormal(normal);
        double box[6];
        ModelBounds(box);
        tvNewSectionPlane(&m_savedPlane, point, normal, box);
        if (m_savedPlane) m_savedPlane->CopyFrom(*m_plane);
    }
    // Starts the edit with no results dropped; NewPlane sets it when it turns the results flag
    // off.
    m_hadResults = false;
    tvSectionEnterSelectMode(m_doc);
}

// Sets the panel to match an existing section: the first section face found over the bodies gives
// the plane, and its mesh size gives the slider position. Without a face that has an outer loop
// with a point, nothing changes.
void tvPanelDlgSectionPlane::RestoreFromSection() {
    hvpexLibrary* library = m_doc ? m_doc->GetLibrary() : nullptr;
    hvpexSectionFace* face = nullptr;
    for (int b = 0; library && b < library->GetBodyCount() && !face; ++b)
        if (library->GetBody(b)->GetSectionFaceCount() > 0) face = library->GetBody(b)->GetSectionFace(0);
    hvpexLoop* loop = face ? face->GetOuterLoop() : nullptr;
    if (!loop || !loop->GetFirstPoint()) return;
    // Taken before the dialog applies: outside import mode that clears the results, and the face with them.
    const hvpexVec3 point = loop->GetFirstPoint()->Vec();
    const hvpexVec3 normal = face->Normal();
    // The face keeps the mesh size it was cut with, in model units: the position whose size it is.
    const double size = face->GetLastSize();
    for (int position = kCoarse; position <= kFine; ++position) {
        const double want = kMeshFactor[position] / 100.0 * tvSectionCameraRadius(m_doc);
        // A size matches either as the bare factor or scaled by the camera radius. At radius 500
        // the scaled sizes are 0.4, 0.2 and 0.1, so a face cut at 0.1 selects Fine. If no position
        // matches, the slider stays where it is.
        if (size == kMeshFactor[position] || std::fabs(size - want) <= kZeroTol * std::max(1.0, want))
            SetResolutionPosition(position);
    }
    // Applying builds a plane from the dialog's own points and shows Calculate, so the section's
    // point and normal have to be put in afterwards and the button hidden again at the end.
    m_createDialog->OnOK();
    if (!m_plane) return;
    m_plane->SetPoint(point);
    m_plane->SetNormal(normal);
    m_nextNormal = normal;
    if (CNativeTVView* view = tvSectionView(m_doc)) {
        view->SetClipPlane(point, normal);
        view->Redraw();
    }
    ShowCalculate(false);
}

// Defines and applies a plane from a menu or batch command without showing the dialog. Commands
// other than the five plane kinds are ignored.
void tvPanelDlgSectionPlane::SelectPlaneKind(int commandId) {
    int kind = -1;
    switch (commandId) {
    case tvCmdPlaneXY:
        kind = tvPlaneXY;
        break;
    case tvCmdPlaneYZ:
        kind = tvPlaneYZ;
        break;
    case tvCmdPlaneXZ:
        kind = tvPlaneXZ;
        break;
    case tvCmdPlaneFace:
        kind = tvPlaneFace;
        break;
    case tvCmdPlaneThreePoints:
        kind = tvPlaneThreePoint;
        break;
    default:
        return;
    }
    m_createDialog->ResetForKind(kind);
    // While this flag is set, OnPointPicked ignores picks; clearing it opens the points again
    // until a plane is applied.
    m_planeDefined = false;
    if (const CNativeTVApp* app = tvGetApp()) {
        const tvBatchSettings& batch = app->GetBatchSettings();
        // Three Point takes up to three batch points, the other kinds only the first. Points that
        // were not set are passed over.
        const int count = kind == tvPlaneThreePoint ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            if (!batch.pointSet[i]) continue;
            const float p[3] = {static_cast<float>(batch.points[i].x), static_cast<float>(batch.points[i].y),
                                static_cast<float>(batch.points[i].z)};
            m_createDialog->SetPickedPoint(p);
        }
    }
    m_createDialog->OnOK();
}

// Computes only when the document has no results, so whatever makes them out of date has to turn
// the flag off first, as OnResolutionReleased does.
void tvPanelDlgSectionPlane::Calculate() {
    if (m_doc && !m_doc->HasResults()) m_doc->ComputeOnSection();
    UpdateData(true);
}

void tvPanelDlgSectionPlane::CancelCreateDialog() {
    if (m_createDialog && m_createDialog->isVisible()) m_createDialog->OnCancel();
}

int tvPanelDlgSectionPlane::GetResolutionPosition() const {
    return m_slider->value();
}

// Mesh size in model units: the factor is hundredths of the camera radius, so Medium at radius 500
// gives 0.04 / 100 * 500 = 0.2. A position other than Coarse or Fine counts as Medium.
double tvPanelDlgSectionPlane::GetResolution() {
    const int position = m_slider->value();
    const double factor =
        (position == kCoarse || position == kFine) ? kMeshFactor[position] : kMeshFactor[kMedium];
    return factor / 100.0 * tvSectionCameraRadius(m_doc);
}

void tvPanelDlgSectionPlane::SetResolutionPosition(int position) {
    m_slider->setValue(position);
}

std::string tvPanelDlgSectionPlane::GetResolutionText() {
    switch (m_slider->value()) {
    case kCoarse:
        return uiLoadString(tvStrCoarse);
    case kMedium:
        return uiLoadString(tvStrMedium);
    case kFine:
        return uiLoadString(tvStrFine);
    default:
        return "Undefined";
    }
}

// A new mesh size makes the present results out of date, so their flag goes off and Calculate
// comes back.
void tvPanelDlgSectionPlane::OnResolutionReleased() {
    if (m_doc) m_doc->SetHasResults(false);
    ShowCalculate(true);
    tvSectionRedraw(m_doc);
}

void tvPanelDlgSectionPlane::ClearPointTexts() {
    // The point edits are the create-plane dialog's: only controls that exist are touched.
    if (m_createDialog)
        for (int slot = 0; slot < 2; ++slot)
            m_createDialog->PointEdit(slot)->clear();
    UpdateData(false);
}

// Puts the view's clip plane on the section plane and draws the dialog's point labels. It draws
// with OpenGL, so the view's context has to be current.
void tvPanelDlgSectionPlane::ShowPlaneInView() {
    CNativeTVView* view = tvSectionView(m_doc);
    if (m_plane && view) {
        hvpexVec3 point, normal, clipNormal;
        m_plane->GetPoint(point);
        m_plane->GetNormal(normal);
        view->GetClipPlane(nullptr, &clipNormal);
        // The view may be looking at the other side of the cut. Plane normal (0,0,1) and clip
        // normal (0,0,-1) add up to zero in each component, so the clip keeps (0,0,-1) and the
        // visible half does not flip.
        const bool reversed = std::fabs(clipNormal.x + normal.x) <= kZeroTol &&
                              std::fabs(clipNormal.y + normal.y) <= kZeroTol &&
                              std::fabs(clipNormal.z + normal.z) <= kZeroTol;
        view->SetClipPlane(point, reversed ? normal * -1.0 : normal);
    }
    if (m_createDialog)
        for (const tvPlaneMarker& marker : m_createDialog->GetMarkers())
            DrawLabel(Vec(marker.point), marker.label);
}

void tvPanelDlgSectionPlane::OnPointPicked(const hvpexVec3& point, int x, int y) {
    if (m_planeDefined || !m_createDialog) return;
    m_pickX = x;
    m_pickY = y;
    const float p[3] = {static_cast<float>(point.x), static_cast<float>(point.y),
                        static_cast<float>(point.z)};
    m_createDialog->AddPickedPoint(p);
}

// The button's visibility, the mouse mode and the document's plane-edit mode change together here:
// shown means selecting and editing the plane, hidden means probing the results.
void tvPanelDlgSectionPlane::ShowCalculate(bool show) {
    m_calculate->setVisible(show);
    if (show)
        tvSectionEnterSelectMode(m_doc);
    else
        tvSectionEnterProbeMode(m_doc);
    if (m_doc) m_doc->SetPlaneEditMode(show);
}

bool tvPanelDlgSectionPlane::IsCalculateShown() const {
    // Asks for the button's own state; isVisible() would also be false whenever the panel around
    // it is not on screen.
    return !m_calculate->isHidden();
}

void tvPanelDlgSectionPlane::DeletePlane() {
    tvDeleteSectionPlane(&m_plane);
}

void tvPanelDlgSectionPlane::DrawLabel(const hvpexVec3& point, const std::string& text) {
    // Saves the enable flags and the current colour and raster position, so the drawing that
    // follows is not affected by the changes below.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_BLEND);
    // Without the depth test the label stays readable even where the model lies in front of the
    // point.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // The colour has to come before glRasterPos, which latches it for the bitmaps. Its zero alpha
    // does no harm, because blending is off and the text comes out black.
    glColor4d(0, 0, 0, 0);
    glRasterPos3d(point.x, point.y, point.z);
    glDrawBitmapText(glFontId::Helvetica18, ".");
    glDrawBitmapText(glFontId::Helvetica12, text);
    glPopAttrib();
}

bool tvPanelDlgSectionPlane::GetPlanePoint(hvpexVec3& out) {
    if (!m_plane) return false;
    m_plane->GetPoint(out);
    return true;
}

bool tvPanelDlgSectionPlane::GetPlaneNormal(hvpexVec3& out) {
    if (!m_plane) return false;
    m_plane->GetNormal(out);
    return true;
}

void tvPanelDlgSectionPlane::SetPlaneNormal(const hvpexVec3& normal) {
    if (m_plane) m_plane->SetNormal(normal);
}

void tvPanelDlgSectionPlane::ReversePlaneNormal() {
    if (m_plane) m_plane->ReverseNormal();
}

// For a move whose new point the caller has already worked out; the signed step only updates the
// offset. The typed step is read first, because UpdateData(false) writes the step text back and
// would otherwise overwrite what the user typed.
void tvPanelDlgSectionPlane::MoveByStep(double step, const hvpexVec3& newPoint) {
    UpdateData(true);
    m_offset += static_cast<float>(step);
    UpdateData(false);
    if (m_plane) m_plane->SetPoint(newPoint);
}

bool tvPanelDlgSectionPlane::IsPlaneShown() const {
    return m_createDialog && m_createDialog->isVisible();
}

std::string tvPanelDlgSectionPlane::GetPlaneKindText() {
    return m_kindLabel->text().toStdString();
}

int tvPanelDlgSectionPlane::GetPlanePoints(float p1[3], float p2[3], float p3[3]) {
    // Without a dialog the outputs are left untouched and the kind is 0, the XY plane.
    return m_createDialog ? m_createDialog->GetPlanePoints(p1, p2, p3) : 0;
}

void tvPanelDlgSectionPlane::SaveState(hvpexImpExpPlane& block) {
    // The block is reset first, since for kinds other than Three Point the dialog does not fill
    // points 2 and 3.
    block = hvpexImpExpPlane{};
    block.kind = m_createDialog ? m_createDialog->KindCombo()->currentIndex() : 0;
    GetPlanePoints(block.point1, block.point2, block.point3);
    block.resolution = m_slider->value();
}

void tvPanelDlgSectionPlane::RestoreState(const hvpexImpExpPlane& block) {
    // A file's kind or slider position out of range keeps what the panel has.
    if (m_createDialog && block.kind >= 0 && block.kind < tvPlaneKindCount) {
        // The kind has to be set before the points, because SetPlanePoints treats them according
        // to the current kind.
        m_createDialog->SetKind(block.kind);
        m_createDialog->SetPlanePoints(block.point1, block.point2, block.point3);
    }
    if (block.resolution >= kCoarse && block.resolution <= kFine) m_slider->setValue(block.resolution);
}

// Changes only the edit; m_step follows when the text is next read, for instance by StepPlane.
void tvPanelDlgSectionPlane::SetStepText(const std::string& text) {
    m_stepEdit->setText(QString::fromStdString(text));
}

void tvPanelDlgSectionPlane::WriteStoredStep() {
    char text[40];
    // Nine significant digits are enough for a float to read back as exactly the same value, so
    // the stored step does not drift between sessions.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(m_step));
    uiSettings settings;
    // A failed write keeps the step for this session only.
    settings.WriteString("", kStepValueName, text);
}

// Moves the plane one typed step along its normal, forwards for 1 and backwards for -1. Returns
// true only if the plane really moved.
bool tvPanelDlgSectionPlane::StepPlane(int direction) {
    if (direction != 1 && direction != -1) return false;
    const float oldStep = m_step;
    m_moved = false;
    std::string text = m_stepEdit->text().toStdString();
    double value = 0.0;
    // The check returns 0 for a usable step, otherwise the string id of the message to show. On
    // refusal the edit goes back to the old step and neither the plane nor the results are
    // touched.
    const int refusal = tvCheckStepText(text, &value);
    if (refusal != 0) {
        uiShowMessage(refusal);
        m_stepEdit->setText(QString::fromStdString(tvFixedText(oldStep, tvGetDecimalPlaces())));
        UpdateData(true);
        return false;
    }
    m_stepEdit->setText(QString::fromStdString(text));
    UpdateData(true);
    // The results go before the limit is tested, so a step that is then refused at the limit also
    // needs a new calculation.
    if (m_doc) m_doc->ClearResults();
    uiWaitCursor wait;
    if (m_step != oldStep) WriteStoredStep();
    if (m_plane) {
        hvpexVec3 point, normal;
        m_plane->GetPoint(point);
        m_plane->GetNormal(normal);
        // From a point at z = 5 with normal (0,0,1), a step of 2 and direction -1, the next point
        // is at z = 3 and the offset drops by 2.
        const hvpexVec3 next = point + normal * (direction * static_cast<double>(m_step));
        if (m_plane->IsNearModel(next)) {
            m_plane->SetPoint(next);
            m_offset += direction * m_step;
            UpdateData(false);
            m_moved = true;
        } else {
            uiShowMessage(tvStrBoxLimitReached);
        }
    }
    if (CNativeTVView* view = tvSectionView(m_doc)) {
        if (m_plane) {
            hvpexVec3 point, normal;
            m_plane->GetPoint(point);
            // Only the clip point moves. The view's own clip normal is read back and reused,
            // because it may be the reverse of the plane's.
            view->GetClipPlane(nullptr, &normal);
            view->SetClipPlane(point, normal);
        }
        view->Redraw();
    }
    update();
    ShowCalculate(true);
    return m_moved;
}

// Makes the panel and initialises it before handing it out, so the receiver never sees it half
// built. With no place to put the result, nothing is created.
void tvNewPanelDlgSectionPlane(qmMetaDoc* doc, tvIPanelDlgSectionPlane** out) {
    if (!out) return;
    auto* panel = new tvPanelDlgSectionPlane(doc);
    panel->InitDialog();
    *out = panel;
}
