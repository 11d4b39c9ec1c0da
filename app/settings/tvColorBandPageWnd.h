#pragma once
// The Color Band page's window: the interval combo, the legend whose bands the user clicks to pick their
// colours, Restore Defaults, and the five pre-defined rows with their Min and Max edits.

#include "tvColorBandPage.h"
#include "tvOptionsPageWnd.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class tvColorBandStaticCtrl;

class tvColorBandPageWnd : public tvOptionsPageWnd, public tvIColorBandWindow {
public:
    tvColorBandPageWnd(tvColorBandPage* page, QWidget* parent);

    void UpdateControls() override;
    bool ExchangeFromControls() override;
    std::string ControlText(int controlId) const override { return tvOptionsPageWnd::ControlText(controlId); }
    void FocusControl(int controlId) override { tvOptionsPageWnd::FocusControl(controlId); }
    int SelectedIntervalCount() const override;
    std::vector<tvColorRef> LegendColors() const override;

    tvColorBandStaticCtrl* Legend() const { return m_legend; }
    void OnRestoreDefaults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPredefinedChanged();
    void OnIntervalsChanged();

    tvColorBandPage* m_page;
    QComboBox* m_intervals;
    tvColorBandStaticCtrl* m_legend;
    std::array<QCheckBox*, kColorBandRows> m_checks{};
    std::array<QLineEdit*, kColorBandRows> m_min{};
    std::array<QLineEdit*, kColorBandRows> m_max{};
};
