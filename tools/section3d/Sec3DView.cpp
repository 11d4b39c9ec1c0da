/*
 * Draws the model with its section over it and turns window points into section facets, model
 * points or regions. OnPresent and OnDraw both draw the model first, then either the coloured
 * section with the regions or, without results, the plane preview. Clicks go through ProbeAt,
 * where the CAD mode chooses between handing a model point to the plane panel and probing a facet.
 * The probed facet is shared state: Probe and SetHighlightedRegion set it, OnPaint tags it and
 * GetProbedPoint reports it. It is a bare pointer into the section, so ClearProbe must run before
 * the section's facets are replaced.
 */
#include "Sec3DView.h"

#include "Sec3DDoc.h"
#include "Sec3DSectionFacets.h"

#include "CNativeTVApp.h"
#include "CNativeTVView.h"
#include "ILumoCamera.h"
#include "hvpexGeometry.h"
#include "hvpexLibFace.h"
#include "hvpexLibVertex.h"
#include "hvpexLoop.h"
#include "hvpexTolerances.h"
#include "qmMetaTool.h"
#include "tv3DView.h"
#include "tvAppInterfaces.h"
#include "tvCriticalRegion.h"
#include "tvICriticalRegionList.h"
#include "tvDisplayPrecision.h"
#include "tvDrawTextTag.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvModelDocument.h"
#include "tvMultiProgressDlg.h"
#include "tvProgramInfo.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {
// The look-and-feel's select and point-probe modes.
constexpr int kSelectMode = 5;
constexpr int kProbeMode = 6;
// The state groups the drawing methods change: enables, colour, lighting, depth, line and polygon
// state. A new kind of state change needs its bit here, or it leaks past glPopAttrib into later
// drawing.
constexpr GLbitfield kDrawAttribs =
    GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_POLYGON_BIT;
constexpr float kLoopGrey = 0.2f;

hvpexVec3 Centroid(hvpexLibFacet* facet) {
    return facet->Centroid();
}

bool ToolRunning(Sec3DDoc* doc) {
    return doc && doc->IsRunning();
}
} // namespace

Sec3DView::Sec3DView(CNativeTVView* view, Sec3DDoc* doc) : qmMetaView(view, doc), m_doc(doc) {}

// Forgets the facet without reading it, so this may be called even when the facet no longer
// exists.
void Sec3DView::ClearProbe() {
    m_probedName = -1;
    m_probed = nullptr;
    m_probeX = m_probeY = 0;
}

void Sec3DView::DrawModelBlended() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto* view = dynamic_cast<tv3DView*>(GetTVView());
    // The cap is requested only when the view is a tv3DView with caps shown; another kind of view
    // draws the mesh without it.
    if (tvModelDocument* model = m_doc->GetModel()) model->DrawMesh(view && view->GetShowCap());
    glDisable(GL_BLEND);
}

void Sec3DView::BuildSectionMesh() {
    Sec3DColoring coloring;
    coloring.hasResults = m_hasResults;
    coloring.band = m_doc->GetColorBandPanel();
    coloring.showOutside = m_doc->GetShowOutsideRange();
    // The z axis stands in when there is no plane panel.
    hvpexVec3 normal{0, 0, 1};
    if (tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel()) panel->GetPlaneNormal(normal);
    Sec3DBuildSectionMesh(m_doc->GetLibrary(), coloring, normal, m_mesh);
}

// Sets the state shared by the section and the regions. It saves nothing itself, so callers push
// kDrawAttribs first and pop it afterwards.
void Sec3DView::SectionState() const {
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The overlay pass draws it too: the lights of the scene pass, on both sides of the plane.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // At an opacity of 0.5 or more the depth test lets the model hide the section; below that, for
    // example at 0.3, the section is drawn over the faded model whatever its depth.
    if (m_opacity >= 0.5f)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void Sec3DView::DrawSection() {
    glPushAttrib(kDrawAttribs);
    SectionState();
    // Rebuilt on each draw, so changes to the band panel, the plane or the results flag show in
    // the next frame without any notification.
    BuildSectionMesh();
    if (m_mesh.TriangleCount() > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_mesh.positions.data());
        glNormalPointer(GL_FLOAT, 0, m_mesh.normals.data());
        glColorPointer(4, GL_FLOAT, 0, m_mesh.colors.data());
        glDrawArrays(GL_TRIANGLES, 0, 3 * m_mesh.TriangleCount());
        // The outline pass needs one fixed colour. With the colour array still enabled, the
        // per-corner colours would override the blue set below.
        glDisableClientState(GL_COLOR_ARRAY);
        if (m_outline) {
            glDisable(GL_LIGHTING);
            glColor3f(0, 0, 1);
            glLineWidth(1.5f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glDrawArrays(GL_TRIANGLES, 0, 3 * m_mesh.TriangleCount());
        }
        // Client array state is not covered by glPushAttrib, so the arrays are switched off by
        // hand.
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glPopAttrib();
}

// Draws the facets filled in the given colour, then, when the outline is on, a second time as blue
// unlit edges. An empty list returns before any GL state is touched.
void Sec3DView::DrawRegionFacets(const std::vector<hvpexLibFacet*>& facets, const double colour[4]) {
    if (facets.empty()) return;
    glPushAttrib(kDrawAttribs);
    SectionState();
    // A region lies on the section it was found on: drawn at the same depth, it must win.
    glDepthFunc(GL_LEQUAL);
    hvpexVec3 planeNormal{0, 0, 1};
    if (tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel()) panel->GetPlaneNormal(planeNormal);
    const int passes = m_outline ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) {
            glDisable(GL_LIGHTING);
            glColor3f(0, 0, 1);
            glLineWidth(1.5f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        } else {
            glColor4d(colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0, colour[3]);
        }
        glBegin(GL_TRIANGLES);
        for (hvpexLibFacet* facet : facets) {
            const hvpexVec3& n = facet->Normal();
            // The same normal rule as in the section mesh: a null normal takes the plane normal,
            // and components are made positive. For example (0, 0, -1) is sent as (0, 0, 1), so a
            // region is lit like the section beneath it.
            const bool null =
                std::fabs(n.x) < kZeroTol && std::fabs(n.y) < kZeroTol && std::fabs(n.z) < kZeroTol;
            const hvpexVec3 m = null ? planeNormal : n;
            glNormal3d(std::fabs(m.x), std::fabs(m.y), std::fabs(m.z));
            for (int k = 0; k < 3; ++k) {
                const hvpexVec3& p = facet->GetVertex(k)->Position();
                glVertex3d(p.x, p.y, p.z);
            }
        }
        glEnd();
    }
    glPopAttrib();
}

// Outlines the outer and inner loops of the section faces in dark grey. The depth test is off, so
// the lines stay visible through the model.
void Sec3DView::DrawLoops() {
    glPushAttrib(kDrawAttribs);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3f(kLoopGrey, kLoopGrey, kLoopGrey);
    glLineWidth(3.0f);
    auto loop = [](hvpexLoop* l) {
        // Fewer than three points enclose no area, so such a loop is skipped, as is a null one.
        if (!l || l->GetPointCount() < 3) return;
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < l->GetPointCount(); ++i) {
            const hvpexVec3 p = l->GetPointVec(i);
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    };
    hvpexLibrary* library = m_doc->GetLibrary();
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int s = 0; s < body->GetSectionFaceCount(); ++s) {
            hvpexSectionFace* face = body->GetSectionFace(s);
            loop(face->GetOuterLoop());
            for (int k = 0; k < face->GetInnerLoopCount(); ++k)
                loop(face->GetInnerLoop(k));
        }
    }
    glPopAttrib();
}

// The result tells whether locate mode is on, not whether something was drawn: it is true even
// when the tool has no region list.
bool Sec3DView::DrawRegions() {
    CNativeTVApp* app = tvGetApp();
    if (!app || !app->IsLocateMode()) return false;
    qmMetaTool* tool = m_doc->GetTool();
    if (tvICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr) list->Draw();
    return true;
}

void Sec3DView::OnPresent() {
    // While a section is computed its faces change on the worker: the model alone is drawn.
    if (tvIsProgressBusy()) return;
    // The section must not be hidden by depths left from earlier drawing, so the depth buffer
    // starts again at the far value.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawModelBlended();
    // The document's results decide whether the section is drawn; this view's flag only whether in colour
    // (locate mode shows it grey under the regions).
    if (m_doc->HasResults()) {
        DrawSection();
        if (DrawRegions() || m_probed) glEnable(GL_BLEND);
    } else if (tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel()) {
        panel->ShowPlaneInView();
    }
    OnPaint();
}

void Sec3DView::OnDraw() {
    glPushAttrib(kDrawAttribs);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    DrawModelBlended();
    if (tvIsProgressBusy()) {
        // The early return must pop as well, or the attribute stack would grow with each frame
        // drawn during a calculation.
        glPopAttrib();
        return;
    }
    // The document's results decide whether the section is drawn; this view's flag only whether in colour
    // (locate mode shows it grey under the regions).
    if (m_doc->HasResults()) {
        DrawSection();
        // This pass paints over the scene pass: the regions go on top again.
        DrawRegions();
        glPopAttrib();
        // OnPaint pushes and pops its own state, so it can run after the pop.
        OnPaint();
        return;
    }
    if (tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel()) panel->ShowPlaneInView();
    DrawLoops();
    glPopAttrib();
}

void Sec3DView::OnPaint() {
    if (!m_probed) return;
    const double v = m_probed->GetThickness();
    std::string text;
    // Values clearly below zero mean no measurement and leave the text empty, though the point is
    // still marked. A thickness of 2.5 with two decimals gives "2.50" followed by the unit name.
    if (v > -kZeroTol) {
        char buffer[96];
        std::snprintf(buffer, sizeof(buffer), "%4.*f %s", tvGetDecimalPlaces(), v, tvGetUnitName().c_str());
        text = buffer;
    }
    const hvpexVec3 c = Centroid(m_probed);
    // The point size lies outside kDrawAttribs, so its bit is added here.
    glPushAttrib(kDrawAttribs | GL_POINT_BIT);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_LIGHTING);
    glPointSize(4.0f);
    glColor3f(kLoopGrey, kLoopGrey, kLoopGrey);
    glBegin(GL_POINTS);
    glVertex3d(c.x, c.y, c.z);
    glEnd();
    glPopAttrib();
    if (ILumoCamera* camera = GetCamera()) tvDrawTextTag(*camera, c, text);
}

// Casts a ray from the near to the far plane through the window point and returns the closest hit
// on the model's facets. It tests the whole model, not the section, and leaves out untouched on a
// miss.
bool Sec3DView::PickModelPoint(int x, int y, hvpexVec3& out) {
    ILumoCamera* camera = GetCamera();
    hvpexLibrary* library = m_doc->GetLibrary();
    if (!camera || !library) return false;
    const float nearWin[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    const float farWin[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
    float a[3], b[3];
    if (camera->Unproject(nearWin, a) != 0 || camera->Unproject(farWin, b) != 0) return false;
    const hvpexVec3 origin(a[0], a[1], a[2]);
    hvpexVec3 dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    // The direction must have unit length, because the distance found below is used directly as a
    // multiple of it.
    if (!hvpexNormalize(dir)) return false;
    double best = -1.0;
    for (int i = 0; i < library->GetBodyCount(); ++i) {
        hvpexLibBody* body = library->GetBody(i);
        hvpexBox box;
        body->GetBoundingBox(box);
        // A body whose box the ray misses cannot be hit, which saves testing its facets.
        if (!hvpexRayHitsBox(origin, dir, box)) continue;
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                double squared = 0.0;
                if (!hvpexRayTriangle(origin, dir, facet->GetVertex(0)->Position(),
                                      facet->GetVertex(1)->Position(), facet->GetVertex(2)->Position(),
                                      facet->Normal(), &squared))
                    continue;
                // Squared distances order the hits just as well, so one square root at the end is
                // enough. With hits at 9 and 4 the 4 is kept, and the point lies 2 units along the
                // ray. The initial -1 means no hit yet.
                if (best < 0 || squared < best) best = squared;
            }
        }
    }
    if (best < 0) return false;
    out = origin + dir * std::sqrt(best);
    return true;
}

// Clears the old probe and readout first, so a miss leaves neither a tag nor a stale value on
// screen.
void Sec3DView::Probe(int x, int y) {
    ClearProbe();
    m_probeX = x;
    m_probeY = y;
    if (CNativeTVApp* app = tvGetApp(); app && app->GetMainFrame()) app->GetMainFrame()->ClearReadout();
    m_probed = SectionFacetAt(x, y);
    if (!m_probed) return;
    m_probedName = m_probed->Id();
    if (CNativeTVApp* app = tvGetApp(); app && app->GetMainFrame() && m_probed->GetThickness() >= 0)
        app->GetMainFrame()->ShowThicknessReadout(m_probed->GetThickness(), m_probed->Centroid());
}

hvpexLibFacet* Sec3DView::SectionFacetAt(int x, int y) {
    // The camera unprojects through the current GL projection: it must be this view's.
    if (auto* view = dynamic_cast<tv3DView*>(GetTVView())) view->MakeCurrent();
    ILumoCamera* camera = GetCamera();
    tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel();
    hvpexVec3 planePoint, planeNormal;
    if (!camera || !panel || !panel->GetPlanePoint(planePoint) || !panel->GetPlaneNormal(planeNormal))
        return nullptr;
    const float nearWin[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    const float farWin[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
    float a[3], b[3];
    if (camera->Unproject(nearWin, a) != 0 || camera->Unproject(farWin, b) != 0) return nullptr;
    const hvpexVec3 origin(a[0], a[1], a[2]), dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    const double along = hvpexDot(dir, planeNormal);
    // A ray parallel to the plane has no single meeting point, and dividing by this value would
    // blow up.
    if (std::fabs(along) < kZeroTol) return nullptr;
    // The section lies in the plane: the facet that holds the ray's point on the plane is the one under it.
    const hvpexVec3 hit = origin + dir * (hvpexDot(planePoint - origin, planeNormal) / along);
    hvpexLibFacet* found = nullptr;
    Sec3DForEachSectionFacet(
        m_doc->GetLibrary(), [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* facet) {
            // The walk over the facets is not stopped from here, so after the first match the
            // remaining calls return at once. Facets with a negative thickness cannot be picked.
            if (found || facet->GetThickness() < 0) return;
            if (hvpexPointInTriangle(hit, facet->GetVertex(0)->Position(), facet->GetVertex(1)->Position(),
                                     facet->GetVertex(2)->Position()))
                found = facet;
        });
    return found;
}

// In select mode the model point goes to the plane panel, and a miss leaves the panel alone. In
// probe mode the section facet is probed. Other modes do nothing.
void Sec3DView::ProbeAt(int x, int y) {
    const int mode = GetCadMode();
    if (mode == kSelectMode) {
        hvpexVec3 p;
        tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel();
        if (panel && PickModelPoint(x, y, p)) panel->OnPointPicked(p, x, y);
    } else if (mode == kProbeMode) {
        Probe(x, y);
    }
}

void Sec3DView::OnLButtonDown(unsigned, int x, int y) {
    ProbeAt(x, y);
    Redraw();
}

void Sec3DView::OnProbe(unsigned, int x, int y) {
    if (ToolRunning(m_doc) && GetCadMode() == kProbeMode) {
        ClearProbe();
        Probe(x, y);
        Redraw();
    }
    Redraw();
}

void Sec3DView::OnPointPick(unsigned, int x, int y) {
    if (!ToolRunning(m_doc)) return;
    ProbeAt(x, y);
    Redraw();
}

int Sec3DView::PickCriticalRegion(int x, int y) {
    qmMetaTool* tool = m_doc->GetTool();
    tvICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
    if (!list) return -1;
    // Regions are made of section facets, so the facet under the point names its region.
    hvpexLibFacet* facet = SectionFacetAt(x, y);
    return facet ? list->FindRegionOf(facet) : -1;
}

void Sec3DView::ShowRegion(tvCriticalRegion* region, const double box[6]) {
    // A zero direction is passed on, as no viewing direction is given here.
    ShowRegionAlong(region, {0, 0, 0}, box);
}

void Sec3DView::ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) {
    // The direction is negated for the 3D view, so that the viewer ends up looking along it rather
    // than against it.
    if (auto* view = dynamic_cast<tv3DView*>(GetTVView())) view->ShowRegion(region, -direction, box);
}

// Shows the region's representative facet as if it had been probed, so OnPaint tags it. A null
// region, or one without a representative, just clears the probe.
void Sec3DView::SetHighlightedRegion(tvCriticalRegion* region) {
    ClearProbe();
    hvpexLibFacet* representative = region ? region->GetRepresentative() : nullptr;
    if (!representative) return;
    m_probed = representative;
    m_probedName = representative->Id();
}

bool Sec3DView::GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) {
    if (!m_probed) return false;
    point = Centroid(m_probed);
    value = m_probed->GetThickness();
    // There is a single thickness per facet, so the second value is reported as -1.
    secondValue = -1.0;
    return true;
}

// Turns the camera to face the section plane, with z pointing up on screen where possible. It does
// nothing unless the tool runs and the panel gives a usable normal.
void Sec3DView::ResetView() {
    if (!ToolRunning(m_doc)) return;
    tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel();
    hvpexVec3 n;
    if (!panel || !panel->GetPlaneNormal(n) || !hvpexNormalize(n)) return;
    hvpexVec3 up;
    // When the normal is parallel to z, in either direction, z has no part lying in the plane, so
    // y becomes up instead.
    if (std::fabs(std::fabs(hvpexDot(n, {0, 0, 1})) - 1.0) <= kZeroTol) {
        up = {0, 1, 0};
    } else {
        const hvpexVec3 z{0, 0, 1};
        // Removes the part of z along the normal, leaving the direction in the plane closest to z.
        // For n = (0.6, 0, 0.8) this gives (-0.48, 0, 0.36), normalised to (-0.8, 0, 0.6).
        up = z - n * hvpexDot(z, n);
        hvpexNormalize(up);
    }
    hvpexVec3 right;
    if (!hvpexUnitCross(up, n, right)) return;
    double m[16];
    // The current matrix is read first because only the rotation and translation are overwritten;
    // the bottom row keeps its values.
    if (!GetModelView(m)) return;
    // Column-major: the rotation's rows are right, up and n.
    const hvpexVec3 rows[3] = {right, up, n};
    for (int r = 0; r < 3; ++r) {
        m[0 * 4 + r] = rows[r].x;
        m[1 * 4 + r] = rows[r].y;
        m[2 * 4 + r] = rows[r].z;
    }
    // Clears the old translation, so an earlier pan is not carried into the new orientation.
    m[12] = m[13] = m[14] = 0.0;
    SetViewMatrix(m);
}
