/*
 * Copies caller-supplied xyz floats into a vector and draws such a vector as one OpenGL primitive;
 * the point set and the polyline call Copy when built, then IsMarked and Draw when drawn.
 */
#include "lmoPointArrays.h"

#include "lmoBaseState.h"

#include <GL/gl.h>

#include <cstddef>

int lmoPointArrays::Copy(int floatCount, const float* floats, int minFloats, std::vector<float>& out) {
    out.clear();
    if (!floats || floatCount < minFloats) return 0;
    // Integer division drops a trailing partial point: 5 floats give 1 point and 3 stored floats.
    const int count = floatCount / 3;
    out.assign(floats, floats + 3 * static_cast<std::size_t>(count));
    return count;
}

void lmoPointArrays::Draw(unsigned primitive, int count, const std::vector<float>& points) {
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glDrawArrays(primitive, 0, count);
    // Puts back the array enables and the vertex pointer, so GL does not keep the address of this
    // vector.
    glPopClientAttrib();
    if (lighting) glEnable(GL_LIGHTING);
}

bool lmoPointArrays::IsMarked(const lmoBaseState* state) {
    return state && (state->GetStateAttribute(LUMO_STATE_SELECTED) ||
                     state->GetStateAttribute(LUMO_STATE_HIGHLIGHTED));
}
