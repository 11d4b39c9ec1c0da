/*
 * Keeps an optional heap copy of four corners and draws it as a closed line loop, whatever the
 * mode. An empty pointer stands for a rectangle without corners, and copying, assignment and
 * drawing all respect it.
 */
#include "lmoRedlineRectangle.h"

#include <GL/gl.h>

lmoRedlineRectangle::lmoRedlineRectangle(const float* corners) {
    if (!corners) return;
    m_corners = std::make_unique<std::array<float, 12>>();
    for (size_t i = 0; i < 12; ++i)
        (*m_corners)[i] = corners[i];
}

// A unique_ptr member cannot be copied by default, so the array is cloned and the two rectangles
// share no corners.
lmoRedlineRectangle::lmoRedlineRectangle(const lmoRedlineRectangle& other) : lmoDataNode(other) {
    if (other.m_corners) m_corners = std::make_unique<std::array<float, 12>>(*other.m_corners);
}

lmoRedlineRectangle& lmoRedlineRectangle::operator=(const lmoRedlineRectangle& other) {
    if (this == &other) return *this;
    lmoDataNode::operator=(other);
    if (other.m_corners)
        m_corners = std::make_unique<std::array<float, 12>>(*other.m_corners);
    else
        m_corners.reset();
    return *this;
}

lmoRedlineRectangle::~lmoRedlineRectangle() = default;

EnumLumoError lmoRedlineRectangle::OnDraw(EnumLumoDrawWhat, unsigned char, const lmoBaseState* state) {
    if (!m_corners) return LUMO_NOTHING_DRAWN;
    // Read before lighting is switched off, so a caller that had it off does not get it back on.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glLineWidth(state && state->GetStateAttribute(LUMO_STATE_SELECTED) ? 2.0f : 1.0f);
    glBegin(GL_LINE_LOOP);
    // Corner 2 starts at float 6; GL_LINE_LOOP itself adds the side from corner 3 back to corner
    // 0.
    for (size_t corner = 0; corner < 4; ++corner)
        glVertex3fv(m_corners->data() + 3 * corner);
    glEnd();
    if (lighting) glEnable(GL_LIGHTING);
    return LUMO_OK;
}
