#pragma once

#include <memory>

#include "hvpexRefineMesh.h"

struct hvpexRefineVertex;

// Refines a triangle mesh towards a target edge length: edges much longer than the target are split at
// their midpoints level by level, and diagonals are swapped to lower large angles; feature edges (the mesh
// boundary and folds sharper than the feature angle) stay. Writes short progress lines to standard output.
class hvpexMeshRefiner {
public:
    // Beyond this many elements a refinement stops with an error instead of exhausting memory.
    static constexpr int kMaxElements = 8000000;
    // Refine results below zero.
    static constexpr double kBadTarget = -1.0;
    static constexpr double kTooManyElements = -2.0;

    hvpexMeshRefiner();
    ~hvpexMeshRefiner();
    hvpexMeshRefiner(const hvpexMeshRefiner&) = delete;
    hvpexMeshRefiner& operator=(const hvpexMeshRefiner&) = delete;

    hvpexRefineMesh& GetMesh() { return *m_mesh; }
    // 1 (refused) for a repeated corner or an edge that would get a third triangle.
    int AddTriangle(hvpexRefineVertex* a, hvpexRefineVertex* b, hvpexRefineVertex* c);
    // 0, or -1 for a target that is not a positive length.
    int SetTargetLength(double target);
    double GetTargetLength() const { return m_target; }
    void SetFeatureAngle(double degrees) { m_featureAngle = degrees; }
    void SetMaxElements(int n) { m_maxElements = n; }
    double GetFeatureAngle() const { return m_featureAngle; }

    // Mode 0 refuses folded neighbours; mode 1 ignores edges of badly skewed triangles. The count of feature
    // edges, or -1 for inconsistently oriented (or, in mode 0, folded) neighbours.
    int MarkFeatureEdges(int mode);
    // The share of sliver elements afterwards, or kBadTarget / kTooManyElements.
    double Refine(int mode);
    // Edges marked in this pass, or -1 (nothing split) when splitting them would pass the element limit.
    int RefinePass();
    int SwapPasses(int maxPasses);
    // Clears the feature mark between sliver triangles whose normals differ by less than the angle.
    void RelaxFeatureEdges(double degrees);
    int CountSlivers() const;

private:
    std::unique_ptr<hvpexRefineMesh> m_mesh;
    double m_featureAngle = 2.0;
    double m_target = 0.0;
    int m_maxElements = kMaxElements;
};
