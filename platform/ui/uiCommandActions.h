#pragma once
// Stands in for menu items, tool-bar buttons and accelerators bound to command ids: QActions made from a
// command route. Update handlers run when a watched menu is about to show and on an idle timer (for the
// tool bars); a triggered action runs its command only when its update still enables it.

#include "uiCommandTable.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <map>

class QAction;
class QMenu;
class QTimer;

class uiCommandActions : public QObject {
public:
    // route is observed; the caller changes it as the active view changes.
    explicit uiCommandActions(const uiCommandRoute* route, QObject* parent = nullptr);

    // The action of id, made on first request (later calls return it and ignore text and shortcut).
    QAction* Action(int id, const QString& text, const QKeySequence& shortcut = {});
    QAction* Find(int id) const;

    void WatchMenu(QMenu* menu);
    // 0 stops the timer.
    void SetIdleInterval(int milliseconds);
    void UpdateAll();
    void Update(QAction* action);

private:
    void Trigger(int id);

    const uiCommandRoute* m_route;
    std::map<int, QAction*> m_actions; // children of this object
    QTimer* m_idle;                    // child of this object
};
