/*
 * Flattens a body into a facet list, fills grids from that list, and scans the same list by brute
 * force to give the answers the grids' ray casts are compared with. Grids and scans both take the
 * facets in the order Facets returns, so a tie in distance can be settled the same way on both
 * sides. The soup functions return changed copies to build bodies from, and ScopedEnv changes the
 * process environment for one block.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hvpexGeometry.h"
#include "hvpexGrid.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexRayTriangles.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

// Shared by the grid and operation tests.
namespace hvpexGridTest {

// Lists facets face by face, in index order. The pointers are the body's own, so the body must
// outlive the list and any grid filled from it.
inline std::vector<hvpexLibFacet*> Facets(hvpexLibBody* body) {
    std::vector<hvpexLibFacet*> out;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
            out.push_back(body->GetFace(i)->GetFacet(k));
    return out;
}

// A grid of the type over every facet of the body, finished.
inline std::unique_ptr<hvpexGrid> MakeGrid(hvpexLibBody* body, int type, double cellSize) {
    std::unique_ptr<hvpexGrid> grid(hvpexCreateGrid(body, cellSize, type));
    // A null grid goes back to the caller, who has to test it before use.
    if (!grid) return grid;
    for (hvpexLibFacet* f : Facets(body))
        grid->Insert(f);
    grid->Finalize(nullptr);
    return grid;
}

// Moves every corner by a smooth function of its position, so shared corners stay shared.
inline hvpexTest::Soup Jitter(const hvpexTest::Soup& soup, double amplitude) {
    hvpexTest::Soup out = soup;
    auto move = [&](hvpexVec3 p) {
        double a = std::sin(12.9898 * p.x + 78.233 * p.y + 37.719 * p.z) * 43758.5453;
        double b = std::sin(39.3468 * p.x + 11.135 * p.y + 83.155 * p.z) * 24634.6345;
        double c = std::sin(73.156 * p.x + 52.235 * p.y + 9.151 * p.z) * 56445.2345;
        // Keeps only the fractional part, shifted to -0.5 up to 0.5, so an amplitude of 0.05 moves
        // a corner at most 0.025 along each axis. Corners with identical coordinates get identical
        // shifts.
        auto frac = [](double v) { return v - std::floor(v) - 0.5; };
        return p + hvpexVec3(frac(a), frac(b), frac(c)) * amplitude;
    };
    for (auto& t : out.triangles)
        for (auto& p : t)
            p = move(p);
    return out;
}

// faceOffset keeps face ids apart before a Merge: with an offset of 6, ids 0 to 5 become 6 to 11.
inline hvpexTest::Soup Translate(const hvpexTest::Soup& soup, const hvpexVec3& offset, int faceOffset) {
    hvpexTest::Soup out;
    for (size_t i = 0; i < soup.Size(); ++i) {
        const auto& t = soup.triangles[i];
        out.Add(t[0] + offset, t[1] + offset, t[2] + offset, soup.faceIds[i] + faceOffset);
    }
    return out;
}

// Face ids of b are kept as they are, so an id used in both soups ends up on triangles of both.
inline hvpexTest::Soup Merge(const hvpexTest::Soup& a, const hvpexTest::Soup& b) {
    hvpexTest::Soup out = a;
    for (size_t i = 0; i < b.Size(); ++i)
        out.Add(b.triangles[i][0], b.triangles[i][1], b.triangles[i][2], b.faceIds[i]);
    return out;
}

// The nearest hit over all facets in order (strictly nearer wins), as the facets' own test gives it.
inline hvpexLibFacet* BruteNearest(const std::vector<hvpexLibFacet*>& facets, const hvpexVec3& o,
                                   const hvpexVec3& d, hvpexLibFacet* exclude, double* best) {
    *best = 1e9;
    hvpexLibFacet* found = nullptr;
    for (hvpexLibFacet* f : facets) {
        if (f == exclude) continue;
        double sq = f->RayHit(o, d);
        // A negative result counts as no hit. With distances 5, 3, 3 the second facet is kept,
        // since the third is not strictly nearer. Without a hit, *best stays 1e9 and null is
        // returned.
        if (sq >= 0.0 && sq < *best) {
            *best = sq;
            found = f;
        }
    }
    return found;
}

// Takes no facet to exclude, so a facet holding the origin can be returned if its own test reports
// a hit.
inline hvpexLibFacet* BruteFarthest(const std::vector<hvpexLibFacet*>& facets, const hvpexVec3& o,
                                    const hvpexVec3& d, double* best) {
    *best = -1e9;
    hvpexLibFacet* found = nullptr;
    for (hvpexLibFacet* f : facets) {
        double sq = f->RayHit(o, d);
        if (sq >= 0.0 && sq > *best) {
            *best = sq;
            found = f;
        }
    }
    return found;
}

using hvpexTest::Random;

// A kd-tree grid over every facet of the body, finished.
inline std::unique_ptr<hvpexKdTreeGrid> MakeKdTree(hvpexLibBody* body) {
    auto g = std::make_unique<hvpexKdTreeGrid>(body);
    for (hvpexLibFacet* f : Facets(body))
        g->Insert(f);
    g->Finalize(nullptr);
    return g;
}

// An environment variable set (or, with null, removed) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied because setenv or unsetenv may invalidate the pointer getenv returned.
        if (old) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* m_name;
    // Tells a variable that was unset from one set to an empty string.
    bool m_had = false;
    std::string m_old;
};

} // namespace hvpexGridTest
