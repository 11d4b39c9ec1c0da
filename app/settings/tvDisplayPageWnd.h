#pragma once
// The Display page's window: the custom background with its colour button, the decimal places with
// stepping buttons (0 to 5), Display Origin, and Show All Warnings.

#include "tvOptionsPageWnd.h"
#include "tvToolTipCtrl.h"

class QCheckBox;
class QPushButton;
class tvButton;
class tvDisplayPage;
class tvSpinEdit;

// The stepping buttons' range of the decimal places.
inline constexpr int kSpinMaxDecimalPlaces = 5;

class tvDisplayPageWnd : public tvOptionsPageWnd {
public:
    tvDisplayPageWnd(tvDisplayPage* page, QWidget* parent);

    void UpdateControls() override;
    // "Please enter an integer." when the decimal places are no whole number.
    bool ExchangeFromControls() override;

    void OnChooseColor();

private:
    tvDisplayPage* m_page;
    QCheckBox* m_custom;
    tvButton* m_colour;
    tvSpinEdit* m_decimals;
    QCheckBox* m_origin;
    QPushButton* m_showWarnings;
    tvToolTipCtrl m_tips{this};
};
