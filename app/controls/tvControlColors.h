#pragma once
// Colouring of a window's controls by kind, as a dialog or form view answers their colour requests.

#include "tvColor.h"
#include "tvProgramInfo.h"

#include <QColor>

#include <functional>
#include <optional>

class QWidget;

QColor tvToQColor(tvColorRef c);
tvColorRef tvFromQColor(const QColor& c);

// The kind a control asks its colours as; nullopt for containers and widgets that draw nothing of their
// own (the parent's background shows through them).
std::optional<tvControlKind> tvControlKindOf(const QWidget* widget);

// Text and background of the control; changes its palette only when they differ.
void tvSetControlColors(QWidget* widget, const QColor& text, const QColor& background);

// Calls answer for every control below parent that has a kind.
void tvForEachControl(QWidget* parent, const std::function<void(QWidget*, tvControlKind)>& answer);
