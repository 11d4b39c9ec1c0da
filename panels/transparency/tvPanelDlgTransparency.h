#pragma once
// The side-panel sections that let the user see through the model: "Model Visibility" of the section
// tools (one opacity for the model, so the section inside stays visible) and "Transparency" of gap
// analysis (one opacity each for the reference and the compare surface).

#include "tvDialog.h"
#include "tvPanelInterfaces.h"

#include <memory>

class QSlider;
class qmMetaDoc;
class tvToolTipCtrl;

class tvPanelDlgTransparency : public tvDialog, public tvIPanelDlgTransparency {
public:
    explicit tvPanelDlgTransparency(qmMetaDoc* doc, QWidget* parent = nullptr);
    ~tvPanelDlgTransparency() override;

    // Dialog initialisation: fully opaque, applied; the tool tip.
    void InitDialog();
    void ResetOpacity() override;
    void ApplyOpacity() override;

    // Slider position / 100.
    float GetOpacity() const;
    QSlider* Slider() const { return m_slider; }
    tvToolTipCtrl* GetToolTips() const { return m_toolTip.get(); }

private:
    void UpdateTip();

    QSlider* m_slider;
    qmMetaDoc* m_doc; // not owned
    std::unique_ptr<tvToolTipCtrl> m_toolTip;
    std::string m_tipText;
};

class tvPanelDlgGaTransparency : public tvDialog, public tvIPanelDlgGaTransparency {
public:
    explicit tvPanelDlgGaTransparency(qmMetaDoc* doc, QWidget* parent = nullptr);
    ~tvPanelDlgGaTransparency() override;

    // Dialog initialisation: reference 0.9, compare 0.7, the views updated, the tool tips.
    void InitDialog();
    double GetReferenceOpacity() override;
    double GetCompareOpacity() override;

    QSlider* ReferenceSlider() const { return m_reference; }
    QSlider* CompareSlider() const { return m_compare; }
    tvToolTipCtrl* GetToolTips() const { return m_toolTip.get(); }

private:
    void OnScroll();
    void UpdateTips();

    QSlider* m_compare;
    QSlider* m_reference;
    qmMetaDoc* m_doc; // not owned
    std::unique_ptr<tvToolTipCtrl> m_toolTip;
    int m_steps = 20;
    std::string m_referenceTip, m_compareTip;
};

// The panels of a tool document, or null when they cannot be made.
void tvNewPanelDlgTransparency(qmMetaDoc* doc, tvIPanelDlgTransparency** out);
void tvNewPanelDlgGaTransparency(qmMetaDoc* doc, tvIPanelDlgGaTransparency** out);
