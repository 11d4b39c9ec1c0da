#pragma once
// The Critical Thickness page's window: Use Animation, the region-view radio group and the angle edit
// with its stepping buttons (0 to 45).

#include "tvOptionsPageWnd.h"

class QButtonGroup;
class QCheckBox;
class tvCriticalThicknessPage;
class tvSpinEdit;

class tvCriticalThicknessPageWnd : public tvOptionsPageWnd {
public:
    tvCriticalThicknessPageWnd(tvCriticalThicknessPage* page, QWidget* parent);

    void UpdateControls() override;
    bool ExchangeFromControls() override;

private:
    tvCriticalThicknessPage* m_page;
    QCheckBox* m_animation;
    QButtonGroup* m_view;
    tvSpinEdit* m_angle;
};
