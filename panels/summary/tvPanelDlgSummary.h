#pragma once
// The "Summary" section of the thickness checker's side panel: the last run's range, average and time, and
// ">>", which opens the result table.

#include "tvPanelDlg.h"
#include "tvPanelInterfaces.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class qmMetaDoc;

// The dialog template of the section.
inline constexpr int kSummaryPanelTemplate = 207;

class tvPanelDlgSummary : public tvPanelDlg<tvIPanelDlgSummary> {
public:
    explicit tvPanelDlgSummary(qmMetaDoc* doc);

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

    QLabel* m_text = nullptr;
    QPushButton* m_table = nullptr;
};

// The summary panel of a tool document; null when it could not be made. Deleted with tvDeletePanelDlg.
void tvNewPanelDlgSummary(tvIPanelDlgSummary** out, qmMetaDoc* doc);
