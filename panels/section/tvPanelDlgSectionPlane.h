#pragma once
// The "Plane Definition" section of the section tools' side panel: it owns the section plane, makes it
// from the create-plane dialog's kind and points, moves it along its normal by "+" and "-", keeps the
// section resolution on a slider, starts the computation and keeps its state in the exchange file. The
// last step size is kept in the settings value "OffSet".

#include "tvCreateSectionPlaneDlg.h"
#include "tvDialog.h"
#include "tvIPanelDlgSectionPlane.h"

#include <QFont>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class qmMetaDoc;
class tvSectionPlane;
class tvToolTipCtrl;

class tvPanelDlgSectionPlane : public tvDialog, public tvIPanelDlgSectionPlane, public tvICreatePlaneOwner {
public:
    explicit tvPanelDlgSectionPlane(qmMetaDoc* doc, QWidget* parent = nullptr);
    ~tvPanelDlgSectionPlane() override;

    // Dialog initialisation: the create-plane dialog from the model, the first plane's normal, the step
    // from "OffSet", the tool tips.
    void InitDialog();
    // Controls <-> fields; false when the step text is not a number.
    bool UpdateData(bool save);

    // tvIPanelDlgSectionPlane.
    void NewPlane() override;
    void RestoreFromSection() override;
    void SelectPlaneKind(int commandId) override;
    void Calculate() override;
    void OnPlaneDefined(int type) override;
    void CancelCreateDialog() override;
    double GetResolution() override;
    void SetResolutionPosition(int position) override;
    void ClearPointTexts() override;
    void ShowPlaneInView() override;
    void OnPointPicked(const hvpexVec3& point, int x, int y) override;
    void ShowCalculate(bool show) override;
    void DeletePlane() override;
    void DrawLabel(const hvpexVec3& point, const std::string& text) override;
    bool GetPlanePoint(hvpexVec3& out) override;
    bool GetPlaneNormal(hvpexVec3& out) override;
    void SetPlaneNormal(const hvpexVec3& normal) override;
    void ReversePlaneNormal() override;
    void MoveByStep(double step, const hvpexVec3& newPoint) override;
    bool IsPlaneShown() const override;
    std::string GetPlaneKindText() override;
    int GetPlanePoints(float p1[3], float p2[3], float p3[3]) override;
    std::string GetResolutionText() override;
    float GetOffset() override { return m_offset; }
    void SaveState(hvpexImpExpPlane& block) override;
    void RestoreState(const hvpexImpExpPlane& block) override;
    void SetStepText(const std::string& text) override;
    double GetStep() override { return m_step; }
    bool StepPlane(int direction) override;

    // "Change": the create-plane dialog opens on a copy of the current plane.
    void OnChange();
    // The slider was released after a drag.
    void OnResolutionReleased();

    tvCreateSectionPlaneDlg* GetCreateDialog() const { return m_createDialog; }
    const tvSectionPlane* GetCurrentPlane() const { return m_plane; }
    tvToolTipCtrl* GetToolTips() const { return m_toolTip.get(); }
    int GetResolutionPosition() const;
    bool IsCalculateShown() const;
    bool IsPlaneDefined() const { return m_planeDefined; }

protected:
    bool event(QEvent* event) override;

private:
    bool ComputeNextNormal();
    void MakePlane(const hvpexVec3& point, const hvpexVec3& normal);
    // False (message 61562, the current plane kept) when the kind's points give no normal.
    bool ReplacePlane();
    void ModelBounds(double box[6]) const;
    void SetKindLabel(int kind);
    void WriteStoredStep();

    qmMetaDoc* m_doc; // not owned
    QLabel* m_stepUnit;
    QLabel* m_offsetUnit;
    QSlider* m_slider;
    QLineEdit* m_offsetEdit;
    QLineEdit* m_stepEdit;
    QPushButton* m_calculate;
    QPushButton* m_change;
    QLabel* m_kindLabel;
    class QGroupBox* m_resolutionBox;
    float m_offset = 0.0f;
    float m_step = 10.0f;
    std::string m_stepText;
    tvSectionPlane* m_plane = nullptr;                 // owned
    tvSectionPlane* m_savedPlane = nullptr;            // owned
    tvCreateSectionPlaneDlg* m_createDialog = nullptr; // owned (a top-level window)
    hvpexVec3 m_nextNormal{1, 0, 0};
    std::unique_ptr<tvToolTipCtrl> m_toolTip;
    QFont m_largeFont;
    bool m_planeDefined = false;
    int m_pickX = 0, m_pickY = 0;
    bool m_hadResults = false;
    bool m_moved = false;
};

// The panel of a section tool's document, or null when it cannot be made.
void tvNewPanelDlgSectionPlane(qmMetaDoc* doc, tvIPanelDlgSectionPlane** out);
