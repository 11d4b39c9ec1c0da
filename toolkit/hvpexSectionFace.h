#pragma once

#include "hvpexLibFace.h"
#include "hvpexOperationParams.h"

// Planar region that a section plane cuts out of a body: loops in the plane and, once meshed, facets.
class hvpexSectionFace : public hvpexLibFace {
public:
    hvpexSectionFace(int index, hvpexLibBody* body, const hvpexVec3& normal, int selected);
    ~hvpexSectionFace() override;

    void GetNormal(hvpexVec3& out) override { out = m_normal; }
    double GetLastSize() override { return m_lastSize; }

    // Meshing with refinement; 0 or the triangulation's code.
    virtual int Mesh(int* facetCounter, double size);
    virtual int Compute2DThickness(hvpexProgressFn progress, int faceIndex, int circleMethod, double size);
    virtual int IsMeanEdgeBelow(double factor);

    void PrepareLoops(const hvpexVec3& normal, double size);
    void ScaleGeometry(double factor);
    void ScaleSectionResults(double factor);

protected:
    hvpexVec3 m_normal;
    double m_lastSize = -1.0;
};
