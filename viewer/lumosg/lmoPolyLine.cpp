/*
 * Copies its points when built and draws them as one connected strip, with the width and the
 * choice of modes depending on the state passed down.
 */
#include "lmoPolyLine.h"

#include "lmoPointArrays.h"

#include <GL/gl.h>

lmoPolyLine::lmoPolyLine(int floatCount, const float* floats) {
    // Six floats are the shortest line, two points. With 8 floats the count is still 2 and the
    // last two floats are dropped.
    m_count = lmoPointArrays::Copy(floatCount, floats, 6, m_points);
}

lmoPolyLine::lmoPolyLine(const lmoPolyLine& other) = default;

lmoPolyLine& lmoPolyLine::operator=(const lmoPolyLine& other) = default;

lmoPolyLine::~lmoPolyLine() = default;

EnumLumoError lmoPolyLine::OnDraw(EnumLumoDrawWhat mode, unsigned char, const lmoBaseState* state) {
    if (m_count == 0) return LUMO_NOTHING_DRAWN;
    const bool marked = lmoPointArrays::IsMarked(state);
    glLineWidth(marked ? 2.0f : 1.0f);
    if (marked || mode == LUMO_DRAW_SHADED || mode == LUMO_DRAW_HIDDEN_LINE)
        lmoPointArrays::Draw(GL_LINE_STRIP, m_count, m_points);
    return LUMO_OK;
}

bool lmoPolyLine::SetStyle(unsigned short) {
    return true;
}
