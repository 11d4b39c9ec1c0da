/*
 * Keeps a light's colours and position in memory and sends them to one fixed-function GL light.
 * The constructor reserves a GL light index and the destructor gives it back. Setters touch the
 * stored values alone, so a change reaches GL at the next Enable.
 */
#include "lmoLight.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

ILumoLight::~ILumoLight() = default;

namespace {

// Indices held by live lights. A counter decremented on destroy would let two live lights
// share a GL light; the lowest free index never does.
std::vector<bool>& UsedIndices() {
    static std::vector<bool> used;
    return used;
}

// With indices 0, 1 and 2 taken and 1 given back, the next light gets 1 and the one after it gets
// 3.
int TakeIndex() {
    auto& used = UsedIndices();
    const auto free = std::find(used.begin(), used.end(), false);
    // Worked out before push_back, which may invalidate the iterator.
    const auto index = static_cast<size_t>(free - used.begin());
    if (free == used.end())
        used.push_back(true);
    else
        *free = true;
    return static_cast<int>(index);
}

void FreeIndex(int index) {
    auto& used = UsedIndices();
    if (index >= 0 && static_cast<size_t>(index) < used.size()) used[static_cast<size_t>(index)] = false;
}

// A null source leaves the stored value untouched.
EnumLumoError Copy4(const float* from, float* to) {
    if (!from) return LUMO_NULL_ARGUMENT;
    std::copy(from, from + 4, to);
    return LUMO_OK;
}

// Returns the caller's pointer, so a null destination gives null back.
float* CopyOut(const float* from, float* to) {
    if (to) std::copy(from, from + 4, to);
    return to;
}

} // namespace

lmoLight::lmoLight() : m_lightName(GL_LIGHT0 + TakeIndex()) {}

// Gives back the index without any GL call, so no context need be current.
lmoLight::~lmoLight() {
    FreeIndex(m_lightName - GL_LIGHT0);
}

// Needs a current GL context. Construction succeeds whatever the index, so the limit is tested
// here: where GL offers 8 lights, index 8 is refused.
bool lmoLight::IsSupported() const {
    GLint supported = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &supported);
    return m_lightName - GL_LIGHT0 < supported;
}

EnumLumoError lmoLight::Enable() {
    if (!IsSupported()) return LUMO_INVALID_LIGHT;
    const auto light = static_cast<GLenum>(m_lightName);
    glLightfv(light, GL_AMBIENT, m_ambient);
    glLightfv(light, GL_DIFFUSE, m_diffuse);
    glLightfv(light, GL_SPECULAR, m_specular);
    // GL transforms the position by the model-view matrix current at this call, so that matrix
    // must be set before Enable.
    glLightfv(light, GL_POSITION, m_position);
    glEnable(light);
    return LUMO_OK;
}

EnumLumoError lmoLight::Disable() {
    if (!IsSupported()) return LUMO_INVALID_LIGHT;
    glDisable(static_cast<GLenum>(m_lightName));
    return LUMO_OK;
}

EnumLumoError lmoLight::SetAll(const float* position, const float* ambient, const float* diffuse,
                               const float* specular) {
    // All four setters run, in this order, before any result is looked at: a null argument does
    // not stop the others, and the first error is returned.
    const EnumLumoError results[] = {SetPosition(position), SetAmbient(ambient), SetDiffuse(diffuse),
                                     SetSpecular(specular)};
    for (EnumLumoError result : results)
        if (result != LUMO_OK) return result;
    return LUMO_OK;
}

EnumLumoError lmoLight::SetPosition(const float* position) {
    return Copy4(position, m_position);
}
float* lmoLight::GetPosition(float* position) const {
    return CopyOut(m_position, position);
}
EnumLumoError lmoLight::SetAmbient(const float* ambient) {
    return Copy4(ambient, m_ambient);
}
float* lmoLight::GetAmbient(float* ambient) const {
    return CopyOut(m_ambient, ambient);
}
EnumLumoError lmoLight::SetDiffuse(const float* diffuse) {
    return Copy4(diffuse, m_diffuse);
}
float* lmoLight::GetDiffuse(float* diffuse) const {
    return CopyOut(m_diffuse, diffuse);
}
EnumLumoError lmoLight::SetSpecular(const float* specular) {
    return Copy4(specular, m_specular);
}
float* lmoLight::GetSpecular(float* specular) const {
    return CopyOut(m_specular, specular);
}
