/*
 * Passes the toolkit's calls on to one implementation object and adds the passes that need only
 * the bodies' own accessors: filling display values and finding the nearest facet. The object is
 * made without throwing, so it may be null, and the methods that use it then return an error code,
 * null or zero, or do nothing. A display pass copies results already held by the facets, so it
 * belongs after the analysis whose values it shows. Work in scaled units is bracketed: the scale
 * is computed, applied to a body, and undone afterwards.
 */
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"

#include <new>

#include "hvpexLibBody.h"
#include "hvpexSectionFace.h"
#include "hvpexThreads.h"

hvpexLibrary::hvpexLibrary() : m_impl(new (std::nothrow) hvpexLibraryImpl) {}

hvpexLibrary::~hvpexLibrary() {
    delete m_impl;
    m_impl = nullptr;
}

hvpexLibBody* hvpexLibrary::AddBody(int id, hvpexLibBody* source, const char* file, double scale) {
    return m_impl ? m_impl->AddBody(id, source, file, scale) : nullptr;
}

hvpexLibBody* hvpexLibrary::GetBody(int index) const {
    return m_impl ? m_impl->GetBody(index) : nullptr;
}

int hvpexLibrary::GetBodyCount() const {
    return m_impl ? m_impl->GetBodyCount() : 0;
}

// The five operations are static and use no library object: everything they work on comes in
// through the facet and the parameters.
int hvpexLibrary::Op1RayThickness(hvpexLibFacet* f, const hvpexOperationParams* p) {
    return hvpexLibraryImpl::Run1Ray(f, p);
}
int hvpexLibrary::Op5RayThickness(hvpexLibFacet* f, const hvpexOperationParams* p) {
    return hvpexLibraryImpl::Run5Ray(f, p);
}
int hvpexLibrary::OpSphereThickness(hvpexLibFacet* f, const hvpexOperationParams* p) {
    return hvpexLibraryImpl::RunSphere(f, p);
}
int hvpexLibrary::OpSphereClearance(hvpexLibFacet* f, const hvpexOperationParams* p) {
    return hvpexLibraryImpl::RunClearance(f, p);
}
int hvpexLibrary::OpSectionThickness(hvpexLibFacet* f, const hvpexOperationParams* p) {
    return hvpexLibraryImpl::RunSection(f, p);
}

int hvpexLibrary::RunAnalysis(const hvpexOperationParams* params, hvpexOperationFn operation, int bodyIndex,
                              int faceCount, const int* faceIndices, const hvpexBox* filter, int reserved) {
    (void)reserved;
    // The same code stands for a failed allocation here and in RunGapAnalysis, so a caller sees an
    // error rather than a run with no results.
    if (!m_impl) return hvpexNoOwningBody;
    return m_impl->RunAnalysis(params, operation, bodyIndex, faceCount, faceIndices, filter);
}

int hvpexLibrary::RunGapAnalysis(hvpexLibBody** setA, int countA, hvpexLibBody** setB, int countB,
                                 double distance) {
    if (!m_impl) return hvpexNoOwningBody;
    // The flag lives for this one call and starts at 0, so a cancelled run does not carry over
    // into the next.
    std::atomic<int> cancel{0};
    return m_impl->RunGapAnalysis(setA, countA, setB, countB, distance,
                                  hvpexProgressContext(m_impl->GetProgressCallback()), &cancel);
}

int hvpexLibrary::BuildSphereGrids() {
    if (!m_impl || m_impl->GetBodyCount() == 0) return -1;
    // The scale must be computed before the loop applies it. Each body is scaled only while its
    // own grid is prepared, so the bodies are never all in scaled units together.
    m_impl->ComputeUnitScale();
    int result = 0;
    for (int i = 0; i < m_impl->GetBodyCount(); ++i) {
        hvpexLibBody* body = m_impl->GetBody(i);
        m_impl->ApplyUnitScale(1, 0, body);
        int rc = body->PrepareGrid(hvpexOpSphere, 0.0);
        // Undo the scale of this body whatever happened, so a failure leaves it in model units.
        m_impl->ApplyUnitScale(0, 0, body);
        if (rc != 0) {
            result = -1;
            // The first failure ends the loop: bodies before this one have been prepared, and
            // those after it are not touched.
            break;
        }
    }
    return result;
}

hvpexProgressFn hvpexLibrary::SetProgressCallback(hvpexProgressFn fn) {
    if (!m_impl) return nullptr;
    m_impl->SetProgressCallback(fn);
    // Read back after the setting, so a caller that wants to restore the former callback must have
    // kept it itself.
    return m_impl->GetProgressCallback();
}

// The body stays scaled until UndoUnitScale is called for it. The undo does not compute the scale
// again but relies on the one the implementation holds.
void hvpexLibrary::ApplyUnitScale(hvpexLibBody* body) {
    if (!m_impl) return;
    m_impl->ComputeUnitScale();
    m_impl->ApplyUnitScale(1, 0, body);
}

void hvpexLibrary::UndoUnitScale(int withResults, hvpexLibBody* body) {
    if (m_impl) m_impl->ApplyUnitScale(0, withResults, body);
}

void hvpexLibrary::ResetResults() {
    if (m_impl) m_impl->ResetAllResults();
}

namespace {

// Runs on the calling thread in body and then face order, so fn may write to shared state. A null
// implementation counts as having no faces.
template <class Fn> void ForEachFace(const hvpexLibraryImpl* impl, Fn fn) {
    if (!impl) return;
    for (int b = 0; b < impl->GetBodyCount(); ++b) {
        hvpexLibBody* body = impl->GetBody(b);
        for (int i = 0; i < body->GetFaceCount(); ++i)
            fn(body->GetFace(i));
    }
}

template <class Fn> void ForEachFacet(const hvpexLibraryImpl* impl, Fn fn) {
    ForEachFace(impl, [&](hvpexLibFace* face) {
        for (int k = 0; k < face->GetFacetCount(); ++k)
            fn(face->GetFacet(k));
    });
}

} // namespace

void hvpexLibrary::ClassifyFacetHits(int mode) {
    if (m_impl) m_impl->ClassifyFacetHits(mode);
}

void hvpexLibrary::ShowThickness(int highlight) {
    ForEachFacet(m_impl, [&](hvpexLibFacet* f) {
        f->SetDisplayValue(f->GetThickness());
        // The flag is written for each facet, so a highlight of 0 also clears what an earlier pass
        // had set.
        f->SetHighlight(highlight && (f->GetEdgeFlag() || f->GetSteepFlag()));
    });
}

void hvpexLibrary::ShowContactDistance(int highlight) {
    ForEachFacet(m_impl, [&](hvpexLibFacet* f) {
        f->SetDisplayValue(f->GetContactDistance());
        f->SetHighlight(highlight && f->GetEdgeFlag());
    });
}

// The two variation passes leave the highlight flags alone, so facets keep those of the last
// thickness or contact pass.
void hvpexLibrary::ShowThicknessVariation() {
    ForEachFacet(m_impl, [](hvpexLibFacet* f) { f->SetDisplayValue(f->GetThicknessVariation()); });
}

void hvpexLibrary::ShowContactVariation() {
    ForEachFacet(m_impl, [](hvpexLibFacet* f) { f->SetDisplayValue(f->GetContactVariation()); });
}

// Section faces are listed by the body separately from its faces, so ForEachFacet does not reach
// them and this pass has its own loops.
void hvpexLibrary::ShowSectionFacetThickness() {
    if (!m_impl) return;
    for (int b = 0; b < m_impl->GetBodyCount(); ++b) {
        hvpexLibBody* body = m_impl->GetBody(b);
        for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
            hvpexSectionFace* face = body->GetSectionFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                face->GetFacet(k)->SetDisplayValue(face->GetFacet(k)->GetThickness());
        }
    }
}

void hvpexLibrary::ApplyDisplayMode(const hvpexOperationParams* params) {
    if (!params) return;
    // Variation is tested first and contact second. With both set the contact variation is shown,
    // with neither the plain thickness, and highlight counts only when variation is off.
    if (params->variationDisplay) {
        if (params->contactDisplay)
            ShowContactVariation();
        else
            ShowThicknessVariation();
    } else if (params->contactDisplay) {
        ShowContactDistance(params->highlight);
    } else {
        ShowThickness(params->highlight);
    }
}

hvpexLibFacet* hvpexLibrary::FindNearestFacet(const hvpexVec3& point) {
    if (!m_impl) return nullptr;
    hvpexLibFacet* best = nullptr;
    // The best distance is carried from body to body, so the result is the nearest over all of
    // them. A facet farther away than this start value is not found, and null comes back when no
    // candidate qualifies.
    double bestDistance = 1e11;
    for (int b = 0; b < m_impl->GetBodyCount(); ++b) {
        hvpexLibBody* body = m_impl->GetBody(b);
        // The pick grid has to be built before the near facets are collected. Only those
        // candidates are compared, not the whole body.
        body->BuildPickGrid();
        hvpexPtrArray near;
        body->CollectNearFacets(point, &near);
        for (int i = 0; i < near.GetCount(); ++i) {
            hvpexLibFacet* f = near.At<hvpexLibFacet>(i);
            // Distance is taken to the centroid, not to the surface: a point lying on a corner of
            // a large facet can be nearer to a small neighbour's centroid and pick that one.
            double d = (f->Centroid() - point).Length();
            if (d <= bestDistance) { // of equally near candidates the later one wins
                bestDistance = d;
                best = f;
            }
        }
    }
    return best;
}

// Tries every section facet of every body without a grid, so the time grows with their number.
// Distance and ties work as in FindNearestFacet: with two centroids both 2.0 away, the one visited
// later is returned.
hvpexLibFacet* hvpexLibrary::FindNearestSectionFacet(const hvpexVec3& point) {
    if (!m_impl) return nullptr;
    hvpexLibFacet* best = nullptr;
    double bestDistance = 1e11;
    for (int b = 0; b < m_impl->GetBodyCount(); ++b) {
        hvpexLibBody* body = m_impl->GetBody(b);
        for (int i = 0; i < body->GetSectionFaceCount(); ++i) {
            hvpexSectionFace* face = body->GetSectionFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                double d = (face->GetFacet(k)->Centroid() - point).Length();
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = face->GetFacet(k);
                }
            }
        }
    }
    return best;
}
