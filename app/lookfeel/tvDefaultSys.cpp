/*
 * Hands the view's binding to the transformations and its camera to the decorations.
 */
#include "tvDefaultSys.h"

tvDefaultSys::tvDefaultSys(const tvCadViewBinding& view)
    : m_transformations(view), m_decorations(view.camera) {}
