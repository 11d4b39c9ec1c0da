#pragma once
// The "Create Plane" dialog: how the section plane is defined (an axis plane through the model centre, a
// plane on a picked face point, or a plane through three points), with the points typed as coordinate
// texts or picked in the view. It only collects the kind and the points; its owner, the section-plane
// panel, makes the plane from them and draws the point markers the dialog keeps.

#include "tvDialog.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class qmMetaDoc;

// What the dialog asks of the panel that owns it.
class tvICreatePlaneOwner {
public:
    virtual ~tvICreatePlaneOwner() = default;
    // The plane for the dialog's current kind and points, made at once.
    virtual void NewPlane() = 0;
    // 1: OK applied a plane; 2: the edit was cancelled.
    virtual void OnPlaneDefined(int type) = 0;
};

struct tvPlaneMarker {
    float point[3];
    std::string label;
};

enum tvPlaneKind : int {
    tvPlaneXY = 0,
    tvPlaneYZ = 1,
    tvPlaneXZ = 2,
    tvPlaneFace = 3,
    tvPlaneThreePoint = 4
};
constexpr int tvPlaneKindCount = 5;

class tvCreateSectionPlaneDlg : public tvDialog {
public:
    tvCreateSectionPlaneDlg(qmMetaDoc* doc, tvICreatePlaneOwner* owner, QWidget* parent = nullptr);

    // XY Plane at the model centre, applied.
    void InitFromModel();
    // Copies point 1, and points 2 and 3 for Three Point (null outputs skipped); the current kind.
    int GetPlanePoints(float* p1, float* p2, float* p3) const;
    // Each point may be null; the texts and edits follow the current kind.
    void SetPlanePoints(const float* p1, const float* p2, const float* p3);
    // A model point picked in the view for the current slot.
    void AddPickedPoint(const float p[3]);
    // Fills the current slot's text from the batch command line: no markers, no plane.
    void SetPickedPoint(const float p[3]);
    // The per-kind reset without the change handling of the combo box.
    void ResetForKind(int kind);
    // Selects the kind without the change handling (a restored state).
    void SetKind(int kind);
    // Selects the kind as the user would (with the change handling).
    void SelectKind(int kind);
    // Shows the dialog and remembers the shown state.
    void ShowDialog();
    // Applies; false when a coordinate text was refused (the dialog stays open).
    bool OnOK();
    void OnCancel();

    int GetKind() const { return m_kind; }
    int GetAppliedKind() const { return m_appliedKind; }
    int GetSlot() const { return m_slot; }
    const std::vector<tvPlaneMarker>& GetMarkers() const { return m_markers; }
    QLineEdit* PointEdit(int slot) const { return m_edits[slot]; }
    QComboBox* KindCombo() const { return m_combo; }
    QPushButton* OkButton() const { return m_ok; }
    // The slot of an edit that took the focus (as a click in it would).
    void FocusSlot(int slot);

protected:
    void closeEvent(class QCloseEvent* event) override;
    bool eventFilter(QObject* watched, class QEvent* event) override;

private:
    void OnKindChanged(int kind);
    void OnTextEdited(int slot);
    void ShowPoint(int slot);
    void ClearEdits(bool enableAll);
    void RestartThreePoint();
    void MoveFocusOn();
    void SetMarker(const float p[3], const char* label);
    bool PointsCoincide() const;
    void CentrePoint1();
    void EnterSelectMode();
    void Redraw();
    void UpdateOk();
    bool IsImportMode() const;

    qmMetaDoc* m_doc;             // not owned
    tvICreatePlaneOwner* m_owner; // not owned
    std::vector<tvPlaneMarker> m_markers;
    QComboBox* m_combo;
    QLineEdit* m_edits[3];
    QPushButton* m_ok;
    int m_slot = 0;
    int m_kind = tvPlaneXY;
    float m_points[3][3] = {};
    float m_applied[3][3] = {};
    int m_appliedKind = tvPlaneXY;
    float m_shown[3][3] = {};
    int m_shownKind = tvPlaneXY;
    bool m_changingKind = false;
};
