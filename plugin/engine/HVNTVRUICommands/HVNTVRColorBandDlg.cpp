/*
 * Builds the colour-band dialog and checks a band the user entered against the thickness range of
 * the model. The constructor creates the controls with placeholder bounds, SetRange and SetValues
 * later put real numbers into them, and Check decides whether a band can be used. Check also locks
 * or unlocks the controls, and it relies on the lock left by its previous call.
 */
#include "HVNTVRColorBandDlg.h"

#include <cmath>
#include <string>

#include "HVNTVRGeneralUtils.h"
#include "cadMsgCatalog.h"

namespace {
constexpr double kEps = 1e-5;
// The editors' bounds and values at construction, inverted (min above max) until a result sets the model's
// range.
constexpr double kUnsetBound = 100000.0;
} // namespace

HVNTVRColorBandDlg::HVNTVRColorBandDlg(std::function<void()> onOk, std::function<void()> onCancel)
    : m_dialog(cadDlgKind::Dialog, "HVNTVRColorBandDlg") {
    m_dialog.title = cadMsgCatalog::BuildMessage("HVNTVRColorBandDlg", "Title", "Colour Band");
    cadDlgControl* band = m_dialog.Add(cadDlgKind::Frame, "pFrmColorBand");
    band->Add(cadDlgKind::Label, "pLbMinValue");
    band->Add(cadDlgKind::Label, "pLbMaxValue");
    band->Add(cadDlgKind::Label, "pLbIntervals");
    m_min = band->Add(cadDlgKind::LengthEditor, "Min");
    m_max = band->Add(cadDlgKind::LengthEditor, "Max");
    SetRange(kUnsetBound, -kUnsetBound);
    m_min->value = kUnsetBound;
    m_max->value = -kUnsetBound;
    m_intervals = band->Add(cadDlgKind::Combo, "pCmbIntervals");
    // The index is the count less one: entry 3, selected below, reads "4".
    for (int i = 1; i <= 10; ++i)
        m_intervals->choices.push_back(std::to_string(i));
    m_intervals->selected = 3;
    m_dialog.onOk = std::move(onOk);
    m_dialog.onCancel = std::move(onCancel);
    // Copies the stored handler, because the parameter has been moved from by now.
    m_dialog.onClose = m_dialog.onCancel;
}

void HVNTVRColorBandDlg::SetRange(double low, double high) {
    for (cadDlgControl* e : {m_min, m_max}) {
        e->minimum = low;
        e->maximum = high;
        e->step = 1.0;
    }
}

void HVNTVRColorBandDlg::SetValues(double min, double max, int intervals) {
    m_min->value = min;
    m_max->value = max;
    // A count above 10 has no entry in the list, so it also leaves the selection alone.
    if (intervals > 0 && intervals <= 10) m_intervals->selected = intervals - 1;
}

bool HVNTVRColorBandDlg::Check(double m, double M, double f, double g, int& count) {
    if (std::fabs(m - M) < kEps) {
        m_intervals->selected = 0;
        m_intervals->enabled = false;
        m_min->enabled = m_max->enabled = false;
        count = 1;
    } else {
        m_min->enabled = m_max->enabled = true;
        // Disabled intervals mean the last check met a flat model and forced one interval, so the
        // default of 4 returns. Otherwise the caller's count stands.
        if (!m_intervals->enabled) {
            m_intervals->selected = 3;
            count = 4;
        }
        m_intervals->enabled = true;
    }
    if (std::fabs(f - g) < kEps) count = 1;
    // The first match wins, so one error is shown at most. With a range of 2 to 10, a band of 1 to
    // 5 gives 4 and a band of 3 to 12 gives 7.
    const int error = f > g + kEps   ? 3
                      : f < m - kEps ? 4
                      : f > M + kEps ? 5
                      : g > M + kEps ? 7
                      : g < m - kEps ? 6
                                     : 0;
    if (error) HVNTVRGeneralUtils::DisplayErrorMessage(error);
    return error == 0;
}
