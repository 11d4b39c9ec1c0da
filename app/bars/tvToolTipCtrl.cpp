/*
 * Sets Qt tool tips on controls looked up by id under one parent and, for tools added with keep
 * false, stores the text pointer so that RelayEvent can set the tip again from whatever the buffer
 * holds by then.
 */
#include "tvToolTipCtrl.h"

#include <QWidget>

tvToolTipCtrl::tvToolTipCtrl(QWidget* parent) : m_parent(parent) {}

tvToolTipCtrl::~tvToolTipCtrl() = default;

QWidget* tvToolTipCtrl::Control(int controlId) const {
    if (!m_parent) return nullptr;
    return m_parent->findChild<QWidget*>(QString::number(controlId));
}

bool tvToolTipCtrl::AddTool(int controlId, const char* text, bool keep) {
    QWidget* control = Control(controlId);
    if (!control) return false;
    control->setToolTip(QString::fromUtf8(text ? text : ""));
    m_active = true;
    // A second entry for the same control is kept too; the later one wins at relay time.
    if (!keep) m_remembered.push_back({controlId, text});
    return true;
}

void tvToolTipCtrl::RelayEvent(QEvent*) {
    // Qt shows the tips itself from the control's own events; relaying only refreshes the texts.
    for (const Pair& pair : m_remembered)
        if (QWidget* control = Control(pair.controlId)) control->setToolTip(QString::fromUtf8(pair.text));
}

void tvToolTipCtrl::RelayEventWithText(QEvent*, int controlId, const char* text) {
    // Not remembered: the next RelayEvent puts a remembered text back.
    if (QWidget* control = Control(controlId)) control->setToolTip(QString::fromUtf8(text ? text : ""));
}

QString tvToolTipCtrl::ToolText(int controlId) const {
    QWidget* control = Control(controlId);
    return control ? control->toolTip() : QString();
}
