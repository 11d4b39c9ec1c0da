#pragma once

#include <vector>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "cadSolid.h"

// Meshes the shape with BRepMesh (in parallel) at the chordal deviation sag and the angle, then splits
// every triangle edge longer than step (when step > 0) in the face's parameter space, evaluating the new
// points on the surface; edges on the face's boundary are split on the edge curve, so that neighbouring
// faces split them alike. Fills one mesh per face with the surface's natural normals at the points.
bool cadOcctMeshFaces(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& faces, double sag,
                      double angle, double step, std::vector<cadFaceMesh>& out);
