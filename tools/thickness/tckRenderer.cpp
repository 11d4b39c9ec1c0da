/*
 * Draws the coloured model with the probe of one picked facet and answers picks on it. A pick
 * casts a ray through a window point and keeps the hit facet in m_probed, from which the marker,
 * the section plane, the value tag and the probe drawing all derive their geometry. That pointer
 * is not owned, so ResetPick must run before the facets go away. The operation code chooses the
 * drawing: 0 gives an arrow, 2 a sphere, and other codes no probe.
 */
#include "tckRenderer.h"

#include "tckDoc.h"
#include "tckProbeArrow.h"
#include "tckView.h"

#include "CNativeTVApp.h"
#include "CNativeTVView.h"
#include "ILumoCamera.h"
#include "hvpexBox.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "tv3DView.h"
#include "tvDisplayPrecision.h"
#include "tvDrawTextTag.h"
#include "tvModelDocument.h"
#include "qmMetaTool.h"
#include "tvICriticalRegionList.h"
#include "tvProgramInfo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The probe's display values and thickness codes below this are no values.
constexpr double kNoValue = -0.00001;
constexpr double kZeroThickness = 0.00001;
// The sphere probe sits on the revolved surface when its measuring direction is within 15 degrees.
constexpr double kOnSurfaceCos = 0.96592;

hvpexVec3 Vertex(hvpexLibFacet& f, int i) {
    hvpexVec3 p;
    f.GetVertex(i)->GetPosition(p);
    return p;
}

hvpexVec3 Normal(hvpexLibFacet& f) {
    hvpexVec3 n;
    f.GetNormal(n);
    return n;
}

// Clip planes 0-5 off for the probe's drawing and back as they were.
class ClipPlanesOff {
public:
    ClipPlanesOff() {
        for (int i = 0; i < 6; ++i) {
            // Each plane's state is read before it is switched off, so the destructor turns on
            // only those that were on.
            m_on[i] = glIsEnabled(GL_CLIP_PLANE0 + i);
            glDisable(GL_CLIP_PLANE0 + i);
        }
    }
    ~ClipPlanesOff() {
        for (int i = 0; i < 6; ++i)
            if (m_on[i]) glEnable(GL_CLIP_PLANE0 + i);
    }

private:
    GLboolean m_on[6];
};

// Each axis narrows the span of distances at which the ray is inside the box, and a hit needs a
// span that is left over and not wholly behind the origin. From x = 0 along +x, a box reaching
// from 2 to 5 gives enter 2 and leave 5. A negative enter means the origin is already inside.
bool RayEntersBox(const hvpexVec3& o, const hvpexVec3& d, const hvpexBox& box, double& enter, double& leave) {
    enter = -1e300;
    leave = 1e300;
    const double od[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of sides would divide by zero. It is either between them for
        // its whole length or never.
        if (std::fabs(dd[a]) < 1e-300) {
            if (od[a] < box.Min(a) || od[a] > box.Max(a)) return false;
            continue;
        }
        double t0 = (box.Min(a) - od[a]) / dd[a], t1 = (box.Max(a) - od[a]) / dd[a];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave && leave >= 0;
}

// Where the ray crosses the facet, as a distance along the unit direction.
bool RayHitsFacet(const hvpexVec3& o, const hvpexVec3& d, hvpexLibFacet& f, double& along) {
    // Solves for the crossing in the facet's own coordinates: u and v are the shares of the two
    // edges from vertex 0, and the point is inside when neither is negative and their sum is at
    // most 1. The sign of det is not tested, so a facet is hit from either side.
    const hvpexVec3 a = Vertex(f, 0), e1 = Vertex(f, 1) - a, e2 = Vertex(f, 2) - a;
    const hvpexVec3 p(d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x);
    const double det = hvpexDot(e1, p);
    // A zero determinant means the ray runs parallel to the facet or the facet has no area.
    if (std::fabs(det) < 1e-300) return false;
    const hvpexVec3 s = o - a;
    const double u = hvpexDot(s, p) / det;
    const hvpexVec3 q(s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x);
    const double v = hvpexDot(d, q) / det;
    // A little slack, so a ray through an edge shared by two facets does not slip between them.
    constexpr double kEdge = 1e-9;
    if (u < -kEdge || v < -kEdge || u + v > 1 + kEdge) return false;
    along = hvpexDot(e2, q) / det;
    return along >= 0;
}

constexpr GLbitfield kDrawAttribs = GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_ACCUM_BUFFER_BIT |
                                    GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_STIPPLE_BIT;
} // namespace

tckRenderer::tckRenderer(tckDoc* doc, tckView* view) : m_doc(doc), m_view(view) {}

void tckRenderer::ResetPick() {
    // The last model point is kept, since PickModelPoint hands it out again after a miss.
    m_pickX = m_pickY = 0;
    m_pickedName = -1;
    m_probed = nullptr;
}

// The bounding box rules out a body before its facets are tested. Within a body the nearest facet
// wins, and hitPoint is written only on a hit.
hvpexLibFacet* tckRenderer::CastPick(int x, int y, hvpexVec3* hitPoint) const {
    ILumoCamera* camera = m_view->GetCamera();
    hvpexLibrary* library = m_doc->GetLibrary();
    if (!camera || !library) return nullptr;
    const float nearWin[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    const float farWin[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
    float a[3], b[3];
    if (camera->Unproject(nearWin, a) != 0 || camera->Unproject(farWin, b) != 0) return nullptr;
    const hvpexVec3 origin(a[0], a[1], a[2]);
    hvpexVec3 dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    // Unit length makes the distances along the ray model units. It fails when both unprojected
    // points coincide.
    if (!hvpexNormalize(dir)) return nullptr;
    for (int i = 0; i < library->GetBodyCount(); ++i) {
        hvpexLibBody* body = library->GetBody(i);
        hvpexBox box;
        body->GetBoundingBox(box);
        double enter = 0, leave = 0;
        if (!RayEntersBox(origin, dir, box, enter, leave)) continue;
        hvpexLibFacet* nearest = nullptr;
        double best = 1e300;
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            const int count = face->GetFacetCount();
            double faceBest = 1e300;
            int faceHit = -1;
            // Nearest hit, the lower index on a tie: the same facet however the loop is split.
#pragma omp parallel
            {
                // Each thread keeps its own best hit and merges it once under the lock, so the
                // loop itself needs no locking. The nowait is harmless because the merged result
                // is read only after the parallel region has ended.
                double mine = 1e300;
                int mineAt = -1;
#pragma omp for nowait
                for (int k = 0; k < count; ++k) {
                    double along = 0;
                    if (RayHitsFacet(origin, dir, *face->GetFacet(k), along) && along < mine) {
                        mine = along;
                        mineAt = k;
                    }
                }
#pragma omp critical
                if (mineAt >= 0 && (mine < faceBest || (mine == faceBest && mineAt < faceHit))) {
                    faceBest = mine;
                    faceHit = mineAt;
                }
            }
            // The strict comparison leaves a tie between two faces with the earlier one.
            if (faceHit >= 0 && faceBest < best) {
                best = faceBest;
                nearest = face->GetFacet(faceHit);
            }
        }
        if (!nearest) continue;
        if (hitPoint) *hitPoint = origin + dir * best;
        return nearest;
    }
    return nullptr;
}

bool tckRenderer::IsTwoPass() const {
    const CNativeTVView* view = m_view->GetTVView();
    return view && view->GetTwoPass();
}

void tckRenderer::SetTwoPass(bool on) {
    if (CNativeTVView* view = m_view->GetTVView()) view->SetTwoPass(on);
}

void tckRenderer::Probe(int x, int y) {
    m_pickX = x;
    m_pickY = y;
    // The old pick is dropped first, so a miss or a rejected facet leaves nothing probed.
    m_pickedName = -1;
    m_probed = nullptr;
    if (!m_doc->HasResults()) return;
    hvpexVec3 at;
    hvpexLibFacet* hit = CastPick(x, y, &at);
    if (!hit) return;
    // Facet normals point into the material: a face seen from outside points away from the eye.
    ILumoCamera* camera = m_view->GetCamera();
    float a[3], b[3];
    const float w0[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    const float w1[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
    // The results need no check, because CastPick has just unprojected the same two points
    // successfully.
    camera->Unproject(w0, a);
    camera->Unproject(w1, b);
    const hvpexVec3 dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    // In two-pass mode a facet whose normal points towards the eye is seen from its back and is
    // not accepted. Only the sign matters, so dir stays unnormalised.
    if (IsTwoPass() && hvpexDot(Normal(*hit), dir) < 0) return;
    m_probed = hit;
    m_pickedName = hit->GetId();
    // Comes last, because it reads the facet stored just above.
    MarkerUpdate();
}

bool tckRenderer::PickModelPoint(int x, int y, hvpexVec3& out) {
    m_pickX = x;
    m_pickY = y;
    if (!m_doc->HasResults()) return false;
    hvpexVec3 at;
    const bool found = CastPick(x, y, &at) != nullptr;
    if (found) m_pickedPoint = at;
    // After a miss the caller gets the last point that was found, and only the return value tells
    // the two apart.
    out = m_pickedPoint;
    return found;
}

bool tckRenderer::GetProbeEnds(hvpexVec3& p, hvpexVec3& q) const {
    if (!m_probed) return false;
    const double t = m_probed->GetThickness();
    m_probed->GetMeasurePoint(p);
    if (m_doc->GetOperationCode() == 2) {
        // Without an opposite facet the sphere has no contact to serve as the second end.
        if (!m_probed->GetOppositeFacet()) return false;
        q = ContactPoint();
        return true;
    }
    // A thickness of 2 puts the far end 2 along the normal from the measuring point. A ray of
    // practically no length takes the facet's first vertex, so there is still a second point to
    // work with.
    q = t > kZeroThickness ? p + Normal(*m_probed) * t : Vertex(*m_probed, 0);
    return true;
}

void tckRenderer::MarkerUpdate() {
    auto* view = dynamic_cast<tv3DView*>(m_view->GetTVView());
    hvpexVec3 p, q;
    if (m_probed && m_probed->GetThickness() > 0 && GetProbeEnds(p, q) && view) {
        const double first[3] = {p.x, p.y, p.z}, second[3] = {q.x, q.y, q.z};
        view->SetMarker(first, second);
    }
    // Cleared even when no marker was set, so the flag does not outlast this update.
    if (view) view->ClearPlaneMovedFlag();
}

int tckRenderer::CanClipAtSelection() const {
    return m_probed ? 1 : 0;
}

bool tckRenderer::GetSelectionPlane(hvpexVec3& point, hvpexVec3& normal) const {
    if (!m_probed || m_probed->GetThickness() <= 0) return false;
    hvpexVec3 p;
    m_probed->GetMeasurePoint(p);
    point = p;
    // For a ray, the section plane contains the ray and the facet's first vertex, so the cut shows
    // the measured length. If those points lie on one line, the facet's own normal is the answer.
    if (m_doc->GetOperationCode() != 2) {
        hvpexVec3 q, unused;
        GetProbeEnds(unused, q);
        const hvpexVec3 w = Vertex(*m_probed, 0);
        normal = Normal(*m_probed);
        if (hvpexIsDegenerateTriangle(p, q, w)) return true;
        return hvpexUnitCross(p - q, w - p, normal) == 1;
    }
    hvpexVec3 c;
    double r = 0;
    SphereOf(c, r);
    hvpexVec3 k = ContactPoint();
    // Between parallel walls the measuring point, centre and contact lie on one line and define no
    // plane. The facet's vertices 0, 1 and 2 then replace the contact in turn, and the call fails
    // once none of them helps.
    for (int i = 0; hvpexIsDegenerateTriangle(p, c, k); ++i) {
        if (i == 3) return false;
        k = Vertex(*m_probed, i);
    }
    return hvpexUnitCross(p - c, k - p, normal) == 1;
}

bool tckRenderer::GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) const {
    if (!m_probed) return false;
    m_probed->GetMeasurePoint(point);
    value = m_probed->GetThickness();
    secondValue = m_probed->GetContactDistance();
    return true;
}

void tckRenderer::GetProbedFacetBox(double box[6]) const {
    if (!m_probed) return;
    hvpexBox b;
    m_probed->GetBoundingBox(b);
    for (int i = 0; i < 6; ++i)
        box[i] = b.m[i];
}

void tckRenderer::SetHasResults(bool on) {
    if (on) {
        m_doc->EnableMeshColors();
        return;
    }
    m_doc->DisableMeshColors();
    if (tvModelDocument* model = m_doc->GetModel()) model->DrawMesh(false);
}

std::string tckRenderer::ValueTagText() const {
    if (!m_probed) return std::string();
    const double v = m_probed->GetDisplayValue();
    if (v <= kNoValue) return std::string();
    char text[64];
    // The width is at least four characters and the decimals follow the display setting: 2.5 with
    // two decimals and the unit mm reads "2.50 mm".
    std::snprintf(text, sizeof(text), "%4.*f %s", tvGetDecimalPlaces(), v, tvGetUnitName().c_str());
    return text;
}

void tckRenderer::SphereOf(hvpexVec3& centre, double& radius) const {
    const double t = m_probed->GetThickness();
    radius = t / 2;
    hvpexVec3 p;
    m_probed->GetMeasurePoint(p);
    const hvpexVec3 n = Normal(*m_probed);
    // The plain sphere touches the measuring point from inside the material: a thickness of 10
    // gives radius 5 and a centre 5 along the normal. It is set first, so each early return below
    // leaves a complete result.
    centre = p + n * radius;
    hvpexLibFace* face = m_probed->GetFace();
    hvpexVec3 s;
    if (!face->ClosestPointOnSurface(p, s)) return;
    hvpexVec3 toSurface = s - p;
    hvpexVec3 un = n;
    if (!hvpexNormalize(toSurface) || !hvpexNormalize(un)) return;
    const double c = hvpexDot(toSurface, un);
    hvpexLibFacet* g = m_probed->GetOppositeFacet();
    // The centre moves to the surface point only when that point lies nearly along the normal and
    // the opposite facet belongs to the same surface group. The radius then shrinks by the mesh's
    // sag, for example from 5 to 4.9 with a sag of 0.1.
    if (c < kOnSurfaceCos || c > 1 || !g || g->GetFace()->GetSurfaceGroup() != face->GetSurfaceGroup())
        return;
    const tvModelDocument* model = m_doc->GetModel();
    centre = s;
    // Never a negative radius, however coarse the tessellation.
    radius = std::max(0.0, radius - (model ? model->GetInfo().sag : 0.0));
}

hvpexVec3 tckRenderer::ContactPoint() const {
    hvpexLibFacet* g = m_probed->GetOppositeFacet();
    hvpexVec3 p;
    m_probed->GetMeasurePoint(p);
    // Measured from the plain midpoint, not from the centre SphereOf may have moved. With the
    // measuring point at z = 0, normal +z and thickness 4, the midpoint is at z = 2, and a facet
    // lying across z = 4 above it is touched at z = 4. Without an opposite facet the midpoint
    // itself is returned.
    const hvpexVec3 mid = p + Normal(*m_probed) * (m_probed->GetThickness() / 2);
    if (!g) return mid;
    hvpexVec3 k;
    hvpexClosestPointOnTriangle(mid, Vertex(*g, 0), Vertex(*g, 1), Vertex(*g, 2), k);
    return k;
}

void tckRenderer::OnPresent() {
    if (m_probed) {
        ProbeDisplay();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (CNativeTVApp* app = tvGetApp(); app && app->GetMainFrame()) {
        // The probes fill the readout, so without a probe the old numbers must be removed here.
        app->GetMainFrame()->ClearReadout();
    }
    glDisable(GL_BLEND);
    ValueTag();
}

void tckRenderer::OnDraw() {
    // Keeps the mesh's lighting and depth settings from reaching the regions and the tag drawn
    // after the pop.
    glPushAttrib(kDrawAttribs);
    if (m_probed) {
        // Drawn before the mesh, so that a facet in front with alpha below one blends over the
        // probe and lets it show through.
        ProbeDisplay();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    auto* view = dynamic_cast<tv3DView*>(m_view->GetTVView());
    if (tvModelDocument* model = m_doc->GetModel()) model->DrawMesh(view && view->GetShowCap());
    glPopAttrib();
    // Follows the mesh, whose depths the regions are compared with.
    DrawCriticalRegions();
    ValueTag();
}

void tckRenderer::DrawCriticalRegions() {
    CNativeTVApp* app = tvGetApp();
    tvICriticalRegionList* list = m_doc->GetTool()->GetCriticalRegionList();
    // Regions appear only in locate mode and only when the list holds some.
    if (!app || !app->IsLocateMode() || !list || list->GetCount() == 0) return;
    // The regions lie on the model's own facets: equal depths pass.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    list->Draw();
    glPopAttrib();
}

void tckRenderer::ValueTag() {
    ILumoCamera* camera = m_view->GetCamera();
    // The tag does not depend on the operation code, so it also appears for five rays, where no
    // probe is drawn.
    if (m_pickedName < 0 || !m_probed || !camera) return;
    hvpexVec3 p;
    m_probed->GetMeasurePoint(p);
    tvDrawTextTag(*camera, p, ValueTagText());
}

void tckRenderer::ProbeDisplay() {
    auto* view = dynamic_cast<tv3DView*>(m_view->GetTVView());
    const float bright[4] = {0.8f, 0.8f, 0.8f, 1.0f}, none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Highlights are on for the probe alone and go back to black afterwards, so the mesh is drawn
    // without them.
    if (view) view->SetLightsSpecular(bright);
    const int code = m_doc->GetOperationCode();
    if (code == 2)
        SphereProbe();
    else if (code == 0)
        RayProbe();
    if (view) view->SetLightsSpecular(none);
}

void tckRenderer::RayProbe() {
    const double t = m_probed->GetThickness();
    // A negative thickness is no measurement. Zero passes and gives a ray without length.
    if (t < 0) return;
    glPushAttrib(kDrawAttribs);
    glDisable(GL_LIGHTING);
    hvpexVec3 p;
    m_probed->GetMeasurePoint(p);
    hvpexVec3 n = Normal(*m_probed);
    // The normal must have unit length for the line to be as long as the thickness.
    hvpexNormalize(n);
    const hvpexVec3 q = p + n * t;
    // The pushed attributes do not cover the point size, so it is saved and put back by hand.
    GLfloat pointSize = 1;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    {
        // The ray runs inside the material, where an active section plane could cut it away.
        ClipPlanesOff off;
        glEnable(GL_LINE_SMOOTH);
        glLineWidth(2);
        glEnable(GL_BLEND);
        glColor4f(0.5f, 1, 0.5f, 1);
        glBegin(GL_LINES);
        glVertex3d(p.x, p.y, p.z);
        glVertex3d(q.x, q.y, q.z);
        glEnd();
        glEnable(GL_POINT_SMOOTH);
        glPointSize(5);
        glBegin(GL_POINTS);
        glColor4f(1, 0, 0, 1);
        glVertex3d(p.x, p.y, p.z);
        glColor4f(0, 0, 1, 1);
        glVertex3d(q.x, q.y, q.z);
        glEnd();
        glColor4f(0.5f, 0.5f, 0.5f, 1);
        glPointSize(pointSize);
    }
    if (tvIMainFrame* frame = tvGetApp() ? tvGetApp()->GetMainFrame() : nullptr)
        frame->ShowThicknessReadout(t, p);
    // The cone: 3 % of the view's height, never more than 0.6 of the thickness when that is too long.
    const double h = tckArrowHeadLength(m_view->GetCamera(), t);
    {
        ClipPlanesOff off;
        // The base stands back by the head's length so the tip meets the far end: a thickness of
        // 10 and a head of 3 put the base at 7.
        tckDrawArrowCone(p + n * (t - h), n, h);
    }
    glPopAttrib();
}

void tckRenderer::SphereProbe() {
    const double t = m_probed->GetThickness();
    if (t < 0) return;
    hvpexVec3 c;
    double r = 0;
    SphereOf(c, r);
    hvpexVec3 p;
    m_probed->GetMeasurePoint(p);
    {
        ClipPlanesOff off;
        glPushAttrib(kDrawAttribs);
        glDisable(GL_BLEND);
        // With colour tracking on, the current colour would override the ambient and diffuse
        // values set below.
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHTING);
        const GLfloat ambient[4] = {0.05f, 0.05f, 0.05f, 1}, diffuse[4] = {0.5f, 0.5f, 0.5f, 1},
                      specular[4] = {0.7f, 0.7f, 0.7f, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslated(c.x, c.y, c.z);
        GLUquadric* quadric = gluNewQuadric();
        gluQuadricDrawStyle(quadric, GLU_FILL);
        gluSphere(quadric, r, 20, 20);
        gluDeleteQuadric(quadric);
        glPopMatrix();
        glPopAttrib();
    }
    const hvpexVec3 k = ContactPoint();
    if (tvIMainFrame* frame = tvGetApp() ? tvGetApp()->GetMainFrame() : nullptr)
        frame->ShowSphereReadout(m_probed->GetContactDistance(), t, p);
    GLfloat pointSize = 1;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    // Declared before the push, so the pop first restores the state with the planes off and the
    // destructor then turns them back on.
    ClipPlanesOff off;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5);
    glBegin(GL_POINTS);
    glColor4f(1, 0, 0, 1);
    glVertex3d(p.x, p.y, p.z);
    glEnd();
    // The blue contact point is smaller than the red measuring point.
    glPointSize(4);
    glBegin(GL_POINTS);
    glColor4f(0, 0, 1, 1);
    glVertex3d(k.x, k.y, k.z);
    glEnd();
    glPointSize(pointSize);
    glPopAttrib();
}
