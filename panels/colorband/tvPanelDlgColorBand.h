#pragma once
// The "Results" section of a tool's side panel: the legend with its boundary values and band shares, the
// colouring mode, the interval count, thickness outside the range and the kept layout. The rules are
// tvBandModel's; this dialog moves values between them and its controls.

#include "tvBandModel.h"
#include "tvColorBand.h"
#include "tvIPanelDlgColorBand.h"
#include "tvPanelDlg.h"

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class tvColorBandStaticCtrl;

class tvPanelDlgColorBand : public tvPanelDlg<tvIPanelDlgColorBand> {
public:
    static constexpr int kTemplateId = 204;

    // band: owned (null for a kind no tool registered).
    tvPanelDlgColorBand(qmMetaDoc* document, std::unique_ptr<tvColorBand> band);
    ~tvPanelDlgColorBand() override;

    void SetRange(double min, double max) override;
    void Refresh() override;
    void UpdateRangeControls(double min, double max) override;
    void ReapplyBoundaries() override;
    void Rebuild(int n) override;
    void ShowOutsideOption(bool show) override;
    void ClearOutside() override;
    bool IsDiscrete() const override { return m_mode != 0; }
    void GetMin(double& value) const override { m_model.GetMin(value); }
    void GetMax(double& value) const override { m_model.GetMax(value); }
    int GetBandCount() const override { return m_model.GetBandCount(); }
    void GetBandRange(int band, double& lower, double& upper) const override {
        m_model.GetBandRange(band, lower, upper);
    }
    double GetBandArea(int band) const override { return m_model.GetBandArea(band); }
    double GetBandShare(int band) const override { return m_model.GetBandShare(band); }
    double GetTotalArea() const override;
    void ColorOfValue(double value, double rgb[3], bool& found) const override;
    void OutsideColorOfValue(double value, double rgb[3], bool& found) const override;
    void ReadExportBlock(const hvpexImpExpColorBand& block) override;
    void WriteExportBlock(hvpexImpExpColorBand& block) override;
    void GetBandColor(int band, double rgb[3]) const override;
    void GetOutsideColor(int which, double rgb[3]) const override;
    void ApplyRange(double& min, double& max) override;
    void AreasOutsideRange(double& below, double& above) const override;
    std::vector<tvColorRef> GetColors() const override;

    // The controls, for tests.
    tvColorBandStaticCtrl* Legend() const { return m_legend; }
    QComboBox* Intervals() const { return m_intervals; }
    QRadioButton* Continuous() const { return m_continuous; }
    QRadioButton* Discrete() const { return m_discrete; }
    QCheckBox* OutsideBox() const { return m_outsideBox; }
    QCheckBox* PreserveBox() const { return m_preserve; }
    const std::vector<QLabel*>& ValueLabels() const { return m_valueLabels; }
    const std::vector<QLabel*>& ShareLabels() const { return m_shareLabels; }
    QLineEdit* Editor() const { return m_editor; }
    // Opens the in-place editor over a value label, as a click on it does.
    void BeginEdit(int label);
    // The open edit's text checked and taken; false (editor kept open) when refused.
    bool CommitEdit();
    void CancelEdit();
    const tvBandModel& Model() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildBoundaries(double min, double max, int n);
    int RecordOfLabel(int label) const;
    void MakeLabels();
    void ClearLabels();
    int ComboCount() const;
    void SelectCount(int n);
    void SetControlsEnabled(bool on);
    void OnIntervalsChanged();
    void OnContinuous();
    void OnDiscrete();
    void OnOutsideClicked();
    void OnLegendClick(int y);
    void AfterColourChange();
    // The options' interval count and colours (4 and the default ramp without an options sheet).
    int OptionsCount() const;
    std::vector<tvColorRef> OptionsColors() const;
    bool ShowsOutsideRange() const;

    std::unique_ptr<tvColorBand> m_band;
    tvBandModel m_model;
    int m_mode = 1; // 0 continuous, 1 discrete
    bool m_outside = false;
    bool m_degenerate = false;
    int m_hovered = -1;
    int m_edited = -1; // the boundary
    int m_editedLabel = -1;

    QRadioButton* m_continuous;
    QRadioButton* m_discrete;
    QButtonGroup* m_modeGroup;
    tvColorBandStaticCtrl* m_legend;
    QCheckBox* m_outsideBox;
    QLabel* m_intervalsLabel;
    QComboBox* m_intervals;
    QCheckBox* m_preserve;
    QLabel* m_units;
    QLineEdit* m_editor = nullptr;
    std::vector<QLabel*> m_valueLabels; // children, one per boundary (two in outside mode)
    std::vector<QLabel*> m_shareLabels; // children, one per band
};

// Makes the colour-band panel with a colour band object of the kind (0 thickness checker, 1 2D section,
// 2 3D section, 3 gap analysis); null when it cannot be made.
void tvNewPanelDlgColorBand(tvIPanelDlgColorBand** out, int kind, qmMetaDoc* document);
