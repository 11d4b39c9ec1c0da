#pragma once
// The "Method" section of a tool's side panel: the name of the document's method and "C&hange", which
// runs the document's method dialog.

#include "tvPanelDlg.h"
#include "tvPanelInterfaces.h"

class QLabel;
class QPushButton;
class qmMetaDoc;

// The dialog template of the section.
inline constexpr int kMethodPanelTemplate = 208;

class tvPanelDlgCalculateMethod : public tvPanelDlg<tvIPanelDlgCalculateMethod> {
public:
    explicit tvPanelDlgCalculateMethod(qmMetaDoc* doc);

    void ChangeMethod() override;
    void UpdateCaption() override;

    QLabel* CaptionLabel() const { return m_caption; }
    QPushButton* ChangeButton() const { return m_change; }

private:
    QLabel* m_caption = nullptr;
    QPushButton* m_change = nullptr;
};

// The method panel of a tool document; null when it could not be made. Deleted with tvDeletePanelDlg.
void tvNewPanelDlgCalculateMethod(tvIPanelDlgCalculateMethod** out, qmMetaDoc* doc);
