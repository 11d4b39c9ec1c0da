#include "tvPanelDlgCalculateMethod.h"

#include "tvMethodChoice.h"
#include "tvMethodStrings.h"

#include "qmMetaDoc.h"
#include "tvSelectMethodDlg.h"
#include "tvStrings.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

tvPanelDlgCalculateMethod::tvPanelDlgCalculateMethod(qmMetaDoc* doc, QWidget* parent)
    : tvDialog(parent), m_doc(doc) {
    tvRegisterMethodStrings();
    setWindowFlags(Qt::Widget); // a section of the side panel, not a window of its own
    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName("1170");
    m_caption->setAlignment(Qt::AlignCenter);
    m_change = new QPushButton("C&hange", this);
    m_change->setObjectName("1019");
    m_change->setToolTip(QString::fromStdString(tvLoadString(tvStrChangeMethodTip)));
    layout->addWidget(m_caption);
    layout->addWidget(m_change, 0, Qt::AlignHCenter);
    connect(m_change, &QPushButton::clicked, this, [this] {
        m_doc->ShowMethodDialog();
        UpdateCaption();
    });
    UpdateCaption();
}

void tvPanelDlgCalculateMethod::ChangeMethod() {
    tvSelectMethodDlg* dialog = m_doc->GetMethodDialog();
    if (dialog && dialog->IsOpen()) {
        dialog->EndCancel();
        return;
    }
    m_doc->ShowMethodDialog();
    UpdateCaption();
}

void tvPanelDlgCalculateMethod::UpdateCaption() {
    const tvSelectMethodDlg* dialog = m_doc->GetMethodDialog();
    m_caption->setText(
        dialog ? QString::fromStdString(tvMethodCaption(dialog->m_method, dialog->m_displayOption))
               : QString());
}
