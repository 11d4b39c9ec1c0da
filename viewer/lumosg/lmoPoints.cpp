/*
 * Copies its points when built and draws them with one array call; the state passed down decides
 * both the point size and whether the mode matters.
 */
#include "lmoPoints.h"

#include "lmoPointArrays.h"

#include <GL/gl.h>

lmoPoints::lmoPoints(int floatCount, const float* floats) {
    m_count = lmoPointArrays::Copy(floatCount, floats, 3, m_points);
}

lmoPoints::lmoPoints(const lmoPoints& other) = default;

lmoPoints& lmoPoints::operator=(const lmoPoints& other) = default;

lmoPoints::~lmoPoints() = default;

EnumLumoError lmoPoints::OnDraw(EnumLumoDrawWhat mode, unsigned char, const lmoBaseState* state) {
    if (m_count == 0) return LUMO_NOTHING_DRAWN;
    const bool marked = lmoPointArrays::IsMarked(state);
    glPointSize(marked ? 5.0f : 1.0f);
    if (marked || mode == LUMO_DRAW_SHADED) lmoPointArrays::Draw(GL_POINTS, m_count, m_points);
    // A mode that suppresses the points still gives LUMO_OK.
    return LUMO_OK;
}
