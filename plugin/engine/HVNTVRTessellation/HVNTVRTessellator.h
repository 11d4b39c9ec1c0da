#pragma once

#include <memory>
#include <vector>

#include "HVNTVRGeomData.h"
#include "cadSolid.h"

// What to tessellate: resolution mode and values, and which faces count as selected.
struct HVNTVRTessRequest {
    int resolutionMode = 0;
    double resolution = 0.0;
    double step = 0.0;
    double sag = 0.0;
    int selectionMode = 0; // 0 bodies, 1 faces, 2 feature faces
    // The chosen faces (modes 1 and 2), as (solid, face index).
    std::vector<std::pair<const cadSolid*, int>> faces;
};

// Turns result solids into the geometry containers: oriented facets, surface data, selection flags and
// surface groups. A body that cannot be analysed (no volume) gets a record without faces and a message.
class HVNTVRTessellator {
public:
    // Fills data with one part holding one body per solid (null entries stay empty); false when a body's
    // tessellation failed (its record stays empty, the others are filled).
    bool Run(const std::vector<std::shared_ptr<const cadSolid>>& bodies, const HVNTVRTessRequest& request,
             HVNTVRDataGeom& data);

private:
    bool TessellateBody(const cadSolid& solid, const HVNTVRTessRequest& request, HVNTVRGeomBody& body,
                        int& triangles);
    void AssignSurfaceGroups(HVNTVRGeomBody& body, const std::vector<int>& tags);
    int m_nextGroup = 0;
};
