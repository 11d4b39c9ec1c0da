#pragma once
// The 2D section's profiles as the tool walks them: every edge of the outer loop (loop 0) and of each
// inner loop k (loop k + 1) of every section face of every body, with the four indices that name it; the
// edge statistics (zero counts on inner loops only); and the two
// text dumps (".sec2d", ".sec2dl").

#include "Sec3DDump.h"

#include <cstdio>
#include <string>

class hvpexEdge;
class hvpexLibBody;
class hvpexLibrary;
class hvpexLoop;
class hvpexSectionFace;

// The position of one profile edge: body (from 0), section face, loop (0 outer, k + 1 inner k), edge.
struct Sec2DEdgeName {
    int body = -1, face = -1, loop = -1, edge = -1;
    bool operator==(const Sec2DEdgeName&) const = default;
};

// The loop of a face by its loop number; null out of range.
hvpexLoop* Sec2DLoopOf(hvpexSectionFace* face, int loop);

// Every edge of every loop that has edges, outer loops before inner ones, face by face.
template <class Fn> void Sec2DForEachEdge(hvpexLibrary* library, Fn&& fn);

struct Sec2DStats {
    double min = 1e9, max = -1e9, average = 0.0;
    int count = 0;
};
// A display value counts when above 0 on an outer loop and at least 0 on an inner one.
Sec2DStats Sec2DComputeStats(hvpexLibrary* library);

// The edge a name stands for; null for any index out of range.
hvpexEdge* Sec2DFindEdge(hvpexLibrary* library, const Sec2DEdgeName& name);

struct Sec2DDumpInput {
    int operationCode = 0; // 0 one ray, 1 five rays, 2 sphere, 3 clearance
    Sec3DDumpInput plane;
    Sec2DStats stats;
};
void Sec2DWriteEdgeDump(std::FILE* out, const Sec2DDumpInput& input, hvpexLibrary* library);
void Sec2DWriteLoopDump(std::FILE* out, const Sec2DDumpInput& input, hvpexLibrary* library);
// The edge table, and the loop file beside it; false (neither written) when the edge file cannot be
// opened.
bool Sec2DWriteDumpFiles(const std::string& edgePath, const std::string& loopPath,
                         const Sec2DDumpInput& input, hvpexLibrary* library);

#include "Sec2DProfiles.inl"
