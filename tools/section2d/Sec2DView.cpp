/*
 * Draws the section profiles over a blended model and finds the profile edge under a window point.
 * Probe keeps the edge that EdgeAt finds, and DrawProbe, OnPaint and GetProbedPoint read it later.
 * That pointer is only observed, so ClearProbe has to run before the section's edges are
 * destroyed. OnPresent and OnDraw both draw the model first, then the profiles, then the probe,
 * because the later layers must lie over the earlier ones. The profile and probe steps change GL
 * state between a push and a pop, so they leave it as they found it.
 */
#include "Sec2DView.h"

#include "Sec2DDoc.h"
#include "Sec2DProfileColors.h"
#include "tckProbeArrow.h"

#include "CNativeTVApp.h"
#include "CNativeTVView.h"
#include "ILumoCamera.h"
#include "hvpexEdge.h"
#include "hvpexLoop.h"
#include "hvpexPlaneFrame.h"
#include "qmMetaTool.h"
#include "tv3DView.h"
#include "tvAppInterfaces.h"
#include "tvDisplayPrecision.h"
#include "tvDrawTextTag.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgColorBand.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvModelDocument.h"
#include "tvProgramInfo.h"
#include "tvSectionViewAccess.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {
constexpr int kSelectMode = 5;
constexpr int kProbeMode = 6;
// Covers what LineStyle and the draw methods change: enables, colour, shade model, depth function,
// line width and blend function. A new kind of state needs its group added here, or it leaks into
// later drawing.
constexpr GLbitfield kDrawAttribs = GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT |
                                    GL_LINE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT;
constexpr double kPi = 3.14159265358979323846;

void Vertex(const hvpexVec3& p) {
    glVertex3d(p.x, p.y, p.z);
}
} // namespace

Sec2DView::Sec2DView(CNativeTVView* view, Sec2DDoc* doc) : qmMetaView(view, doc), m_doc(doc) {}

void Sec2DView::ClearProbe() {
    m_probed = nullptr;
    m_probedName = {};
    m_probeX = m_probeY = 0;
}

void Sec2DView::DrawModelBlended() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto* view = dynamic_cast<tv3DView*>(GetTVView());
    // A view that is not a tv3DView has no cap setting, so its mesh is drawn without caps.
    if (tvModelDocument* model = m_doc->GetModel()) model->DrawMesh(view && view->GetShowCap());
    // Blending is switched off, not restored, so a caller that wants it afterwards must enable it
    // again.
    glDisable(GL_BLEND);
}

void Sec2DView::LineStyle() const {
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_LIGHTING);
    glLineWidth(4.0f);
    if (m_opacity < 0.45f) {
        // Seen through a faint model, the profile stays in front of it.
        glLineWidth(2.5f);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_DEPTH_TEST);
        // Zoomed in, the wide lines are smoothed by blending; seen whole, thinner lines without it.
        const double fitWidth = 2.0 * tvSectionCameraRadius(m_doc);
        // With a camera radius of 50 the limit is 0.65 * 100 = 65: an extent of 60 keeps the 4.0
        // lines, one of 80 gets 2.5.
        if (tckViewExtent(GetCamera(), true) < 0.65 * fitWidth) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glLineWidth(2.5f);
        }
    }
}

Sec2DColoring Sec2DView::Coloring() const {
    // Built anew for each draw, so a change in the panel or the outside flag shows at the next
    // redraw.
    Sec2DColoring coloring;
    coloring.hasResults = m_hasResults;
    coloring.band = m_doc->GetColorBandPanel();
    coloring.showOutside = m_doc->GetShowOutsideRange();
    return coloring;
}

void Sec2DView::DrawProfiles() {
    glPushAttrib(kDrawAttribs);
    LineStyle();
    const Sec2DEdgeColorizer colorizer(Coloring());
    // Lets the colour run from the start value to the end value along an edge; flat shading would
    // give each line one colour.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_LINES);
    Sec2DForEachEdge(m_doc->GetLibrary(),
                     [&](const Sec2DEdgeName& name, hvpexSectionFace*, hvpexLoop* loop, hvpexEdge* edge) {
                         // Skips only this edge. EdgeAt makes the same test, so what is not drawn
                         // cannot be probed.
                         if (loop->GetEdgeCount() < 3) return;
                         float start[3], end[3];
                         colorizer.Colors(*loop, name.edge, start, end);
                         glColor3fv(start);
                         Vertex(edge->GetStart());
                         glColor3fv(end);
                         Vertex(edge->GetEnd());
                     });
    glEnd();
    glPopAttrib();
}

void Sec2DView::DrawEdges(const std::vector<hvpexEdge*>& edges, const double colour[4]) {
    if (edges.empty()) return;
    glPushAttrib(kDrawAttribs);
    LineStyle();
    // Over the profile lines at the same depth.
    glDepthFunc(GL_LEQUAL);
    // The alpha has an effect only where LineStyle has turned blending on.
    glColor4d(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_LINES);
    for (hvpexEdge* e : edges) {
        Vertex(e->GetStart());
        Vertex(e->GetEnd());
    }
    glEnd();
    glPopAttrib();
}

void Sec2DView::DrawProbe() {
    if (!m_probed) return;
    tvIMainFrame* frame = tvGetApp() ? tvGetApp()->GetMainFrame() : nullptr;
    // A negative thickness counts as no measure: nothing is drawn, and the readout is cleared so
    // that an earlier value does not stay.
    if (m_probed->GetThickness() < 0) {
        if (frame) frame->ClearReadout();
        return;
    }
    tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel();
    // The z axis serves as the normal when there is no plane panel.
    hvpexVec3 n{0, 0, 1};
    if (panel) panel->GetPlaneNormal(n);
    hvpexVec3 m, d;
    m_probed->GetMidPoint(m);
    m_probed->GetInPlaneNormal(n, d);
    const double t = m_probed->GetThickness();
    glPushAttrib(kDrawAttribs);
    glDisable(GL_DEPTH_TEST);
    // The pop does not bring the depth values back, so whatever is drawn after the probe is no
    // longer hidden by the model.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i < 6; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
    glColor4f(0.5f, 1.0f, 0.5f, 1.0f);
    // Code 0 draws the ray's arrow, any other code the rolling circle.
    if (m_doc->GetOperationCode() == 0) {
        if (frame) frame->ShowThicknessReadout(t, m);
        const double h = tckArrowHeadLength(GetCamera(), t);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        Vertex(m);
        // The shaft stops where the cone begins: with t = 10 and h = 2 it ends at 8, leaving the
        // last 2 to the cone.
        Vertex(m + d * (t - h));
        glEnd();
        // The view's two lights, as the model is drawn with them.
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        tckDrawArrowCone(m + d * (t - h), d, h);
    } else {
        if (frame) frame->ShowSphereReadout(m_probed->GetContactDistance(), t, m);
        // The circle has the thickness as its diameter and touches the edge's midpoint: for t = 4
        // its centre lies 2 along d and its radius is 2.
        const hvpexPlaneFrame plane(n, m + d * (0.5 * t));
        glBegin(GL_POLYGON);
        // Corners are 3.6 degrees apart; the polygon closes itself, so i = 100 would only repeat
        // the first.
        for (int i = 0; i < 100; ++i) {
            const double a = 2.0 * kPi * i / 100.0;
            hvpexVec3 w;
            plane.ToWorld(hvpexVec3(0.5 * t * std::cos(a), 0.5 * t * std::sin(a), 0.0), w);
            Vertex(w);
        }
        glEnd();
    }
    glPopAttrib();
}

void Sec2DView::OnPresent() {
    DrawModelBlended();
    // The view's own flag only chooses the colours: in locate mode the profile stays, in grey.
    if (m_doc->HasResults()) {
        DrawProfiles();
        const bool locate = tvGetApp() && tvGetApp()->IsLocateMode();
        if (locate)
            if (tvICriticalRegionList* regions = m_doc->GetTool()->GetCriticalRegionList()) regions->Draw();
        DrawProbe();
        // The steps above leave blending off; it is turned on again here for what follows when an
        // edge is probed or locate mode is on.
        if (m_probed || locate) glEnable(GL_BLEND);
    } else if (tvIPanelDlgSectionPlane* panel = m_doc->GetSectionPlanePanel()) {
        panel->ShowPlaneInView();
    }
    // Last, so that the value tag is written over the lines; without a probed edge it does
    // nothing.
    OnPaint();
}

void Sec2DView::OnDraw() {
    glPushAttrib(kDrawAttribs);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Depths from earlier drawing would otherwise hide parts of the model and its profiles.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawModelBlended();
    if (m_doc->HasResults()) {
        glDisable(GL_LIGHTING);
        DrawProfiles();
        DrawProbe();
    }
    glPopAttrib();
}

void Sec2DView::OnPaint() {
    if (!m_probed) return;
    const double v = m_probed->GetDisplayValue();
    std::string text;
    // Lets a value a rounding error below zero print, such as -0.000001; a value of -1 leaves the
    // text empty.
    if (v > -0.00001) {
        char buffer[96];
        // The number of decimals comes from the argument: 2.5 with three decimals and the unit mm
        // gives "2.500 mm".
        std::snprintf(buffer, sizeof(buffer), "%4.*f %s", tvGetDecimalPlaces(), v, tvGetUnitName().c_str());
        text = buffer;
    }
    hvpexVec3 m;
    m_probed->GetMidPoint(m);
    if (ILumoCamera* camera = GetCamera()) tvDrawTextTag(*camera, m, text);
}

hvpexEdge* Sec2DView::FindEdge(int body, int face, int loop, int edge) const {
    return Sec2DFindEdge(m_doc->GetLibrary(), Sec2DEdgeName{body, face, loop, edge});
}

void Sec2DView::Probe(int x, int y) {
    // Needed first, because EdgeAt writes the name only on a hit; a miss then leaves neither an
    // edge nor an old name.
    ClearProbe();
    m_probeX = x;
    m_probeY = y;
    m_probed = EdgeAt(x, y, &m_probedName);
}

hvpexEdge* Sec2DView::EdgeAt(int x, int y, Sec2DEdgeName* name) {
    ILumoCamera* camera = GetCamera();
    if (!camera) return nullptr;
    // Each edge is found by its four indices on the screen, so no packed name has to be decoded.
    hvpexEdge* found = nullptr;
    // The first edge in reach with a depth below 2.0 is taken, and later ones must be nearer to
    // replace it.
    double bestDepth = 2.0;
    Sec2DForEachEdge(m_doc->GetLibrary(),
                     [&](const Sec2DEdgeName& at, hvpexSectionFace*, hvpexLoop* loop, hvpexEdge* edge) {
                         if (loop->GetEdgeCount() < 3) return;
                         float a[3], b[3];
                         const hvpexVec3 &p = edge->GetStart(), &q = edge->GetEnd();
                         const float pa[3] = {float(p.x), float(p.y), float(p.z)},
                                     pb[3] = {float(q.x), float(q.y), float(q.z)};
                         // An edge is passed over when either end fails to project.
                         if (camera->Project(pa, a) != 0 || camera->Project(pb, b) != 0) return;
                         const double dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
                         // The place along the edge nearest the point, 0 at its start and 1 at its
                         // end. From (10, 10) to (30, 10), the point (15, 12) gives 5 * 20 / 400 =
                         // 0.25. An edge seen end on has no length, and 0 avoids the division.
                         double s = len2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / len2 : 0.0;
                         // Beyond an end, the distance is taken to that end and not to the line's
                         // extension.
                         s = s < 0 ? 0 : (s > 1 ? 1 : s);
                         const double ex = a[0] + s * dx - x, ey = a[1] + s * dy - y;
                         // Tested on each axis by itself, so the reach is a square of 5 by 5
                         // pixels around the point.
                         if (std::fabs(ex) > 2.5 || std::fabs(ey) > 2.5) return;
                         const double depth = a[2] + s * (b[2] - a[2]);
                         // At equal depth the edge visited first is kept.
                         if (depth < bestDepth) {
                             bestDepth = depth;
                             found = edge;
                             if (name) *name = at;
                         }
                     });
    return found;
}

int Sec2DView::PickCriticalRegion(int x, int y) {
    qmMetaTool* tool = m_doc->GetTool();
    tvICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
    if (!list) return -1;
    // Regions are made of profile edges, so the edge under the point names its region.
    hvpexEdge* edge = EdgeAt(x, y, nullptr);
    // The probed edge stays as it was, since EdgeAt only searches.
    return edge ? list->FindRegionOfEdge(edge) : -1;
}

void Sec2DView::OnProbe(unsigned, int x, int y) {
    if (GetCadMode() == kProbeMode) Probe(x, y);
    Redraw();
}

void Sec2DView::OnLButtonDown(unsigned, int x, int y) {
    // A click is ignored unless the analysis runs, and then redraws even when the mode does not
    // probe.
    if (!m_doc->IsRunning()) return;
    if (GetCadMode() == kProbeMode) Probe(x, y);
    (void)kSelectMode;
    Redraw();
}

bool Sec2DView::GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) {
    // On false the three outputs are left untouched.
    if (!m_probed || m_probed->GetThickness() < 0) return false;
    m_probed->GetMidPoint(point);
    value = m_probed->GetThickness();
    secondValue = m_probed->GetContactDistance();
    return true;
}

void Sec2DView::ShowRegion(tvCriticalRegion* region, const double box[6]) {
    ShowRegionAlong(region, {0, 0, 0}, box);
}

void Sec2DView::ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) {
    // Any other kind of view is only redrawn; the region, direction and box are then not used.
    if (auto* view = dynamic_cast<tv3DView*>(GetTVView()))
        view->ShowRegion(region, direction, box);
    else
        Redraw();
}
