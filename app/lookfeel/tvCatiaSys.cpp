/*
 * Builds the CATIA parts from the view's binding and sets the current mode's cursor, answering 1
 * whatever that call gives.
 */
#include "tvCatiaSys.h"

#include "tvModeCursor.h"

tvCatiaSys::tvCatiaSys(const tvCadViewBinding& view) : m_transformations(view), m_decorations(view.camera) {}

int tvCatiaSys::SetModeCursor(QWidget* window, int, int) {
    tvSetModeCursor(window, m_mode);
    return 1;
}
