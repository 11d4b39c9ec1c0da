#pragma once

#include <memory>
#include <vector>

class hvpexLibBody;
class hvpexLibrary;
class tvDisplayMesh;
class tvMeshBuilder;

// The display mesh of every facet of every body of the library, face by face: corners in the
// toolkit's order at the vertices' positions, the facet's unit normal, its display value, and hidden
// when the facet is marked visited or highlighted. The builder is reset first.
std::unique_ptr<tvDisplayMesh> tvBuildDisplayMesh(tvMeshBuilder& builder, const hvpexLibrary& library);

// The gap analysis' reference surface: the facets of the bodies given, each with its measured value (not
// its display value), hidden when it is marked visited.
std::unique_ptr<tvDisplayMesh> tvBuildReferenceDisplayMesh(tvMeshBuilder& builder,
                                                           const std::vector<hvpexLibBody*>& bodies);
