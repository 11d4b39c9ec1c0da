/*
 * Starts the shared Pro/ENGINEER and Creo look-and-feel with its label and sets the current mode's
 * cursor, answering 1 whatever that call gives.
 */
#include "tvProESys.h"

#include "tvModeCursor.h"

#include <utility>

tvProESys::tvProESys(const tvCadViewBinding& view, std::string displayLabel)
    : m_transformations(view), m_decorations(view.camera), m_label(std::move(displayLabel)) {}

int tvProESys::SetModeCursor(QWidget* window, int, int) {
    tvSetModeCursor(window, m_mode);
    return 1;
}
