/*
 * Draws a facet region with fixed-function OpenGL from client arrays of corners and normals.
 * UpdateColorAndBuffers fills the arrays once from the facets, and has to run before Draw or
 * DrawSelected can show anything. Both then choose between two passes, lit on both sides or with
 * an unlit cap in front, which share DrawArrays.
 */
#include "tckCriticalRegion.h"

#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"

#include <GL/gl.h>

tckCriticalRegion::tckCriticalRegion(const std::string& title, ILumoCamera* camera,
                                     tvICriticalRegionHost* host)
    : tvCriticalRegion(title, camera, host) {
    m_color = kFacetRegionColor;
}

void tckCriticalRegion::Reset() {
    tvCriticalRegion::Reset();
    m_color = kFacetRegionColor;
    // The swap frees the memory, which clear would not; the empty array also lets
    // UpdateColorAndBuffers build again.
    std::vector<float>().swap(m_vertices);
    std::vector<float>().swap(m_normals);
}

void tckCriticalRegion::UpdateColorAndBuffers() {
    UpdateGlColor();
    // The colour is refreshed on each call, the arrays only while empty. Facets changed after the
    // build do not show until Reset has emptied them.
    if (!m_vertices.empty() || m_facets.empty()) return;
    m_vertices.reserve(9 * m_facets.size());
    m_normals.reserve(9 * m_facets.size());
    for (hvpexLibFacet* f : m_facets) {
        for (int k = 0; k < 3; ++k) {
            const hvpexVec3& p = f->GetVertex(k)->Position();
            m_vertices.insert(m_vertices.end(),
                              {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        }
        // The toolkit's normals point into the material; GL lights the outside.
        const hvpexVec3& n = f->Normal();
        // Vertex arrays take one normal per corner, so the facet's normal is stored three times,
        // which gives flat shading.
        for (int k = 0; k < 3; ++k)
            m_normals.insert(m_normals.end(),
                             {static_cast<float>(-n.x), static_cast<float>(-n.y), static_cast<float>(-n.z)});
    }
}

void tckCriticalRegion::DrawArrays() const {
    if (m_vertices.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_vertices.data());
    glNormalPointer(GL_FLOAT, 0, m_normals.data());
    // Counts corners, not floats: two facets hold 18 floats, hence 6 corners.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / 3));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Leaves culling enabled and lights 0 and 1 on, whatever they were before; the glPushAttrib in
// tckCriticalRegionList::DrawAll is what restores them.
void tckCriticalRegion::DrawTwoSides(const float rgba[4]) const {
    glColor4fv(rgba);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    DrawArrays();
    glCullFace(GL_BACK);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT3);
    DrawArrays();
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glDisable(GL_LIGHT3);
}

void tckCriticalRegion::DrawCapped(const float rgba[4], float frontAlpha) const {
    glColor4fv(rgba);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    DrawArrays();
    glCullFace(GL_BACK);
    // With lighting off the cap shows its colour as given, whatever way the facets face.
    glDisable(GL_LIGHTING);
    glColor4f(0.24f, 0.48f, 0.48f, frontAlpha);
    DrawArrays();
    glEnable(GL_LIGHTING);
}

void tckCriticalRegion::Draw(bool twoPass) {
    if (twoPass)
        DrawCapped(m_glColor, m_glColor[3]);
    else
        DrawTwoSides(m_glColor);
}

void tckCriticalRegion::DrawSelected(bool twoPass) {
    float rgba[4];
    GetEmphasisColor(rgba);
    // A region with alpha below 0.5 is emphasised without the depth test, so it shows through
    // whatever lies before it, and twoPass is ignored.
    if (m_glColor[3] < 0.5f) {
        glDisable(GL_DEPTH_TEST);
        DrawTwoSides(rgba);
    } else if (!twoPass) {
        glEnable(GL_DEPTH_TEST);
        DrawTwoSides(rgba);
    } else {
        glEnable(GL_DEPTH_TEST);
        // The cap is opaque here, while Draw gives it the region's own alpha.
        DrawCapped(rgba, 1.0f);
    }
}
