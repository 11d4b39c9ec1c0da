#pragma once
// The critical-region panel a tool answers with: the one in the model frame's left pane; without a frame
// (a tool driven on its own) the tool's own, made on first use while widgets exist; without widgets (a
// console run) a panel that answers as an empty one.

#include "qmMetaTool.h"
#include "tvNullPanels.h"

#include <QApplication>
#include <QPointer>

template <class Panel>
tvICriticalPanelFormView* tvToolCriticalPanel(qmMetaTool* tool, CChildFrame* frame, QPointer<Panel>& own) {
    if (tvICriticalPanelFormView* panel = tool->FindFramePanel(frame)) return panel;
    if (!own && qobject_cast<QApplication*>(QCoreApplication::instance())) own = new Panel(tool);
    if (own) return own.data();
    static tvNullCriticalPanel none;
    return &none;
}
