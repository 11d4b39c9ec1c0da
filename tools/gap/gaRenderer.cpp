/*
 * Turns the document's facets and their gap values into three triangle buffers and draws these
 * with fixed-function OpenGL, together with a marker and a label for the probed facet. A colour
 * change only records a mode; Draw first rebuilds what is pending and then draws from the buffers.
 * Pick sends a ray from the window point through the reference bodies, and the facet it hits feeds
 * the marker, the label and the view's marker points. The probed facet is held by plain pointer,
 * so the probe must be cleared before that facet is deleted.
 */
#include "gaRenderer.h"

#include "gaDoc.h"

#include "CNativeTVView.h"
#include "ILumoCamera.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "tv3DView.h"
#include "tvDisplayPrecision.h"
#include "tvDrawTextTag.h"
#include "qmMetaTool.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgColorBand.h"
#include "tvPanelInterfaces.h"
#include "tvProgramInfo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr float kGrey = 200.0f / 255.0f;

template <class Fn> void ForEachFacet(const std::vector<hvpexLibBody*>& bodies, Fn&& fn) {
    for (hvpexLibBody* body : bodies)
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            hvpexLibFace* face = body->GetFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                fn(face->GetFacet(k));
        }
}

// Gives the buffers their size before a second pass adds the facets.
int CountFacets(const std::vector<hvpexLibBody*>& bodies) {
    int n = 0;
    ForEachFacet(bodies, [&](hvpexLibFacet*) { ++n; });
    return n;
}

void Corners(const hvpexLibFacet* f, hvpexVec3 out[3]) {
    for (int k = 0; k < 3; ++k)
        out[k] = f->GetVertex(k)->Position();
}

void Flat(float colours[12], float r, float g, float b, float a) {
    for (int k = 0; k < 3; ++k) {
        colours[4 * k] = r;
        colours[4 * k + 1] = g;
        colours[4 * k + 2] = b;
        colours[4 * k + 3] = a;
    }
}

// Rounds by way of text, so the result is the number that two printed decimals read back as:
// 1.23456 becomes 1.23.
double RoundTo2(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", x);
    return std::strtod(text, nullptr);
}

// The panel's band colour of the value, 0..1; false when no band holds it.
bool BandColour(const tvIPanelDlgColorBand& panel, double value, float rgb[3]) {
    double c[3];
    bool found = false;
    panel.ColorOfValue(value, c, found);
    // The loop tests found as well, so rgb stays untouched when no band holds the value.
    for (int k = 0; found && k < 3; ++k)
        rgb[k] = static_cast<float>(c[k] / 255.0);
    return found;
}
} // namespace

gaRenderer::gaRenderer(gaDoc* doc, CNativeTVView* view) : m_doc(doc), m_view(view) {
    m_map.SetHsl(0.0, 165.0, 255.0, 100.0);
}

void gaRenderer::SetColorMode(int mode) {
    // A computation's mode 1 is not to be lost to a band change before the next repaint.
    if (m_pendingMode != 1) m_pendingMode = mode;
}

void gaRenderer::RebuildIfPending() {
    if (m_pendingMode < 0) return;
    const int mode = m_pendingMode;
    // Cleared before the rebuild, so a mode set while it runs stays pending for the next repaint.
    // The request is used up even when Rebuild returns early for want of reference bodies.
    m_pendingMode = -1;
    Rebuild(mode);
}

double gaRenderer::VertexValue(const hvpexLibVertex* vertex, double lo, double hi, double t) {
    double sum = 0.0, weight = 0.0;
    for (int i = 0; i < vertex->IncidentCount(); ++i) {
        hvpexLibFacet* f = vertex->IncidentFacet(i);
        const double v = f->GetThickness();
        // The first test keeps out values below -t even when lo is negative. Facets of area 2 and
        // 1 with values 0.3 and 0.6 give (0.6 + 0.6) / 3 = 0.4; a facet that fails the test adds
        // neither value nor weight.
        if (v > -t && v >= lo - t && v <= hi + t) {
            const double a = f->GetArea();
            sum += a * v;
            weight += a;
        }
    }
    // A weight of 0 also arises when the accepted facets have no area, where the division would
    // give NaN.
    return weight > 0.0 ? sum / weight : 0.0;
}

void gaRenderer::SetMapRange(double lo, double hi) {
    const double t = tvGetHalfUnitTolerance();
    // A range no wider than the tolerance is stretched at both ends, so a surface with one
    // constant gap still gets a span to map. With t at 0.005, 1.00 to 1.00 becomes 0.995 to 1.005.
    if (std::fabs(hi - lo) <= t) {
        lo -= t;
        hi += t;
    }
    m_map.SetRange(lo, hi);
}

// Called for mode 1 only, so a change of the colour band keeps the compare triangles as they are.
// Later opacity changes reach them through SetSurfaceTransparency.
void gaRenderer::FillCompare() {
    const std::vector<hvpexLibBody*>& compare = m_doc->GetCompareBodies();
    m_compare.Prepare(CountFacets(compare));
    const float alpha = static_cast<float>(m_doc->GetCompareOpacity());
    float colours[12];
    Flat(colours, kGrey, kGrey, kGrey, alpha);
    ForEachFacet(compare, [&](hvpexLibFacet* f) {
        hvpexVec3 c[3];
        Corners(f, c);
        m_compare.Add(c, f->Normal(), colours);
    });
}

// Sets the colour map's range, then fills the two reference buffers: with one band colour per
// facet when the panel is discrete, otherwise with a colour per corner taken from the mean around
// that vertex. Without reference bodies the map and the buffers stay as they were.
void gaRenderer::Rebuild(int mode) {
    const std::vector<hvpexLibBody*>& reference = m_doc->GetReferenceBodies();
    if (reference.empty()) return;
    ++m_rebuilds;
    const double t = tvGetHalfUnitTolerance();
    tvIPanelDlgColorBand* panel = m_doc->GetColorBandPanel();
    double docMin = 0.0, docMax = 0.0;
    m_doc->GetRange(docMin, docMax);
    // Without a panel the document's range stands in for the panel's limits.
    double panelMin = docMin, panelMax = docMax;
    if (panel) {
        panel->GetMin(panelMin);
        panel->GetMax(panelMax);
    }
    if (mode == 1) {
        // After a computation the map follows the document's range, while the in-range test
        // further down still uses the panel's limits.
        SetMapRange(RoundTo2(docMin), RoundTo2(docMax));
        FillCompare();
    } else {
        SetMapRange(panelMin, panelMax);
    }
    const float refAlpha = static_cast<float>(m_doc->GetReferenceOpacity());
    const int total = CountFacets(reference);
    float colours[12];
    if (panel && panel->IsDiscrete()) {
        // Both buffers get room for all facets, because the split is known only once each facet's
        // band has been looked up.
        m_inRange.Prepare(total);
        m_outOfRange.Prepare(total);
        ForEachFacet(reference, [&](hvpexLibFacet* f) {
            hvpexVec3 c[3];
            Corners(f, c);
            float rgb[3];
            if (BandColour(*panel, f->GetThickness(), rgb)) {
                Flat(colours, rgb[0], rgb[1], rgb[2], 1.0f);
                m_inRange.Add(c, f->Normal(), colours);
            } else {
                Flat(colours, kGrey, kGrey, kGrey, refAlpha);
                m_outOfRange.Add(c, f->Normal(), colours);
            }
        });
        return;
    }
    // The limits are widened by the tolerance, so facets at the very ends count as in range: with
    // limits 0 and 2 and t at 0.005, 2.004 is in and 2.006 is out. The counting pass and the
    // filling pass share this test, which makes the prepared sizes match what is added.
    auto inside = [&](double v) { return panelMin - t < v && v < panelMax + t; };
    int in = 0;
    ForEachFacet(reference, [&](hvpexLibFacet* f) { in += inside(f->GetThickness()) ? 1 : 0; });
    m_inRange.Prepare(in);
    m_outOfRange.Prepare(total - in);
    double mapMin = 0.0, mapMax = 0.0;
    m_map.GetRange(&mapMin, &mapMax);
    ForEachFacet(reference, [&](hvpexLibFacet* f) {
        const bool isIn = inside(f->GetThickness());
        const float alpha = isIn ? 1.0f : refAlpha;
        // Grey goes in first, so a corner whose value the map refuses keeps it. The alpha set here
        // holds for all three corners, coloured or not.
        Flat(colours, kGrey, kGrey, kGrey, alpha);
        for (int k = 0; k < 3; ++k) {
            // The value depends on the vertex and the map's range, not on the facet at hand, so
            // facets sharing a vertex get the same colour there. An out-of-range facet can
            // therefore still be coloured at a corner it shares with others.
            const double v = VertexValue(f->GetVertex(k), mapMin, mapMax, t);
            double r = 0, g = 0, b = 0;
            if (m_map.ValueToRgb(v, &r, &g, &b)) {
                colours[4 * k] = static_cast<float>(r / 255.0);
                colours[4 * k + 1] = static_cast<float>(g / 255.0);
                colours[4 * k + 2] = static_cast<float>(b / 255.0);
            }
        }
        hvpexVec3 c[3];
        Corners(f, c);
        (isIn ? m_inRange : m_outOfRange).Add(c, f->Normal(), colours);
    });
}

// Changes the alpha in the filled buffers, so a new opacity needs no rebuild.
void gaRenderer::SetSurfaceTransparency(float reference, float compare) {
    m_inRange.SetAlpha(reference);
    m_outOfRange.SetAlpha(reference);
    m_compare.SetAlpha(compare);
}

void gaRenderer::DrawBuffer(const gaTriangleBuffer& buffer) const {
    if (buffer.Count() == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, buffer.Vertices());
    glNormalPointer(GL_FLOAT, 0, buffer.Normals());
    glColorPointer(4, GL_FLOAT, 0, buffer.Colours());
    // Front faces under light 3, then back faces under lights 0 and 1: both sides of the open surfaces lit.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT, GL_FILL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT3);
    glDrawArrays(GL_TRIANGLES, 0, 3 * buffer.Count());
    glCullFace(GL_FRONT);
    glPolygonMode(GL_BACK, GL_FILL);
    glDisable(GL_LIGHT3);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glDrawArrays(GL_TRIANGLES, 0, 3 * buffer.Count());
    glDisable(GL_CULL_FACE);
    // Client arrays are not saved by glPushAttrib, so they are switched off here. The light and
    // polygon changes above are undone by the glPopAttrib in Draw.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Marks the probed facet with a red dot at its centroid, a sphere around that point with the gap
// as its radius, and the opposite facet in cyan. A gap of 0 or less has no sphere but keeps the
// dot. With the depth test off the marker shows through what is already drawn and writes no depth
// itself, so surfaces drawn later can cover it.
void gaRenderer::DrawMarker() const {
    if (!m_probed) return;
    const hvpexVec3 c = m_probed->Centroid();
    const double gap = m_probed->GetThickness();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POINT_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // While colour material is on, the current colour would override the diffuse colours set
    // below.
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    if (gap > 0.0) {
        const GLfloat front[4] = {0.5f, 0.5f, 0.5f, 0.15f}, back[4] = {1.0f, 0.0f, 0.0f, 0.15f};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, front);
        glMaterialfv(GL_BACK, GL_DIFFUSE, back);
        glPushMatrix();
        glTranslated(c.x, c.y, c.z);
        GLUquadric* q = gluNewQuadric();
        gluQuadricDrawStyle(q, GLU_FILL);
        gluSphere(q, gap, 40, 40);
        gluDeleteQuadric(q);
        glPopMatrix();
    }
    if (hvpexLibFacet* opposite = m_probed->GetOppositeFacet()) {
        const GLfloat cyan[4] = {0.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, cyan);
        // The opposite facet is lit with the probed facet's normal turned round, not with its own.
        const hvpexVec3 n = m_probed->Normal() * -1.0;
        glBegin(GL_TRIANGLES);
        glNormal3d(n.x, n.y, n.z);
        for (int k = 0; k < 3; ++k) {
            const hvpexVec3 p = opposite->GetVertex(k)->Position();
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
    glDisable(GL_LIGHTING);
    glPointSize(5.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_POINTS);
    glVertex3d(c.x, c.y, c.z);
    glEnd();
    glPopAttrib();
}

void gaRenderer::DrawLabel() const {
    if (!m_probed || !m_view || !m_view->GetCamera()) return;
    const double v = m_probed->GetThickness();
    std::string text;
    // Values down to just above -0.00001 still count as a gap and are printed; lower ones leave
    // the text empty. With two decimal places 0.5 reads "0.50" followed by the unit name.
    if (v > -0.00001) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%4.*f %s", tvGetDecimalPlaces(), v, tvGetUnitName().c_str());
        text = buffer;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0.0f, 0.0f, 0.0f);
    tvDrawTextTag(*m_view->GetCamera(), m_probed->Centroid(), text);
    glPopAttrib();
}

void gaRenderer::Draw(bool locateMode) {
    // Comes before any drawing, as the buffers hold the old colours until this has run.
    RebuildIfPending();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    // Lets the buffers' vertex colours act as the lit material; their alpha then drives the
    // blending.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    DrawMarker();
    // Locate mode shows the display mesh, the compare surface and the regions, and leaves out the
    // gap colours, the label and the second marker.
    if (locateMode) {
        m_doc->DrawDisplayMesh();
        // The translucent compare surface keeps no depth, or the regions drawn after it on the reference
        // beneath would be hidden by a surface meant to be seen through.
        glDepthMask(GL_FALSE);
        DrawBuffer(m_compare);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        qmMetaTool* tool = m_doc->GetTool();
        if (tvICriticalRegionList* regions = tool ? tool->GetCriticalRegionList() : nullptr) regions->Draw();
        glPopAttrib();
        return;
    }
    const double r = m_doc->GetReferenceOpacity(), c = m_doc->GetCompareOpacity();
    // Blending needs the surface behind to be in the frame already, so the more transparent one is
    // drawn last. Reference 1.0 and compare 0.4 put the compare surface last; equal opacities put
    // the reference last.
    if (c < r) {
        DrawBuffer(m_inRange);
        DrawBuffer(m_outOfRange);
        DrawBuffer(m_compare);
    } else {
        DrawBuffer(m_compare);
        DrawBuffer(m_inRange);
        DrawBuffer(m_outOfRange);
    }
    // Drawn again because the surfaces may have covered the first marker.
    DrawMarker();
    DrawLabel();
    glDisable(GL_BLEND);
    glPopAttrib();
}

void gaRenderer::Pick(ILumoCamera* camera, int x, int y) {
    m_probeX = x;
    m_probeY = y;
    // The old probe is dropped first, so every early return below leaves nothing probed.
    ClearProbe();
    if (!camera) return;
    // Window depths 0 and 1 give the near and far ends of the eye ray. If the two points coincide
    // there is no direction, and the pick ends without a hit.
    const float nearWin[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    const float farWin[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
    float a[3], b[3];
    if (camera->Unproject(nearWin, a) != 0 || camera->Unproject(farWin, b) != 0) return;
    const hvpexVec3 origin(a[0], a[1], a[2]);
    hvpexVec3 dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    if (!hvpexNormalize(dir)) return;
    // The facet itself is found along the ray, so no selection name has to be resolved back to a facet.
    double best = -1.0;
    hvpexLibFacet* hit = nullptr;
    for (hvpexLibBody* body : m_doc->GetReferenceBodies()) {
        hvpexBox box;
        body->GetBoundingBox(box);
        // A body whose bounding box the ray misses is passed over without testing its facets.
        if (!hvpexRayHitsBox(origin, dir, box)) continue;
        ForEachFacet({body}, [&](hvpexLibFacet* f) {
            double squared = 0.0;
            hvpexVec3 n = f->Normal();
            if (hvpexDot(n, dir) > 0) n = n * -1.0; // both sides of the surface are drawn
            if (!hvpexRayTriangle(origin, dir, f->GetVertex(0)->Position(), f->GetVertex(1)->Position(),
                                  f->GetVertex(2)->Position(), n, &squared))
                return;
            // A negative best means no hit so far. Squares order the hits as distances would: 4
            // followed by 2.25 keeps the second, and of two equal hits the earlier stays.
            if (best < 0 || squared < best) {
                best = squared;
                hit = f;
            }
        });
    }
    SetProbedFacet(hit);
}

void gaRenderer::SetProbedFacet(hvpexLibFacet* facet) {
    m_probed = facet;
    SetMarkerPoints();
}

// Hands the view two points across the gap. This needs a 3D view, a positive gap and an opposite
// facet; otherwise nothing is sent.
void gaRenderer::SetMarkerPoints() {
    auto* view = m_view ? dynamic_cast<tv3DView*>(m_view) : nullptr;
    if (!view || !m_probed || m_probed->GetThickness() <= 0 || !m_probed->GetOppositeFacet()) return;
    const hvpexLibFacet* g = m_probed->GetOppositeFacet();
    // The first point lies half the gap out from the centroid along the normal, 1.5 away for a gap
    // of 3. The second is the point of the opposite facet closest to that first point, not to the
    // centroid.
    const hvpexVec3 p = m_probed->Centroid() + m_probed->Normal() * (0.5 * m_probed->GetThickness());
    hvpexVec3 q;
    hvpexClosestPointOnTriangle(p, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                g->GetVertex(2)->Position(), q);
    const double first[3] = {p.x, p.y, p.z}, second[3] = {q.x, q.y, q.z};
    view->SetMarker(first, second);
}
