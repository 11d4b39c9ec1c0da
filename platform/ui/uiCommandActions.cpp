/*
 * Creates one QAction per command id and keeps its enabled state, check mark and text in step with
 * the command route. The refresh comes from the idle timer, from a watched menu about to show, or
 * from a trigger. Each path ends in Update, which finds the command through the id stored in the
 * action's data.
 */
#include "uiCommandActions.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

uiCommandActions::uiCommandActions(const uiCommandRoute* route, QObject* parent)
    : QObject(parent), m_route(route), m_idle(new QTimer(this)) {
    connect(m_idle, &QTimer::timeout, this, &uiCommandActions::UpdateAll);
}

QAction* uiCommandActions::Action(int id, const QString& text, const QKeySequence& shortcut) {
    if (QAction* a = Find(id)) return a;
    QAction* a = new QAction(text, this);
    // Must come before Update below, which reads the id from here.
    a->setData(id);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, [this, id] { Trigger(id); });
    m_actions[id] = a;
    Update(a);
    return a;
}

QAction* uiCommandActions::Find(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void uiCommandActions::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu()) Update(a);
    });
}

void uiCommandActions::SetIdleInterval(int milliseconds) {
    if (milliseconds <= 0) {
        m_idle->stop();
        return;
    }
    m_idle->start(milliseconds);
}

void uiCommandActions::UpdateAll() {
    for (auto& [id, a] : m_actions)
        Update(a);
}

void uiCommandActions::Update(QAction* action) {
    bool ok = false;
    int id = action->data().toInt(&ok);
    // Actions without an integer id, or all actions while there is no route, keep their present
    // state.
    if (!ok || !m_route) return;
    uiCommandState s = m_route->Update(id);
    action->setEnabled(s.IsEnabled());
    if (s.Checked()) {
        action->setCheckable(true);
        action->setChecked(*s.Checked());
    }
    if (s.Text()) action->setText(QString::fromStdString(*s.Text()));
}

void uiCommandActions::Trigger(int id) {
    if (!m_route) return;
    // The state shown may be up to one idle interval old; the command runs only if it is enabled now.
    QAction* a = Find(id);
    // Qt has already toggled a checkable action when triggered arrives; this sets the route's
    // check state again.
    if (a) Update(a);
    if (m_route->Update(id).IsEnabled()) m_route->Execute(id);
}
