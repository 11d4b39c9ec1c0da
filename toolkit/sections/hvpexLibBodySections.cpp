// The body's section faces: plane cuts into loops, the faces made of them, their 2D thickness and meshing.
// Kept apart from hvpexLibBody.cpp so the mesh layer needs nothing of the planar and section layers.
#include "hvpexLibBody.h"

#include <cmath>

#include "hvpexCutFacetsIntoLoops.h"
#include "hvpexGeometry.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexSectionFace.h"
#include "hvpexTolerances.h"

// The body owns the face it returns; DeleteSectionFaces destroys it. The normal is a placeholder
// along x.
hvpexSectionFace* hvpexLibBody::AddSectionFace() {
    hvpexSectionFace* face = new hvpexSectionFace(m_sectionFaces.GetCount(), this, hvpexVec3(1, 0, 0), 0);
    m_sectionFaces.Add(face);
    return face;
}

// Ownership passes to the body, and the face keeps the index it was made with. A null face is
// ignored.
void hvpexLibBody::AdoptSectionFace(hvpexSectionFace* face) {
    if (face) m_sectionFaces.Add(face);
}

hvpexSectionFace* hvpexLibBody::GetSectionFace(int i) const {
    return static_cast<hvpexSectionFace*>(m_sectionFaces.GetAt(i));
}

hvpexFace* hvpexLibBody::GetSectionFaceInterface(int i) {
    return GetSectionFace(i);
}

// The array still holds dangling pointers after DeleteSectionFaces, so the reset has to follow at
// once.
void hvpexLibBody::ClearSectionFaces() {
    ResetResults();
    DeleteSectionFaces();
    m_sectionFaces.Reset();
}

// Returns -1 without a current grid, otherwise the grid's own code; faces are built only when that
// is 0. Coordinates of point close to zero are moved to kZeroTol in the caller's variable, while
// normal is a copy and is normalised here.
int hvpexLibBody::CutByPlane(hvpexVec3& point, hvpexVec3 normal) {
    if (!m_currentGrid) return -1;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(point[i]) < kZeroTol) point[i] = kZeroTol;
    hvpexNormalize(normal);
    hvpexLoopList loops;
    int rc = m_currentGrid->CutByPlane(point, normal, &loops);
    if (rc == 0) BuildSectionFaces(normal, &loops);
    hvpexDestroyLoops(&loops); // whatever no face took
    return rc;
}

// Works through nested loops two levels per pass: an outer loop takes its children as holes, and
// the grandchildren lose their parent so that the next pass finds them as outer loops. With A
// around B around C around D, the first pass makes face A with hole B, the second face C with hole
// D.
int hvpexLibBody::BuildSectionFaces(const hvpexVec3& normal, hvpexLoopList* list) {
    if (!list) return 0;
    while (list->GetCount() > 0) {
        hvpexLoopList outers;
        list->CollectOuterLoops(outers);
        if (outers.GetCount() == 0) break; // a parent cycle: nothing can become outer
        for (int i = 0; i < outers.GetCount(); ++i) {
            hvpexLoop* outer = outers.GetAt(i);
            hvpexSectionFace* face = new hvpexSectionFace(i, this, normal, 0);
            outer->OrientAsOuter(normal);
            face->SetOuterLoop(outer);
            // The face owns the loop from here on; left in the list, it would also be destroyed by
            // the clean-up in CutByPlane.
            list->Remove(outer);
            hvpexLoopList* children = outer->GetChildren();
            for (int c = 0; c < children->GetCount(); ++c) {
                hvpexLoop* child = children->GetAt(c);
                if (list->IndexOf(child) < 0) continue; // already taken by another face
                hvpexLoopList* grandchildren = child->GetChildren();
                for (int g = 0; g < grandchildren->GetCount(); ++g)
                    grandchildren->GetAt(g)->SetParent(nullptr);
                child->OrientAsInner(normal);
                face->AddInnerLoop(child);
                list->Remove(child);
            }
            m_sectionFaces.Add(face);
        }
    }
    return 0;
}

int hvpexLibBody::PrepareSectionLoops(const hvpexVec3& normal, double size) {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        GetSectionFace(i)->PrepareLoops(normal, size);
    return 0;
}

// Progress counts 100 per face, which is why the face's position goes along as its index. The
// first non-zero code ends the run; faces before it keep their results.
int hvpexLibBody::MeasureSections2D(double size, int circleMethod, hvpexProgressFn progress) {
    hvpexProgressContext context(progress);
    int flag = 0;
    context.Report(2, 100 * m_sectionFaces.GetCount(), &flag);
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i) {
        hvpexSectionFace* face = GetSectionFace(i);
        // The thickness is stored on the loop edges, so these have to exist before the face is
        // measured.
        if (hvpexLoop* outer = face->GetOuterLoop()) outer->BuildEdges();
        for (int k = 0; k < face->GetInnerLoopCount(); ++k)
            if (hvpexLoop* inner = face->GetInnerLoop(k)) inner->BuildEdges();
        int rc = face->Compute2DThickness(progress, i, circleMethod, size);
        if (rc != 0) return rc;
    }
    return 0;
}

// A shared counter lets facet ids run on from face to face; with a null one, each face numbers its
// facets from 0. Meshing stops at the first face that fails, and faces already meshed keep their
// facets.
int hvpexLibBody::MeshSectionFaces(int* facetCounter, double meshSize) {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i) {
        int rc = GetSectionFace(i)->Mesh(facetCounter, meshSize);
        if (rc != 0) return rc;
    }
    return 0;
}

void hvpexLibBody::DeleteSectionFaces() {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        delete m_sectionFaces.At<hvpexSectionFace>(i);
}

hvpexLibFace* hvpexLibBody::GetSectionFaceBase(int i) const {
    return GetSectionFace(i);
}

// Measured values stay as they are; ScaleSectionResults handles those separately.
void hvpexLibBody::ScaleSectionGeometry(double factor) {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        GetSectionFace(i)->ScaleGeometry(factor);
}

void hvpexLibBody::ScaleSectionResults(double factor) {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        GetSectionFace(i)->ScaleWithResults(factor);
}

void hvpexLibBody::KeepSectionGeometry(double factor) {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        GetSectionFace(i)->KeepGeometry(factor);
}

// Belongs after KeepSectionGeometry and the scaling there and back, since each face compares its
// present state with what that round trip would have produced.
void hvpexLibBody::ReturnSectionGeometry() {
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        GetSectionFace(i)->ReturnKeptGeometry();
}
