#include "hvpexTestSections.h"

#include <iterator>

#include "hvpexEdge.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"

namespace hvpexTest {

SectionState SectionStateOf(hvpexLibBody* body) {
    SectionState st;
    auto put = [&st](const hvpexVec3& p) { st.points.insert(st.points.end(), {p.x, p.y, p.z}); };
    auto loop = [&](hvpexLoop* l) {
        if (!l) return;
        for (int k = 0; k < l->GetPointCount(); ++k)
            put(l->GetPointVec(k));
        double box[6];
        l->GetBoundingBox(box);
        st.points.insert(st.points.end(), std::begin(box), std::end(box));
        for (int k = 0; k < l->GetEdgeCount(); ++k) {
            const hvpexEdge* e = l->GetEdge(k);
            st.results.insert(st.results.end(), {e->GetStoredThickness(), e->GetContactDistance()});
            hvpexVec3 m;
            e->GetMeasurePoint(m);
            put(e->GetStart());
            put(e->GetEnd());
            put(m);
        }
    };
    for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
        hvpexSectionFace* face = body->GetSectionFace(i);
        loop(face->GetOuterLoop());
        for (int k = 0; k < face->GetInnerLoopCount(); ++k)
            loop(face->GetInnerLoop(k));
        for (int k = 0; k < face->GetVertexCount(); ++k)
            put(face->GetLocalVertex(k)->Position());
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            hvpexLibFacet* f = face->GetFacet(k);
            st.results.insert(st.results.end(), {f->GetThickness(), f->GetContactDistance()});
            put(f->Centroid());
            put(f->MeasurePoint());
        }
    }
    return st;
}

} // namespace hvpexTest
