#pragma once

#include <memory>

class hvpexLibrary;
class tvDisplayMesh;
class tvMeshBuilder;

// The display mesh of every facet of every body of the library, face by face: corners in the
// toolkit's order at the vertices' positions, the facet's unit normal, its display value, and hidden
// when the facet is marked visited or highlighted. The builder is reset first.
std::unique_ptr<tvDisplayMesh> tvBuildDisplayMesh(tvMeshBuilder& builder, const hvpexLibrary& library);
