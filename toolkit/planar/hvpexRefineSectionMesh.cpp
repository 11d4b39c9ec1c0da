/*
 * Refines a triangle mesh record towards a target edge length and writes the result to another
 * record. hvpexRefineSurfaceMesh validates the input, loads it into a refiner, runs up to three
 * passes with growing feature angles and copies the mesh out. hvpexRefineSectionMesh tries that in
 * two modes and keeps only a result that gained triangles.
 */
#include "hvpexRefineSectionMesh.h"

#include <cmath>
#include <memory>
#include <vector>

#include "hvpexMeshRefiner.h"
#include "hvpexRefineElement.h"
#include "hvpexRefineVertex.h"

int hvpexRefineSurfaceMesh(const hvpexMeshRecord& mesh, double target, hvpexMeshRecord& out, int mode) {
    const int np = mesh.GetPointCount(), nt = mesh.GetTriangleCount();
    // The negated comparison also rejects a NaN target.
    if (np == 0 || nt == 0 || !(target >= kRefineMergeTol) || !std::isfinite(target)) return 0;
    for (double c : mesh.points)
        if (!std::isfinite(c)) return 0;
    for (int i : mesh.indices)
        if (i < 0 || i >= np) return 0;

    // Owned here so that every way out, an exception included, frees it.
    auto refiner = std::make_unique<hvpexMeshRefiner>();
    hvpexRefineMesh& rm = refiner->GetMesh();
    rm.SetTolerance(kRefineMergeTol);
    // Maps input indices to mesh vertices; several may share one vertex after merging within the
    // tolerance.
    std::vector<hvpexRefineVertex*> vertices(np);
    for (int i = 0; i < np; ++i)
        vertices[i] =
            rm.FindOrAddVertex(hvpexVec3(mesh.points[3 * i], mesh.points[3 * i + 1], mesh.points[3 * i + 2]));
    for (int t = 0; t < nt; ++t)
        if (refiner->AddTriangle(vertices[mesh.indices[3 * t]], vertices[mesh.indices[3 * t + 1]],
                                 vertices[mesh.indices[3 * t + 2]]))
            return 0;
    // Must follow the last AddTriangle, which needs the edge lists; it also drops the merge hash.
    rm.ReleaseVertexEdgeLists();
    if (refiner->SetTargetLength(target)) return 0;
    refiner->SetFeatureAngle(2.0);
    if (refiner->MarkFeatureEdges(mode) < 0) return 0;
    double share = refiner->Refine(mode);
    if (share < 0.0) return 0;
    // A share of 0.08 after the first pass relaxes the features to 5 and runs again; 0.03 then
    // ends it. The third pass is only checked for an error.
    if (share > 0.05) {
        refiner->RelaxFeatureEdges(5.0);
        share = refiner->Refine(mode);
        if (share < 0.0) return 0;
        if (share > 0.05) {
            refiner->RelaxFeatureEdges(10.0);
            if (refiner->Refine(mode) < 0.0) return 0;
        }
    }
    out.Clear();
    out.points.reserve(3 * static_cast<size_t>(rm.GetVertexCount()));
    // Points are written in index order, so vertex indices serve directly as point indices of the
    // output.
    for (int i = 0; i < rm.GetVertexCount(); ++i) {
        const hvpexVec3& p = rm.GetVertex(i)->position;
        out.AddPoint(p.x, p.y, p.z);
    }
    out.indices.reserve(3 * static_cast<size_t>(rm.GetElementCount()));
    for (int i = 0; i < rm.GetElementCount(); ++i) {
        const hvpexRefineElement* t = rm.GetElement(i);
        out.AddTriangle(t->corners[0]->index, t->corners[1]->index, t->corners[2]->index);
    }
    return 1;
}

int hvpexRefineSectionMesh(const hvpexMeshRecord& mesh, double target, hvpexMeshRecord& out) {
    int rc = 0;
    for (int mode = 0; mode < 2 && !rc; ++mode) {
        // Removes what a failed attempt may have left. It also means out must not be the same
        // record as mesh, or the input would be emptied.
        out.Clear();
        try {
            rc = hvpexRefineSurfaceMesh(mesh, target, out, mode);
        } catch (...) {
            rc = 0; // memory exhaustion: a failed refinement, not a failed section
        }
    }
    // A successful mode 0 ends the loop, so a result without extra triangles is dropped without
    // trying mode 1.
    if (!rc || out.GetTriangleCount() <= mesh.GetTriangleCount()) {
        out.Clear();
        return 0;
    }
    return rc;
}
