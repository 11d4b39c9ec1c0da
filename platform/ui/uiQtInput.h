#pragma once
// Fills the plain input record from Qt's mouse, wheel and key events.

#include "uiInput.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

uiInputRecord uiInputFromMouseEvent(const QMouseEvent& event);
uiInputRecord uiInputFromWheelEvent(const QWheelEvent& event);
uiInputRecord uiInputFromKeyEvent(const QKeyEvent& event);
// The key code of a Qt key (Qt::Key); uiKeyNone for keys the program has no code for.
int uiKeyCodeFromQt(int qtKey);
