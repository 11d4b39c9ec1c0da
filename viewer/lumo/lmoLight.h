/*
 * A fixed-function GL light that holds its own parameters and a reserved light index for its whole
 * life. Values are set first and take effect through Enable, which like Disable needs a current GL
 * context.
 */
#pragma once

#include "ILumoLight.h"

class lmoLight : public ILumoLight {
public:
    // Takes the lowest GL light index that no live light holds.
    lmoLight();
    ~lmoLight() override;
    // A copy would hold the same index, and destroying either would free it for a third light.
    lmoLight(const lmoLight&) = delete;
    lmoLight& operator=(const lmoLight&) = delete;

    EnumLumoError Enable() override;
    EnumLumoError Disable() override;
    EnumLumoError SetAll(const float* position, const float* ambient, const float* diffuse,
                         const float* specular) override;
    EnumLumoError SetPosition(const float* position) override;
    float* GetPosition(float* position) const override;
    EnumLumoError SetAmbient(const float* ambient) override;
    float* GetAmbient(float* ambient) const override;
    EnumLumoError SetDiffuse(const float* diffuse) override;
    float* GetDiffuse(float* diffuse) const override;
    EnumLumoError SetSpecular(const float* specular) override;
    float* GetSpecular(float* specular) const override;

    // GL_LIGHT0 + index.
    int GetLightName() const { return m_lightName; }

private:
    bool IsSupported() const;

    int m_lightName;
    // The last component is 0, which makes the light directional: GL reads the first three as a
    // direction.
    float m_position[4] = {0.5f, 0.5f, 1.0f, 0.0f};
    float m_ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // GL itself starts only its light 0 with white diffuse and specular.
    float m_diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
