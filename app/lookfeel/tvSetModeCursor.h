#pragma once
// Shows a navigation mode's cursor on a window (none for a null window), through the program's one
// cursor holder. The emulations' input handling needs no more of the window system than this.

class QWidget;

bool tvSetModeCursor(QWidget* window, int mode);
