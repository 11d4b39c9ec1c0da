/*
 * Draws a text label beside a model point. The point is projected to window pixels, the box is
 * laid out there, and its corners are taken back to model space for drawing under the current
 * matrices. The camera must therefore match those matrices, and a GL context must be current.
 */
#include "tvDrawTextTag.h"

#include "ILumoCamera.h"
#include "glBitmapFont.h"

#include <GL/gl.h>

namespace {
// Window point (top-left origin) at depth 0 back into model space.
void Unproject(const ILumoCamera& camera, float x, float y, float model[3]) {
    const float window[3] = {x, y, 0.0f};
    camera.Unproject(window, model);
}
} // namespace

void tvDrawTextTag(const ILumoCamera& camera, const hvpexVec3& point, const std::string& text) {
    if (text.empty()) return;
    glBitmapFont* font = glBitmapFont::Get(glFontId::Helvetica12);
    const float width = font ? static_cast<float>(font->Width(text)) : 0.0f;
    const float model[3] = {static_cast<float>(point.x), static_cast<float>(point.y),
                            static_cast<float>(point.z)};
    float window[3] = {};
    camera.Project(model, window);
    const float x = window[0], y = window[1];
    float corners[4][3], textAt[3];
    // The corners run round the box in order, as the polygon and line loop need. A text 30 pixels
    // wide gets a box 36 by 18, with the text starting 3 pixels inside.
    Unproject(camera, x + 5, y - 9, corners[0]);
    Unproject(camera, x + 5, y + 9, corners[1]);
    Unproject(camera, x + width + 11, y + 9, corners[2]);
    Unproject(camera, x + width + 11, y - 9, corners[3]);
    Unproject(camera, x + 8, y + 4, textAt);

    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_ACCUM_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_LIGHTING_BIT | GL_POLYGON_STIPPLE_BIT);
    glDisable(GL_LIGHTING);
    // An active clip plane would otherwise cut the label too.
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 0.5f, 1.0f);
    glBegin(GL_POLYGON);
    for (const float* c : corners)
        glVertex3fv(c);
    glEnd();
    glColor3f(0.0f, 0.0f, 0.0f);
    glLineWidth(0.5f);
    glBegin(GL_LINE_LOOP);
    for (const float* c : corners)
        glVertex3fv(c);
    glEnd();
    // The raster position takes over the current colour, so black must be set before this call.
    glRasterPos3fv(textAt);
    if (font) font->Draw(text);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glEnable(GL_LIGHTING);
    glPopAttrib();
}
