/*
 * Draws a labelled line with lighting off, then puts back the lighting switch and the current
 * colour. The label doubles as the on/off test: while it is empty, nothing is drawn.
 */
#include "lmoMarkup.h"

#include "lmoTextDrawHelper.h"

#include <GL/gl.h>

#include <cstring>

lmoMarkup::lmoMarkup(const char* text, const float anchor[3], const float labelPoint[3]) {
    // One null argument leaves the label empty, so the marker stays invisible until SetLabel is
    // called.
    if (!text || !anchor || !labelPoint) return;
    SetLabel(text);
    for (int i = 0; i < 3; ++i) {
        m_anchor[i] = anchor[i];
        m_labelPoint[i] = labelPoint[i];
    }
}

lmoMarkup::lmoMarkup(const lmoMarkup& other) = default;

lmoMarkup& lmoMarkup::operator=(const lmoMarkup& other) = default;

lmoMarkup::~lmoMarkup() = default;

EnumLumoError lmoMarkup::SetLabel(const char* text) {
    if (!text) return LUMO_NULL_ARGUMENT;
    // Reads at most 63 characters, leaving room for the terminator: a 70-character text gives
    // length 63 and the zero goes into the last element.
    const size_t length = strnlen(text, kLabelSize - 1);
    std::memcpy(m_label, text, length);
    m_label[length] = '\0';
    return LUMO_OK;
}

EnumLumoError lmoMarkup::OnDraw(EnumLumoDrawWhat, unsigned char, const lmoBaseState* state) {
    if (m_label[0] == '\0') return LUMO_NOTHING_DRAWN;
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    // With lighting on, the colour set below would not by itself decide the line's colour.
    glDisable(GL_LIGHTING);
    const bool selected = state && state->GetStateAttribute(LUMO_STATE_SELECTED);
    const float blue[3] = {0.0f, 0.0f, 1.0f}, red[3] = {1.0f, 0.0f, 0.0f}, yellow[3] = {1.0f, 1.0f, 0.0f};
    const float* colour = selected ? red : blue;
    glLineWidth(selected ? 2.0f : 1.0f);
    GLfloat saved[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, saved);
    glColor3fv(colour);
    glBegin(GL_LINES);
    glVertex3fv(m_anchor);
    glVertex3fv(m_labelPoint);
    glEnd();
    lmoTextDrawHelper::DrawString(m_label, m_labelPoint[0], m_labelPoint[1], m_labelPoint[2], colour, yellow);
    glColor4fv(saved);
    if (lighting) glEnable(GL_LIGHTING);
    return LUMO_OK;
}
