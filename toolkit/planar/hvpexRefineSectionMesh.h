#pragma once

#include "hvpexMeshRecord.h"

// One run of the surface mesh refiner on a mesh record (mode 0 refuses folded neighbours, mode 1 tolerates
// them): 1 with the refined mesh in out, 0 when the record is empty or invalid, the target is below
// kRefineMergeTol, a triangle is refused, the feature marking fails or the refinement stops with an error.
int hvpexRefineSurfaceMesh(const hvpexMeshRecord& mesh, double target, hvpexMeshRecord& out, int mode);

// Refines a section mesh towards the target length: mode 0, then mode 1 when that fails or throws. 1 only
// when the result has more triangles than the input; otherwise 0 and out is left empty.
int hvpexRefineSectionMesh(const hvpexMeshRecord& mesh, double target, hvpexMeshRecord& out);
