#pragma once
// The two bodies of a voxel comparison, each read from a body file with per-facet thickness into a
// toolkit library of its own, and their voxel grid over the base body's box.

#include "hvpexBox.h"
#include "pexVoxelGrid.h"

#include <memory>
#include <string>

class hvpexLibBody;
class hvpexLibrary;

class pexVoxelComparison {
public:
    enum Result { kOk = 0, kNoCurrentBody = 1, kNoBaseBody = 2, kNoGrid = 3 };

    pexVoxelComparison();
    ~pexVoxelComparison();
    pexVoxelComparison(const pexVoxelComparison&) = delete;
    pexVoxelComparison& operator=(const pexVoxelComparison&) = delete;

    // Loads both files (by extension); kNoCurrentBody or kNoBaseBody when one yields no body.
    Result SetInputs(const std::string& currentPath, const std::string& basePath, double resolution);
    // The grid over the base body's box, then the current body's facets (index 0) and the base body's
    // (index 1). kNoGrid when the base body's box has no extent.
    Result Compute();
    // The union of both bodies' boxes (for the document's scenes).
    hvpexBox GetUnionBox() const;
    void GetRange(double& min, double& max) const { m_grid.GetRange(min, max); }

    const pexVoxelGrid& Grid() const { return m_grid; }
    double Resolution() const { return m_resolution; }

private:
    std::unique_ptr<hvpexLibrary> m_library;
    pexVoxelGrid m_grid;
    hvpexLibBody* m_current = nullptr; // in m_library
    hvpexLibBody* m_base = nullptr;    // in m_library
    double m_resolution = 5.0;
};
