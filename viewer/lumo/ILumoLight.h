#pragma once

#include "lmoTypes.h"

// One OpenGL light. Every value is 4 floats.
class ILumoLight {
public:
    virtual ~ILumoLight();
    // Sends the colours and the position to the GL light and enables it; LUMO_INVALID_LIGHT
    // (and no GL change) when its index is beyond what the implementation supports.
    virtual EnumLumoError Enable() = 0;
    virtual EnumLumoError Disable() = 0;
    virtual EnumLumoError SetAll(const float* position, const float* ambient, const float* diffuse,
                                 const float* specular) = 0;
    virtual EnumLumoError SetPosition(const float* position) = 0;
    virtual float* GetPosition(float* position) const = 0;
    virtual EnumLumoError SetAmbient(const float* ambient) = 0;
    virtual float* GetAmbient(float* ambient) const = 0;
    virtual EnumLumoError SetDiffuse(const float* diffuse) = 0;
    virtual float* GetDiffuse(float* diffuse) const = 0;
    virtual EnumLumoError SetSpecular(const float* specular) = 0;
    virtual float* GetSpecular(float* specular) const = 0;
};
