// The facade's section runs, section-edge display passes and section picking.
#include "hvpexEdge.h"
#include "hvpexErrorCode.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"

namespace {

// Hands the edges of all section faces to fn, body by body, the outer loop of a face before its
// inner loops. A null impl or a null loop simply yields no calls, so the display and picking
// methods below need no check of their own.
template <class Fn> void ForEachSectionEdge(const hvpexLibraryImpl* impl, Fn fn) {
    if (!impl) return;
    for (int b = 0; b < impl->GetBodyCount(); ++b) {
        hvpexLibBody* body = impl->GetBody(b);
        for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
            hvpexSectionFace* face = body->GetSectionFace(i);
            auto loop = [&](hvpexLoop* l) {
                if (!l) return;
                for (int k = 0; k < l->GetEdgeCount(); ++k)
                    fn(l->GetEdge(k));
            };
            loop(face->GetOuterLoop());
            for (int k = 0; k < face->GetInnerLoopCount(); ++k)
                loop(face->GetInnerLoop(k));
        }
    }
}

// Forward unit scale of a section run, and its way back.
struct SectionScale {
    // Not owned and used without a null check, so a run has to test m_impl before it builds a
    // SectionScale.
    hvpexLibraryImpl* impl;

    // Takes the bodies to the working scale and adjusts the plane and size through the pointers
    // given, so the run must go on with those variables and not with the caller's originals. No
    // destructor reverses this: a run has to reach Undo on each path after construction.
    SectionScale(hvpexLibraryImpl* i, hvpexVec3* point, hvpexVec3* normal, double* size) : impl(i) {
        // Deleting the section faces resets every facet; done in model units, so that the reset measuring
        // points are the model's centroids and need no scaling back.
        for (int b = 0; b < impl->GetBodyCount(); ++b)
            impl->GetBody(b)->ClearSectionFaces();
        impl->ComputeUnitScale();
        impl->ApplyUnitScale(1, 0, nullptr);
        impl->ScaleQuery(point, normal, size);
    }
    // Only the section faces' results were measured at the scale; the ordinary faces' results were never
    // scaled forward and stay as they are.
    void Undo() {
        impl->ApplyUnitScale(0, 0, nullptr);
        double s = impl->GetUnitScale();
        // A scale of 1 needs no conversion, and the second test keeps 1.0 / s from dividing by
        // zero. With s = 4 the factor is 0.25, which takes a measured 8 back to 2.
        if (s == 1.0 || s <= 0.0) return;
        for (int b = 0; b < impl->GetBodyCount(); ++b) {
            hvpexLibBody* body = impl->GetBody(b);
            for (int i = 0; i < body->GetSectionFaceCount(); ++i)
                body->GetSectionFace(i)->ScaleWithResults(1.0 / s);
        }
    }
};

// 1005 only when the plane missed every body.
int MissRule(int result, int misses, int bodies) {
    // Of three bodies, two misses still give hvpexOK and three give the miss code; without bodies
    // the result is hvpexOK. A real failure passes through, however many bodies were missed.
    if (result == hvpexPlaneMissesBody || result == hvpexOK)
        return (bodies > 0 && misses == bodies) ? hvpexPlaneMissesBody : hvpexOK;
    return result;
}

} // namespace

int hvpexLibrary::RunSection2D(const hvpexVec3& point, const hvpexVec3& normal, double size, int circleMethod,
                               hvpexProgressFn progress) {
    if (!m_impl) return hvpexNoOwningBody;
    hvpexVec3 p = point, n = normal;
    SectionScale scale(m_impl, &p, &n, &size);
    int result = hvpexOK, misses = 0;
    const int count = m_impl->GetBodyCount();
    for (int b = 0; b < count; ++b) {
        hvpexLibBody* body = m_impl->GetBody(b);
        int rc = body->CutByPlane(p, n);
        if (rc == hvpexPlaneMissesBody) {
            ++misses;
            continue;
        }
        if (rc == 0) rc = body->MeasureSections2D(size, circleMethod, progress);
        // Leaves the loop instead of returning, so that Undo still runs. The bodies after the
        // failing one stay without section faces, as the constructor removed them.
        if (rc != 0) {
            result = rc;
            break;
        }
    }
    scale.Undo();
    return MissRule(result, misses, count);
}

// Works body by body like the 2D run, but meshes the new section faces and then runs the thickness
// operation on them; each step starts only if the one before gave 0.
int hvpexLibrary::RunSection3D(const hvpexVec3& point, const hvpexVec3& normal, double meshSize,
                               hvpexProgressFn progress) {
    if (!m_impl) return hvpexNoOwningBody;
    hvpexVec3 p = point, n = normal;
    SectionScale scale(m_impl, &p, &n, &meshSize);
    hvpexOperationParams params;
    SetProgressCallback(progress);
    int result = hvpexOK, misses = 0;
    const int count = m_impl->GetBodyCount();
    for (int b = 0; b < count; ++b) {
        hvpexLibBody* body = m_impl->GetBody(b);
        int rc = body->CutByPlane(p, n);
        if (rc == hvpexPlaneMissesBody) {
            ++misses;
            continue;
        }
        int facetCounter = 0;
        if (rc == 0) rc = body->MeshSectionFaces(&facetCounter, meshSize);
        if (rc == 0)
            rc = RunAnalysis(&params, &hvpexLibrary::OpSectionThickness, b, body->GetSectionFaceCount(),
                             nullptr, nullptr, 0);
        if (rc != 0) {
            result = rc;
            break;
        }
    }
    scale.Undo();
    return MissRule(result, misses, count);
}

void hvpexLibrary::ShowSectionEdgeThickness() {
    ForEachSectionEdge(m_impl, [](hvpexEdge* e) { e->SetDisplayValue(e->GetThickness()); });
}

void hvpexLibrary::ShowSectionContactDistance() {
    ForEachSectionEdge(m_impl, [](hvpexEdge* e) { e->SetDisplayValue(e->GetContactDistance()); });
}

// Contact distance is shown only when the flag is set and the operation is the sphere one; any
// other combination falls back to thickness.
void hvpexLibrary::ApplySectionDisplayMode(int flag, hvpexOperationFn operation) {
    if (flag && operation == &hvpexLibrary::OpSphereThickness)
        ShowSectionContactDistance();
    else
        ShowSectionEdgeThickness();
}

// Overwrites the contact distance stored on each edge, so ShowSectionContactDistance shows this
// offset afterwards. A middle point (0, 0, 0) and a measuring point (3, 4, 0) give 5.
void hvpexLibrary::ComputeSectionEdgeOffsets() {
    ForEachSectionEdge(m_impl, [](hvpexEdge* e) {
        hvpexVec3 mid, m;
        e->GetMidPoint(mid);
        e->GetMeasurePoint(m);
        e->SetContactDistance((mid - m).Length());
    });
}

// Compares distances to the edges' middle points, so a long edge passing close to the point can
// lose to a short one. Returns null when there are no section edges or all lie beyond the starting
// limit of 1e11.
hvpexEdge* hvpexLibrary::FindNearestSectionEdge(const hvpexVec3& point) {
    hvpexEdge* best = nullptr;
    double bestDistance = 1e11;
    ForEachSectionEdge(m_impl, [&](hvpexEdge* e) {
        hvpexVec3 mid;
        e->GetMidPoint(mid);
        double d = (mid - point).Length();
        if (d <= bestDistance) { // of equally near edges the later one wins
            bestDistance = d;
            best = e;
        }
    });
    return best;
}
