// 2D thickness of a section face's loops.
#include <algorithm>
#include <memory>
#include <vector>

#include "hvpex2DThickness.h"
#include "hvpexEdge.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexPlaneFrame.h"
#include "hvpexSectionFace.h"

// Measures the face's edges on copies of its loops laid into the face's plane, then writes each
// thickness and measuring point back to the edge with the same index. Returns 1 before anything is
// written back when the measurement reports 1; every other path returns 0, including a face whose
// outer loop is absent or has no points.
int hvpexSectionFace::Compute2DThickness(hvpexProgressFn progress, int faceIndex, int circleMethod,
                                         double size) {
    m_lastSize = size;
    hvpexVec3 normal;
    GetNormal(normal);
    PrepareLoops(normal, size);
    hvpexLoop* outer = GetOuterLoop();
    if (!outer || outer->GetPointCount() == 0) return 0;

    std::vector<hvpexLoop*> sources{outer};
    for (int k = 0; k < GetInnerLoopCount(); ++k)
        if (hvpexLoop* inner = GetInnerLoop(k)) sources.push_back(inner);

    // Working copies in plane coordinates, so the face's loops keep their results until the pass completes.
    hvpexPlaneFrame frame;
    // The first outer point is the frame's origin, so the check for an empty outer loop has to
    // come first.
    frame.Set(normal, outer->GetPointVec(0));
    // Owns the copies while the work list holds plain pointers; growing the vector moves the
    // owners, not the loops.
    std::vector<std::unique_ptr<hvpexLoop>> copies;
    hvpexLoopList work;
    for (hvpexLoop* source : sources) {
        copies.push_back(std::make_unique<hvpexLoop>());
        hvpexLoop& copy = *copies.back();
        source->CopyToPlane(frame, copy);
        copy.BuildEdges();
        copy.FindConcavePoints();
        work.Add(&copy);
    }

    hvpexRectangle rect;
    work.GetBoundingRectangle(rect);
    if (rect.GetWidth() > 0.0 && rect.GetHeight() > 0.0 &&
        hvpexMeasure2DEdges(work, rect, progress, faceIndex, circleMethod) == 1)
        return 1;

    for (size_t l = 0; l < sources.size(); ++l) {
        hvpexLoop* source = sources[l];
        const hvpexLoop& copy = *copies[l];
        // Pairing by index needs both loops to keep their edges in the same order.
        int n = std::min(source->GetEdgeCount(), copy.GetEdgeCount());
        for (int k = 0; k < n; ++k) {
            const hvpexEdge* measured = copy.GetEdge(k);
            hvpexEdge* edge = source->GetEdge(k);
            edge->SetThickness(measured->GetStoredThickness());
            hvpexVec3 planePoint, world;
            measured->GetMeasurePoint(planePoint);
            frame.ToWorld(planePoint, world);
            edge->SetMeasurePoint(world);
        }
    }
    return 0;
}
