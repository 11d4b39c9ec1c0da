/*
 * Pushes a busy cursor on Qt's override stack for the guard's lifetime.
 */
#include "uiWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool HaveGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

uiWaitCursor::uiWaitCursor() : m_active(HaveGui()) {
    if (m_active) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

uiWaitCursor::~uiWaitCursor() {
    // The application may have ended before the guard, so it is checked again.
    if (m_active && HaveGui()) QGuiApplication::restoreOverrideCursor();
}

void uiWaitCursor::Restore() {
    if (m_active && HaveGui()) QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
