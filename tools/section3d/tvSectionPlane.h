#pragma once
// The section plane: a point, a normal, the display half-size (the model box's diagonal / 1.5) and a
// bounding cube around the model box. Made and destroyed only through the two factory functions.

#include "tvISectionPlane.h"

class tvSectionPlane : public tvISectionPlane {
public:
    void GetPoint(hvpexVec3& out) const override { out = m_point; }
    void GetPoint(double out[3]) const override;
    void GetNormal(hvpexVec3& out) const override { out = m_normal; }
    void GetNormal(double out[3]) const override;
    void SetPoint(const hvpexVec3& point) override { m_point = point; }
    void SetPoint(const double point[3]) override;
    void SetNormal(const hvpexVec3& normal) override { m_normal = normal; }
    void SetNormal(const double normal[3]) override;
    void ReverseNormal() override;
    bool IsNearModel(const hvpexVec3& point) const override;
    void ProjectPoint(const hvpexVec3& point, hvpexVec3& out) const override;
    bool GetCorners(hvpexVec3& out1, hvpexVec3& out2, hvpexVec3& out3, hvpexVec3& out4) const override;
    void CopyFrom(const tvISectionPlane& other) override;

    double GetHalfSize() const { return m_halfSize; }
    // Minimum x, y, z, then maximum x, y, z.
    const double* GetCube() const { return m_cube; }

private:
    friend void tvNewSectionPlane(tvSectionPlane** out, const hvpexVec3& point, const hvpexVec3& normal,
                                  const double box[6]);
    tvSectionPlane() = default;

    hvpexVec3 m_point{0, 0, 0};
    hvpexVec3 m_normal{0, 0, 1};
    double m_halfSize = 0.0;
    double m_cube[6] = {};
};

// Sets *out to a new plane (point copied, normal normalised, size and cube from the model box: minimum x,
// y, z, then maximum x, y, z), or to null when the normal is zero or not finite.
void tvNewSectionPlane(tvSectionPlane** out, const hvpexVec3& point, const hvpexVec3& normal,
                       const double box[6]);
// Deletes the plane when there is one; the pointer is null afterwards in every case.
void tvDeleteSectionPlane(tvSectionPlane** plane);

// The half extent of a box about its centre: the largest of the six centre distances, a later one
// counting only when it exceeds the current one by more than the fixed-point tolerance.
double tvBoxHalfExtent(const double box[6], double centre[3]);
