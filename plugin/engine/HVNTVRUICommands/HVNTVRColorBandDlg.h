#pragma once

#include <functional>

#include "cadDialog.h"

// The colour-band dialog of the thickness-checker and import-results commands: minimum, maximum (in mm)
// and the interval count 1 to 10.
class HVNTVRColorBandDlg {
public:
    HVNTVRColorBandDlg(std::function<void()> onOk, std::function<void()> onCancel);
    ~HVNTVRColorBandDlg() { cadHideDialog(&m_dialog); }

    double GetMin() const { return m_min->value; }
    double GetMax() const { return m_max->value; }
    int GetIntervals() const { return m_intervals->selected + 1; }
    void SetRange(double low, double high);
    // A count of 0 or less keeps the selected one.
    void SetValues(double min, double max, int intervals);
    void Show() { cadShowDialog(&m_dialog); }
    void Hide() { cadHideDialog(&m_dialog); }

    // The band f..g with count intervals checked against the model's range m..M: a flat model gets one
    // interval and locked editors, a band of no width one interval; false (after the error of codes 3 to
    // 7) when f or g lie outside the range or f is above g.
    bool Check(double m, double M, double f, double g, int& count);

private:
    cadDlgControl m_dialog;
    cadDlgControl *m_min, *m_max, *m_intervals;
};
