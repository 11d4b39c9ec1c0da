#pragma once
// The "Method" section of a tool's side panel: the name of the document's method and "C&hange", which
// runs the document's method dialog.

#include "tvDialog.h"
#include "tvPanelInterfaces.h"

class QLabel;
class QPushButton;
class qmMetaDoc;

class tvPanelDlgCalculateMethod : public tvDialog, public tvIPanelDlgCalculateMethod {
public:
    explicit tvPanelDlgCalculateMethod(qmMetaDoc* doc, QWidget* parent = nullptr);

    void ChangeMethod() override;
    void UpdateCaption() override;

    QLabel* CaptionLabel() const { return m_caption; }
    QPushButton* ChangeButton() const { return m_change; }

private:
    qmMetaDoc* m_doc; // not owned
    QLabel* m_caption = nullptr;
    QPushButton* m_change = nullptr;
};
