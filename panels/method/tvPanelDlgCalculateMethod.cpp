/*
 * Shows the current method's name and opens the document's method dialog, reading the name afresh
 * from that dialog after each run instead of keeping a copy.
 */
#include "tvPanelDlgCalculateMethod.h"

#include "tvMethodChoice.h"
#include "tvMethodStrings.h"

#include "qmMetaDoc.h"
#include "tvSelectMethodDlg.h"
#include "tvStrings.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

tvPanelDlgCalculateMethod::tvPanelDlgCalculateMethod(qmMetaDoc* doc) : tvPanelDlg(doc, kMethodPanelTemplate) {
    tvRegisterMethodStrings();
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
        // The caption is refreshed afterwards because the run may have changed the method or
        // display option.
        GetToolDocument()->ShowMethodDialog();
        UpdateCaption();
    });
    UpdateCaption();
}

void tvPanelDlgCalculateMethod::ChangeMethod() {
    tvSelectMethodDlg* dialog = GetToolDocument()->GetMethodDialog();
    if (dialog && dialog->IsOpen()) {
        dialog->EndCancel();
        // No refresh here: the call that opened the dialog updates the caption once the dialog has
        // closed.
        return;
    }
    GetToolDocument()->ShowMethodDialog();
    UpdateCaption();
}

void tvPanelDlgCalculateMethod::UpdateCaption() {
    const tvSelectMethodDlg* dialog = GetToolDocument()->GetMethodDialog();
    // A document without a method dialog gets an empty caption.
    m_caption->setText(
        dialog ? QString::fromStdString(tvMethodCaption(dialog->m_method, dialog->m_displayOption))
               : QString());
}

void tvNewPanelDlgCalculateMethod(tvIPanelDlgCalculateMethod** out, qmMetaDoc* doc) {
    // A failed allocation stores null instead of throwing; with a null out no panel is created.
    if (out) *out = new (std::nothrow) tvPanelDlgCalculateMethod(doc);
}
