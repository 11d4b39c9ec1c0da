/*
 * Lets the user define a section plane by its kind and by typed or picked points. m_kind and
 * m_points are the working state, which picks and kind changes alter at once, while typed texts
 * enter it only in OnOK. m_applied and m_appliedKind keep the last accepted state for OnCancel,
 * and m_shown and m_shownKind keep the state on opening, against which the OK button is judged.
 * m_slot names the edit that the next pick fills. The owner is asked for a plane as soon as the
 * input suffices and is told how the dialog ended.
 */
#include "tvCreateSectionPlaneDlg.h"

#include "tvCoordinateText.h"
#include "tvSectionPanelStrings.h"
#include "tvSectionStrings.h"
#include "tvSectionViewAccess.h"

#include "qmMetaDoc.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"
#include "uiWaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace {
// Name() turns these ids into object names, so widgets can be found by number.
constexpr int kComboId = 1158;
constexpr int kEditIds[3] = {1162, 1163, 1231};
constexpr int kLabelIds[3] = {1160, 1161, 1230};
constexpr const char* kLabelTexts[3] = {"Point 1", "Point 2", "Point 3"};
// A label is also the key by which SetMarker finds a marker, so the three must differ.
constexpr const char* kMarkerLabels[3] = {" Point 1", " Point 2", " Point 3"};
constexpr int kOkId = 1232;
constexpr int kCancelId = 2;

QString Name(int id) {
    return QString::number(id);
}

void Copy(float* to, const float* from) {
    std::memcpy(to, from, 3 * sizeof(float));
}

bool Same(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}
} // namespace

tvCreateSectionPlaneDlg::tvCreateSectionPlaneDlg(qmMetaDoc* doc, tvICreatePlaneOwner* owner, QWidget* parent)
    : tvDialog(parent), m_doc(doc), m_owner(owner) {
    tvRegisterSectionPanelStrings();
    setObjectName("253");
    setWindowTitle("Create Plane");
    setWindowFlag(Qt::Tool);
    auto* grid = new QGridLayout(this);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(Name(kComboId));
    // The combo index is used as the plane kind, so these string ids must be consecutive and in
    // the order of the kinds.
    for (int id = tvStrKindXY; id <= tvStrKindThreePoint; ++id)
        m_combo->addItem(QString::fromStdString(uiLoadString(id)));
    grid->addWidget(m_combo, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(kLabelTexts[i], this);
        label->setObjectName(Name(kLabelIds[i]));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(Name(kEditIds[i]));
        m_edits[i]->installEventFilter(this);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(m_edits[i], i + 1, 1);
        // textEdited comes from typing alone, so the texts set by ShowPoint don't reach
        // OnTextEdited.
        QObject::connect(m_edits[i], &QLineEdit::textEdited, this, [this, i] { OnTextEdited(i); });
    }
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName(Name(kOkId));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(Name(kCancelId));
    grid->addWidget(m_ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    QObject::connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // m_changingKind marks changes of the combo made by the dialog itself. Without it, restoring
    // the combo in OnCancel would run OnKindChanged, which resets the point and asks for a new
    // plane.
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (!m_changingKind) OnKindChanged(kind);
    });
}

bool tvCreateSectionPlaneDlg::IsImportMode() const {
    return tvIsImportMode();
}

void tvCreateSectionPlaneDlg::EnterSelectMode() {
    tvSectionEnterSelectMode(m_doc);
}

void tvCreateSectionPlaneDlg::Redraw() {
    if (m_doc) m_doc->UpdateAllViews();
}

// The box holds three minima and then three maxima: 0 and 20 give 10. Without a document the
// centre is the origin.
void tvCreateSectionPlaneDlg::CentrePoint1() {
    double box[6] = {0, 0, 0, 0, 0, 0};
    if (m_doc) m_doc->GetModelBounds(box);
    for (int axis = 0; axis < 3; ++axis)
        m_points[0][axis] = static_cast<float>((box[axis] + box[axis + 3]) / 2.0);
}

void tvCreateSectionPlaneDlg::InitFromModel() {
    m_kind = tvPlaneXY;
    CentrePoint1();
    Copy(m_applied[0], m_points[0]);
    m_appliedKind = m_kind;
    m_changingKind = true;
    m_combo->setCurrentIndex(m_kind);
    m_changingKind = false;
    // Called directly because the signal was held back, and because the combo sends none when its
    // index is already the XY one.
    OnKindChanged(m_kind);
}

// Null pointers are allowed. Points 2 and 3 are left untouched unless the kind is three-point, so
// the caller must look at the returned kind before using them.
int tvCreateSectionPlaneDlg::GetPlanePoints(float* p1, float* p2, float* p3) const {
    if (p1) Copy(p1, m_points[0]);
    if (m_kind == tvPlaneThreePoint) {
        if (p2) Copy(p2, m_points[1]);
        if (p3) Copy(p3, m_points[2]);
    }
    return m_kind;
}

void tvCreateSectionPlaneDlg::ShowPoint(int slot) {
    m_edits[slot]->setText(QString::fromStdString(tvCoordinateText(m_points[slot])));
}

void tvCreateSectionPlaneDlg::ClearEdits(bool enableAll) {
    for (int i = 0; i < 3; ++i) {
        m_edits[i]->clear();
        m_edits[i]->setEnabled(i == 0 || enableAll);
    }
}

// A null pointer keeps that point; ShowDialog passes three nulls just to refresh the texts. Edits
// 2 and 3 are emptied and disabled for kinds that have a single point.
void tvCreateSectionPlaneDlg::SetPlanePoints(const float* p1, const float* p2, const float* p3) {
    const float* given[3] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i)
        if (given[i]) Copy(m_points[i], given[i]);
    ShowPoint(0);
    for (int i = 1; i < 3; ++i) {
        if (m_kind == tvPlaneThreePoint)
            ShowPoint(i);
        else
            m_edits[i]->clear();
        m_edits[i]->setEnabled(m_kind == tvPlaneThreePoint);
    }
    m_combo->setFocus();
}

void tvCreateSectionPlaneDlg::ShowDialog() {
    SetPlanePoints(nullptr, nullptr, nullptr);
    // The snapshot is taken after the texts are refreshed and is what UpdateOk and OnTextEdited
    // compare with.
    m_shownKind = m_kind;
    std::memcpy(m_shown, m_points, sizeof(m_points));
    m_ok->setEnabled(false);
    show();
}

void tvCreateSectionPlaneDlg::FocusSlot(int slot) {
    if (slot < 0 || slot > 2) return;
    m_slot = slot;
    update();
    EnterSelectMode();
}

// Focusing an edit, by mouse, keyboard or setFocus, makes it the target of the next pick. The
// event is passed on so that the edit still handles it.
bool tvCreateSectionPlaneDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < 3; ++i)
            if (watched == m_edits[i]) FocusSlot(i);
    return tvDialog::eventFilter(watched, event);
}

// The text is read leniently over a copy of the current point, so a half-typed text is no error:
// with (5, 10, 2), typing "7" compares as (7, 10, 2). The working point itself is not changed
// here.
void tvCreateSectionPlaneDlg::OnTextEdited(int slot) {
    float p[3];
    Copy(p, m_points[slot]);
    tvParseCoordinates(m_edits[slot]->text().toStdString(), false, p);
    if (!Same(p, m_shown[slot])) m_ok->setEnabled(true);
}

void tvCreateSectionPlaneDlg::UpdateOk() {
    m_ok->setEnabled(m_kind != m_shownKind);
}

void tvCreateSectionPlaneDlg::RestartThreePoint() {
    m_markers.clear();
    ClearEdits(true);
    m_slot = 0;
    m_edits[0]->setFocus();
    EnterSelectMode();
    Redraw();
}

// Puts edits, slot and combo in their starting state for a kind; an unknown kind is ignored. Axis
// kinds go back to the model centre, while face and three-point entry empty the edits and wait for
// picks.
void tvCreateSectionPlaneDlg::ResetForKind(int kind) {
    if (kind < 0 || kind >= tvPlaneKindCount) return;
    m_kind = kind;
    m_changingKind = true;
    m_combo->setCurrentIndex(kind);
    m_changingKind = false;
    switch (kind) {
    case tvPlaneFace:
        ClearEdits(false);
        m_slot = 0;
        m_edits[0]->setFocus();
        EnterSelectMode();
        break;
    case tvPlaneThreePoint:
        RestartThreePoint();
        break;
    default:
        m_slot = 0;
        m_combo->setFocus();
        ClearEdits(false);
        m_markers.clear();
        CentrePoint1();
        if (!IsImportMode()) ShowPoint(0);
        EnterSelectMode();
        break;
    }
}

// Changes kind and combo alone; points, edits and markers stay, unlike in ResetForKind.
void tvCreateSectionPlaneDlg::SetKind(int kind) {
    if (kind < 0 || kind >= tvPlaneKindCount) return;
    m_kind = kind;
    m_changingKind = true;
    m_combo->setCurrentIndex(kind);
    m_changingKind = false;
}

// Goes through the combo's signal like a choice by the user, so selecting the current kind again
// does nothing.
void tvCreateSectionPlaneDlg::SelectKind(int kind) {
    m_combo->setCurrentIndex(kind);
}

void tvCreateSectionPlaneDlg::OnKindChanged(int kind) {
    uiWaitCursor wait;
    ResetForKind(kind);
    // The three axis kinds come first in the order of kinds and need no more than the centre, so
    // their plane can be made at once.
    if (kind <= tvPlaneXZ) {
        if (m_owner) m_owner->NewPlane();
    }
    Redraw();
    // Going back to the kind shown on opening disables OK again.
    UpdateOk();
}

// Picking a point again moves its marker instead of adding a second one with the same label.
void tvCreateSectionPlaneDlg::SetMarker(const float p[3], const char* label) {
    for (tvPlaneMarker& marker : m_markers)
        if (marker.label == label) {
            Copy(marker.point, p);
            return;
        }
    tvPlaneMarker marker;
    Copy(marker.point, p);
    marker.label = label;
    m_markers.push_back(marker);
}

// Finds equal points only; three distinct points on one line pass this test.
bool tvCreateSectionPlaneDlg::PointsCoincide() const {
    return Same(m_points[0], m_points[1]) || Same(m_points[0], m_points[2]) || Same(m_points[1], m_points[2]);
}

// Texts are parsed into copies first, so a bad one leaves points and kind as they were and the
// dialog open. Reading is strict here: exactly three plain numbers in each edit that the kind
// uses.
bool tvCreateSectionPlaneDlg::OnOK() {
    float p1[3];
    Copy(p1, m_points[0]);
    if (!tvParseCoordinates(m_edits[0]->text().toStdString(), true, p1)) {
        uiShowMessage(tvStrInvalidCoordinates);
        return false;
    }
    float p2[3], p3[3];
    Copy(p2, m_points[1]);
    Copy(p3, m_points[2]);
    if (m_kind == tvPlaneThreePoint) {
        // Every point parses before anything is applied.
        if (!tvParseCoordinates(m_edits[1]->text().toStdString(), true, p2) ||
            !tvParseCoordinates(m_edits[2]->text().toStdString(), true, p3)) {
            uiShowMessage(tvStrInvalidCoordinates);
            return false;
        }
    }
    m_appliedKind = m_kind;
    Copy(m_points[0], p1);
    Copy(m_applied[0], p1);
    if (m_kind == tvPlaneThreePoint) {
        Copy(m_points[1], p2);
        Copy(m_points[2], p3);
        Copy(m_applied[1], p2);
        Copy(m_applied[2], p3);
        for (int i = 0; i < 3; ++i)
            SetMarker(m_points[i], kMarkerLabels[i]);
    }
    // Told after the points and the kind are in place, so the owner can read them back through
    // GetPlanePoints. 1 stands for OK and 2, in OnCancel, for Cancel.
    if (m_owner) m_owner->OnPlaneDefined(1);
    Redraw();
    hide();
    return true;
}

void tvCreateSectionPlaneDlg::OnCancel() {
    m_markers.clear();
    hide();
    // The working state is put back before the owner is called, since the owner may read it to
    // rebuild the plane.
    std::memcpy(m_points, m_applied, sizeof(m_points));
    m_kind = m_appliedKind;
    m_changingKind = true;
    m_combo->setCurrentIndex(m_kind);
    m_changingKind = false;
    if (m_kind <= tvPlaneXZ) ClearEdits(false);
    if (m_owner) m_owner->OnPlaneDefined(2);
}

void tvCreateSectionPlaneDlg::closeEvent(QCloseEvent* event) {
    // The window's close box cancels, as Escape does.
    event->ignore();
    OnCancel();
}

// Stores a pick in the current slot, shows its text and marker and moves on. Single-point kinds
// ask for a plane with every pick; three-point entry asks only once the third point is in and no
// two are equal.
void tvCreateSectionPlaneDlg::AddPickedPoint(const float p[3]) {
    if (m_kind != tvPlaneThreePoint) m_markers.clear();
    switch (m_slot) {
    case 0:
        Copy(m_points[0], p);
        ShowPoint(0);
        SetMarker(p, kMarkerLabels[0]);
        MoveFocusOn();
        if (m_kind != tvPlaneThreePoint && m_owner) m_owner->NewPlane();
        break;
    case 1:
        Copy(m_points[1], p);
        ShowPoint(1);
        SetMarker(p, kMarkerLabels[1]);
        MoveFocusOn();
        break;
    default:
        Copy(m_points[2], p);
        ShowPoint(2);
        SetMarker(p, kMarkerLabels[2]);
        // Picks such as (0, 0, 4), (10, 0, 4), (10, 0, 4) span no plane, so all three have to be
        // entered again.
        if (PointsCoincide()) {
            uiShowMessage(tvStrFailedToDrawPlane);
            RestartThreePoint();
        } else if (m_owner) {
            m_owner->NewPlane();
        }
        break;
    }
    m_ok->setEnabled(true);
}

void tvCreateSectionPlaneDlg::MoveFocusOn() {
    // Only three-point entry has a next edit: the others keep picking point 1.
    if (m_kind != tvPlaneThreePoint || m_slot >= 2) return;
    // The slot is advanced before the focus moves because a focus event may not come, for instance
    // while the window is inactive; when it does come, FocusSlot sets the same slot.
    ++m_slot;
    m_edits[m_slot]->setFocus();
}

// Fills the edit of the current slot without placing a marker or asking the owner for a plane. The
// text has to be set first, because MoveFocusOn changes m_slot.
void tvCreateSectionPlaneDlg::SetPickedPoint(const float p[3]) {
    m_edits[m_slot]->setText(QString::fromStdString(tvCoordinateText(p)));
    switch (m_slot) {
    case 0:
        MoveFocusOn();
        break;
    case 1:
        Copy(m_points[1], p);
        MoveFocusOn();
        break;
    default:
        Copy(m_points[2], p);
        if (PointsCoincide()) {
            uiShowMessage(tvStrFailedToDrawPlane);
            RestartThreePoint();
        }
        break;
    }
}
