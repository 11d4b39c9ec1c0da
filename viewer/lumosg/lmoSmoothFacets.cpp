/*
 * Stores triangles as two parallel float vectors and draws them in one of three looks chosen by
 * the mode. AllocateMemory sizes both vectors for AddData to fill facet by facet, while SetData
 * replaces everything at once. m_count must agree with both vectors at 9 floats per facet, because
 * GL reads 3 * m_count vertices straight from their memory. SetArrays binds the vectors before
 * drawing, inside a push and pop of the client state.
 */
#include "lmoSmoothFacets.h"

#include <GL/gl.h>

#include <climits>

namespace {

constexpr int kFloatsPerFacet = 9;
// 9 floats per facet must stay addressable by an int, and 3 vertices per facet by GLsizei.
constexpr int kMaxFacets = INT_MAX / kFloatsPerFacet;
constexpr float kGrey = 0.67f;

} // namespace

// The result is dropped here, so a refused count shows only as a facet count of 0.
lmoSmoothFacets::lmoSmoothFacets(int count) {
    AllocateMemory(count);
}

lmoSmoothFacets::lmoSmoothFacets(int floatCount, const float* floats) {
    SetData(floatCount, floats);
}

lmoSmoothFacets::lmoSmoothFacets(const lmoSmoothFacets& other) = default;

lmoSmoothFacets& lmoSmoothFacets::operator=(const lmoSmoothFacets& other) = default;

lmoSmoothFacets::~lmoSmoothFacets() {
    RemoveAllData();
}

EnumLumoError lmoSmoothFacets::AllocateMemory(int count) {
    RemoveAllData();
    // The old facets are already gone at this point. The largest count let through is 2147483647 /
    // 9 = 238609294.
    if (count < 0 || count > kMaxFacets) return LUMO_INDEX_OUT_OF_RANGE;
    const size_t floats = static_cast<size_t>(count) * kFloatsPerFacet;
    m_positions.assign(floats, 0.0f);
    m_normals.assign(floats, 0.0f);
    m_count = count;
    return LUMO_OK;
}

EnumLumoError lmoSmoothFacets::AddData(int index, const float positions[9], const float normals[9]) {
    if (!positions || !normals) return LUMO_NULL_ARGUMENT;
    if (index < 0 || index >= m_count) return LUMO_INDEX_OUT_OF_RANGE;
    // Facet 2 takes floats 18 to 26 in both vectors.
    const size_t at = static_cast<size_t>(index) * kFloatsPerFacet;
    for (size_t i = 0; i < kFloatsPerFacet; ++i) {
        m_positions[at + i] = positions[i];
        m_normals[at + i] = normals[i];
    }
    return LUMO_OK;
}

EnumLumoError lmoSmoothFacets::SetData(int floatCount, const float* floats) {
    if (!floats) return LUMO_NULL_ARGUMENT;
    if (floatCount <= 2 * kFloatsPerFacet - 1) return LUMO_NOTHING_DRAWN;
    const int count = floatCount / (2 * kFloatsPerFacet);
    // With 40 floats, count is 2 and n is 18: positions are floats 0 to 17, normals 18 to 35, and
    // the last 4 are ignored.
    const size_t n = static_cast<size_t>(count) * kFloatsPerFacet;
    m_positions.assign(floats, floats + n);
    m_normals.assign(floats + n, floats + 2 * n);
    m_count = count;
    return LUMO_OK;
}

EnumLumoError lmoSmoothFacets::RemoveAllData() {
    m_count = 0;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<float>().swap(m_positions);
    std::vector<float>().swap(m_normals);
    return LUMO_OK;
}

// Both arrays every time: the view leaves the normal array enabled, and it must never read
// another node's (possibly freed) normals.
void lmoSmoothFacets::SetArrays() const {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
    glNormalPointer(GL_FLOAT, 0, m_normals.data());
}

EnumLumoError lmoSmoothFacets::OnDraw(EnumLumoDrawWhat mode, unsigned char, const lmoBaseState*) {
    if (m_count == 0) return LUMO_NOTHING_DRAWN;
    switch (mode) {
    case LUMO_DRAW_HIDDEN_LINE:
        DrawWithHiddenWireFrame();
        break;
    case LUMO_DRAW_FLAT:
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        // This look sets neither colour nor lights, so those in force when OnDraw is called apply.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        SetArrays();
        glDrawArrays(GL_TRIANGLES, 0, VertexCount());
        glPopClientAttrib();
        break;
    case LUMO_DRAW_SHADED:
    case LUMO_DRAW_SHADED_DEFAULT:
        DrawPlainColouredSmoothShadedEntity();
        break;
    default:
        break;
    }
    glFlush();
    return LUMO_OK;
}

void lmoSmoothFacets::DrawWithHiddenWireFrame() {
    // Saves the enable switches only. The polygon mode is not among them, which is why it is set
    // back to GL_FILL by hand at the end.
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SetArrays();
    glColor4f(kGrey, kGrey, kGrey, 0.2f);
    // The fill has to come first, since the outlines are tested against the depth it writes.
    glDrawArrays(GL_TRIANGLES, 0, VertexCount());

    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glLineWidth(2.0f);
    // Every facet's closed outline in one pass. Culling off, since outlines are lines and are
    // drawn for back faces too; the depth test still hides what lies behind the fill.
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDrawArrays(GL_TRIANGLES, 0, VertexCount());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopClientAttrib();
    glPopAttrib();
}

// Draws the same triangles twice, culling the opposite side each time, so that back and front
// faces can have different lights. The enables saved here include culling, lighting and the single
// lights.
void lmoSmoothFacets::DrawPlainColouredSmoothShadedEntity() {
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    SetArrays();
    glColor4f(kGrey, kGrey, kGrey, 0.99f);

    // Back faces, lit by the lights that are on (the view's lights 0 and 1).
    glCullFace(GL_FRONT);
    // glCullFace names the side to throw away, so GL_FRONT leaves the back faces.
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_BACK, GL_FILL);
    glDrawArrays(GL_TRIANGLES, 0, VertexCount());

    // Front faces, lit by light 3 alone.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT3);
    // Lights 0 and 1 may go off only now, as the back-face pass above relies on them.
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glDrawArrays(GL_TRIANGLES, 0, VertexCount());

    glEnable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHT3);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glPopClientAttrib();
    // Comes last, so the enables in force on return are those saved on entry.
    glPopAttrib();
}
