#pragma once
// The Preferences page's window: the method, thickness-display and probe radio groups; the intelligent
// mode box and the help picture stay hidden.

#include "tvOptionsPageWnd.h"
#include "tvToolTipCtrl.h"

class QButtonGroup;
class QCheckBox;
class tvLabel;
class tvPreferencesPage;

class tvPreferencesPageWnd : public tvOptionsPageWnd {
public:
    tvPreferencesPageWnd(tvPreferencesPage* page, QWidget* parent);

    void UpdateControls() override;
    bool ExchangeFromControls() override;

private:
    tvPreferencesPage* m_page;
    QButtonGroup* m_method;
    QButtonGroup* m_display;
    QButtonGroup* m_probe;
    QCheckBox* m_intelligent;
    tvLabel* m_help;
    tvToolTipCtrl m_tips{this};
};
