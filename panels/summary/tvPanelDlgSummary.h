#pragma once
// The "Summary" section of the thickness checker's side panel: the last run's range, average and time, and
// ">>", which opens the result table.

#include "tvDialog.h"
#include "tvPanelInterfaces.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class qmMetaDoc;

class tvPanelDlgSummary : public tvDialog, public tvIPanelDlgSummary {
public:
    explicit tvPanelDlgSummary(qmMetaDoc* doc, QWidget* parent = nullptr);

    void Refresh() override { FillSummary(); }
    void ClearSummary() override;
    void FillSummary() override;
    // The summary into another text (the result table's).
    void FillSummaryInto(QLabel* target);
    void FillResultTable(QTreeWidget* list);

    QLabel* SummaryLabel() const { return m_text; }
    QPushButton* TableButton() const { return m_table; }

private:
    void ShowResultTable();

    qmMetaDoc* m_doc; // not owned
    QLabel* m_text = nullptr;
    QPushButton* m_table = nullptr;
};
