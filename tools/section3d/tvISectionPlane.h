#pragma once
// The plane along which the section tools cut the model, with the bounding cube that keeps a plane moved
// step by step near the model and the square that shows it in the view.

#include "hvpexVec3.h"

class tvISectionPlane {
public:
    virtual ~tvISectionPlane() = default;

    virtual void GetPoint(hvpexVec3& out) const = 0;
    virtual void GetPoint(double out[3]) const = 0;
    virtual void GetNormal(hvpexVec3& out) const = 0;
    virtual void GetNormal(double out[3]) const = 0;
    virtual void SetPoint(const hvpexVec3& point) = 0;
    virtual void SetPoint(const double point[3]) = 0;
    // Stored as given: only creation normalises.
    virtual void SetNormal(const hvpexVec3& normal) = 0;
    virtual void SetNormal(const double normal[3]) = 0;
    virtual void ReverseNormal() = 0;
    // Inside the bounding cube enlarged 2.5 times, bounds included.
    virtual bool IsNearModel(const hvpexVec3& point) const = 0;
    virtual void ProjectPoint(const hvpexVec3& point, hvpexVec3& out) const = 0;
    // The display square's corners in order around it; false (outputs untouched, message 61562) when no
    // world axis gives a direction in the plane.
    virtual bool GetCorners(hvpexVec3& out1, hvpexVec3& out2, hvpexVec3& out3, hvpexVec3& out4) const = 0;
    // Takes the other plane's display size and cube; point and normal stay.
    virtual void CopyFrom(const tvISectionPlane& other) = 0;
};
