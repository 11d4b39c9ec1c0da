#pragma once

#include <memory>
#include <vector>

#include "cadSolid.h"

// Tessellates one result solid: chordal deviation sag, angle, and an optional maximum edge length (step).
class cadBodyTessellator {
public:
    cadBodyTessellator(std::shared_ptr<const cadSolid> solid, double sag, double angle);
    void SetStep(double step) { m_step = step; }
    // False when the solid cannot be tessellated.
    bool Run();
    // The mesh of face i after Run; null before, or outside the range.
    const cadFaceMesh* GetFace(int i) const;

private:
    std::shared_ptr<const cadSolid> m_solid;
    double m_sag;
    double m_angle;
    double m_step = 0.0;
    std::vector<cadFaceMesh> m_meshes;
};
