#pragma once
// "Result Table": the summary and, per colour band (or below and above the range), the range, the model
// area there and its average thickness.

#include "tvDialog.h"

class QLabel;
class QTreeWidget;
class tvPanelDlgSummary;

class tvResultTableDlg : public tvDialog {
public:
    // Filled by the summary panel of the tool document; empty without one.
    explicit tvResultTableDlg(tvPanelDlgSummary* summary, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_list; }
    QLabel* SummaryLabel() const { return m_summary; }

private:
    QTreeWidget* m_list = nullptr;
    QLabel* m_summary = nullptr;
};
