/*
 * Stores a colour as bytes and wraps the drawing of a node in it. DrawNode saves the current GL
 * colour, calls Apply, has the node draw itself through OnDraw and then restores the saved colour.
 * Three shared properties serve as the default, selection and highlight colours.
 */
#include "lmoBaseProperty.h"

#include "lmoBaseNode.h"

#include <GL/gl.h>

const unsigned char lmoBaseProperty::defaultRgbaColor[4] = {128, 128, 128, 255};
const unsigned char lmoBaseProperty::defaultSelectionColor[4] = {255, 0, 0, 255};
const unsigned char lmoBaseProperty::defaultHighlightColor[4] = {0, 0, 255, 255};

namespace {

// Held once by the library itself, so that no holder's Release can delete them.
lmoBaseProperty* MakeShared(const unsigned char rgba[4]) {
    auto* property = new lmoBaseProperty(rgba[0], rgba[1], rgba[2], rgba[3]);
    property->AddRef();
    return property;
}

} // namespace

// The colour arrays are constant-initialised, so MakeShared can read them here. Static
// initialisers in other source files may run before these pointers are set and would see null.
lmoBaseProperty* const lmoBaseProperty::defaultRgbaProperty = MakeShared(lmoBaseProperty::defaultRgbaColor);
lmoBaseProperty* const lmoBaseProperty::defaultSelectedProperty =
    MakeShared(lmoBaseProperty::defaultSelectionColor);
lmoBaseProperty* const lmoBaseProperty::defaultHighlightedProperty =
    MakeShared(lmoBaseProperty::defaultHighlightColor);

lmoBaseProperty::lmoBaseProperty()
    : m_color{defaultRgbaColor[0], defaultRgbaColor[1], defaultRgbaColor[2], defaultRgbaColor[3]} {}

lmoBaseProperty::lmoBaseProperty(unsigned char red, unsigned char green, unsigned char blue,
                                 unsigned char alpha)
    : m_color{red, green, blue, alpha} {}

lmoBaseProperty::~lmoBaseProperty() = default;

// Neither the mode nor the state affects the colour here; DrawNode passes them on for overrides to
// use.
EnumLumoError lmoBaseProperty::Apply(EnumLumoDrawWhat, const lmoBaseState*) {
    float rgba[4];
    GetColor(rgba);
    glColor4fv(rgba);
    return LUMO_OK;
}

EnumLumoError lmoBaseProperty::DrawNode(lmoBaseNode* node, EnumLumoDrawWhat mode, unsigned char mask,
                                        const lmoBaseState* state) {
    if (!node) return LUMO_NULL_NODE;
    // White is what gets restored if the query writes nothing, as when no GL context is current.
    GLfloat saved[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, saved);
    // Must come after the save and before OnDraw, whose vertices take the colour current at that
    // moment.
    Apply(mode, state);
    const EnumLumoError result = node->OnDraw(mode, mask, state);
    glColor4fv(saved);
    return result;
}

void lmoBaseProperty::GetColor(float rgba[4]) const {
    ConvertColor(m_color, rgba);
}

void lmoBaseProperty::SetColor(const float rgba[4]) {
    ConvertColor(rgba, m_color);
}

void lmoBaseProperty::GetColor(unsigned char rgba[4]) const {
    for (int i = 0; i < 4; ++i)
        rgba[i] = m_color[i];
}

void lmoBaseProperty::SetColor(const unsigned char rgba[4]) {
    for (int i = 0; i < 4; ++i)
        m_color[i] = rgba[i];
}

// Maps 0 to 0.0 and 255 to 1.0; 128 becomes about 0.502.
void lmoBaseProperty::ConvertColor(const unsigned char in[4], float out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(in[i]) / 255.0f;
}

void lmoBaseProperty::ConvertColor(const float in[4], unsigned char out[4]) {
    for (int i = 0; i < 4; ++i) {
        // Out-of-range components (and NaN) clamp rather than overflow the byte.
        const float scaled = in[i] * 255.0f;
        // The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127. 1.5 gives
        // 255 and -0.2 gives 0; NaN fails both comparisons and also gives 0.
        out[i] = scaled >= 255.0f ? 255 : (scaled > 0.0f ? static_cast<unsigned char>(scaled) : 0);
    }
}
