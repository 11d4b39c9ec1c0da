/*
 * Loads two bodies into a library of its own and adds their facets to one voxel grid for
 * comparison. SetInputs has to succeed before Compute can.
 */
#include "pexVoxelComparison.h"

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

pexVoxelComparison::pexVoxelComparison() : m_library(std::make_unique<hvpexLibrary>()) {}

pexVoxelComparison::~pexVoxelComparison() = default;

pexVoxelComparison::Result pexVoxelComparison::SetInputs(const std::string& currentPath,
                                                         const std::string& basePath, double resolution) {
    // Replacing the library ends the bodies of the previous inputs, so both pointers are set anew
    // below.
    m_library = std::make_unique<hvpexLibrary>();
    m_grid = pexVoxelGrid();
    m_resolution = resolution;
    m_current = m_library->AddBody(0, nullptr, currentPath.c_str(), 1.0);
    m_base = m_library->AddBody(0, nullptr, basePath.c_str(), 1.0);
    // Both files are loaded before either is checked; if both fail, the current one is reported.
    if (!m_current) return kNoCurrentBody;
    if (!m_base) return kNoBaseBody;
    return kOk;
}

hvpexBox pexVoxelComparison::GetUnionBox() const {
    hvpexBoxUnionOf all;
    for (hvpexLibBody* body : {m_current, m_base}) {
        if (!body) continue;
        hvpexBox b;
        body->GetBoundingBox(b);
        all.Add(b);
    }
    return all.box;
}

pexVoxelComparison::Result pexVoxelComparison::Compute() {
    if (!m_current) return kNoCurrentBody;
    if (!m_base) return kNoBaseBody;
    hvpexBox box;
    m_base->GetBoundingBox(box);
    if (m_grid.Build(box, m_resolution) != 0) return kNoGrid;
    m_grid.AddBody(*m_current, 0);
    m_grid.AddBody(*m_base, 1);
    return kOk;
}
