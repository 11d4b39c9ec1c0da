/*
 * Draws a chunked triangle mesh with fixed-function OpenGL, in grey or coloured through a 1D
 * texture, with an optional cap pass. SetColors uploads the texture and writes new texture
 * coordinates into the chunks; Draw picks a block, and CallBlock compiles that block's display
 * lists on first use and replays them afterwards. The lists hold copies of the vertex data, so
 * they have to be released whenever the chunks change. Work on lists or the texture, the
 * destructor's included, needs a current GL context.
 */
#include "tvDisplayMesh.h"

#include "tvDisplayPrecision.h"

#include <GL/gl.h>

#include <utility>

namespace {

enum Pass { kGreyFront, kGreyBack, kColoredFront, kColoredBack, kCap, kColoredCap };

constexpr float kGrey = 0.67f;
constexpr float kCapColor[4] = {0.24f, 0.48f, 0.48f, 1.0f};

// Lights 0 and 1 light the back faces, light 3 alone the front faces.
void UseLights(bool front) {
    if (front) {
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        glEnable(GL_LIGHT3);
    } else {
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glDisable(GL_LIGHT3);
    }
}

} // namespace

// The count reads m_chunks because the parameter has been moved from; this needs m_chunks to be
// declared before m_chunkCount.
tvDisplayMesh::tvDisplayMesh(std::vector<tvMeshChunk> chunks)
    : m_chunks(std::move(chunks)), m_chunkCount(static_cast<int>(m_chunks.size())) {
    m_verticesBefore = m_verticesAfter = VertexTotal();
}

tvDisplayMesh::~tvDisplayMesh() {
    ReleaseDisplayLists();
    if (m_texture >= 0) {
        const GLuint name = static_cast<GLuint>(m_texture);
        glDeleteTextures(1, &name);
    }
}

int tvDisplayMesh::GetFacetCount() const {
    int facets = 0;
    for (const tvMeshChunk& chunk : m_chunks)
        facets += chunk.FacetCount();
    return facets;
}

int tvDisplayMesh::VertexTotal() const {
    int vertices = 0;
    for (const tvMeshChunk& chunk : m_chunks)
        vertices += static_cast<int>(chunk.vertices.size());
    return vertices;
}

// Adds up capacities rather than sizes, so memory reserved but unused counts too; what GL holds
// for lists and the texture does not.
size_t tvDisplayMesh::Bytes() const {
    size_t bytes = m_chunks.capacity() * sizeof(tvMeshChunk) +
                   m_map.Table().capacity() * sizeof(tvColorTexMap::Entry) +
                   m_texels.capacity() * sizeof(tvTexel);
    for (const tvMeshChunk& chunk : m_chunks)
        bytes += chunk.Bytes();
    return bytes;
}

// With textureOnly the lists and the vertices' coordinates stay as they are, so it suits a change
// of colours alone: the mode, the boundaries and the number of colours must match the last full
// call.
bool tvDisplayMesh::SetColors(const std::vector<tvTexel>& colors, const std::vector<double>& boundaries,
                              bool vertexMode, bool outsideMode, bool textureOnly, tvColorRef below,
                              tvColorRef above) {
    // Happens before the layout is checked, so the lists are gone even when false is returned; the
    // next Draw compiles them again.
    if (!textureOnly) ReleaseDisplayLists();
    const std::vector<tvTexel> texels =
        outsideMode ? m_map.SetOutside(boundaries, below, above) : m_map.SetBands(colors, boundaries);
    if (texels.empty()) return false;

    m_texels = texels;
    if (!UploadTexture()) return false;
    if (textureOnly) return true;

    m_verticesBefore = VertexTotal();
    const double tol = tvGetHalfUnitTolerance();
    for (tvMeshChunk& chunk : m_chunks)
        chunk.Remap(m_map, vertexMode, outsideMode, tol);
    m_verticesAfter = VertexTotal();
    return true;
}

// Defines the texture from m_texels, which are kept so that they can be sent again in another
// context. Clearing old errors stops after 32 because glGetError may report one endlessly when no
// context is current.
bool tvDisplayMesh::UploadTexture() {
    // Only the errors of the texture's own calls count.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    if (m_texture < 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_texture = static_cast<int>(name);
    }
    glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(m_texture));
    // Nearest filtering gives each value exactly one band colour instead of a blend of neighbours.
    // It also avoids mipmaps, which the default minifying filter needs and which are not supplied
    // here.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, static_cast<GLsizei>(m_texels.size()), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, m_texels.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    if (glGetError() != GL_NO_ERROR) {
        const GLuint name = static_cast<GLuint>(m_texture);
        glDeleteTextures(1, &name);
        // Back to "no texture": coloured blocks then draw nothing until an upload succeeds.
        m_texture = -1;
        return false;
    }
    return true;
}

void tvDisplayMesh::ReleaseDisplayLists() {
    for (ListBlock& block : m_lists) {
        if (block.count > 0) glDeleteLists(block.first, block.count);
        // A count of 0 is what makes CallBlock compile the block again.
        block = ListBlock{};
    }
}

void tvDisplayMesh::Draw(bool cap) {
    if (m_colorsOn)
        CallBlock(cap ? Block::ColoredCap : Block::Colored);
    else
        CallBlock(cap ? Block::GreyCap : Block::Grey);
}

void tvDisplayMesh::CallBlock(Block block) {
    const bool colored = block == Block::Colored || block == Block::ColoredCap;
    const bool cap = block == Block::GreyCap || block == Block::ColoredCap;
    if (colored && m_texture < 0) return;
    // Another context (a print's off-screen one) has no texture of that name: it gets the same texels.
    if (colored && !glIsTexture(static_cast<GLuint>(m_texture)) && !UploadTexture()) return;

    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    if (colored)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT);
    if (colored) {
        glEnable(GL_TEXTURE_1D);
        glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(m_texture));
    }
    if (cap) {
        // Lets glColor set the material in the lit passes. Without a cap, the caller's own colour
        // material setting applies.
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }

    // Each block keeps its own lists, so switching colours or the cap on and off recompiles
    // nothing already built.
    ListBlock& lists = m_lists[static_cast<int>(block)];
    const int passes = cap ? 3 : 2;
    bool compile = false;
    if (lists.count == 0) {
        const int count = passes * m_chunkCount;
        const GLuint first = count > 0 ? glGenLists(count) : 0;
        // Without lists the passes are drawn directly every time.
        if (first != 0) lists = ListBlock{first, count};
        compile = true;
    }
    const int passOf[3] = {colored ? kColoredFront : kGreyFront, colored ? kColoredBack : kGreyBack,
                           colored ? kColoredCap : kCap};
    for (int p = 0; p < passes; ++p) {
        if (p == 2 && colored) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
        }
        for (int c = 0; c < m_chunkCount; ++c) {
            // The grey colour stays outside the lists so that a new opacity needs no recompiling.
            if (!colored && p < 2) glColor4f(kGrey, kGrey, kGrey, m_opacity);
            // One list per pass and chunk, pass by pass: with 3 chunks, chunk 2 of pass 1 is list
            // first + 5.
            const GLuint list = lists.count > 0 ? lists.first + static_cast<GLuint>(p * m_chunkCount + c) : 0;
            if (list != 0 && !compile) {
                glCallList(list);
                continue;
            }
            // Compiling also executes, so the first call already shows the mesh.
            if (list != 0) glNewList(list, GL_COMPILE_AND_EXECUTE);
            DrawPass(c, passOf[p]);
            if (list != 0) glEndList();
        }
    }
    if (colored) glBindTexture(GL_TEXTURE_1D, 0);
    glPopAttrib();
    glPopClientAttrib();
}

void tvDisplayMesh::DrawPass(int chunkIndex, int pass) {
    const tvMeshChunk& chunk = m_chunks[static_cast<size_t>(chunkIndex)];
    const bool colored = pass == kColoredFront || pass == kColoredBack;
    const bool front = pass != kGreyBack && pass != kColoredBack;
    GLbitfield bits = GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT;
    if (pass == kColoredBack) bits |= GL_POLYGON_BIT;
    glPushAttrib(bits);
    glEnable(GL_CULL_FACE);
    // Front and back faces are drawn in separate passes because each side has its own lights. The
    // cap passes keep the front faces.
    glCullFace(front ? GL_BACK : GL_FRONT);
    if (pass == kCap || pass == kColoredCap) {
        glDisable(GL_LIGHTING);
        // CallBlock has enabled the texture for the whole coloured block; left on, it would alter
        // the cap's colour.
        if (pass == kColoredCap) glDisable(GL_TEXTURE_1D);
        glColor4fv(kCapColor);
    } else {
        glEnable(GL_LIGHTING);
        UseLights(front);
        // Can be compiled into the list because it is constant: coloured passes ignore m_opacity.
        if (colored) glColor4f(kGrey, kGrey, kGrey, 1.0f);
    }
    glBegin(GL_TRIANGLES);
    for (uint16_t index : chunk.indices) {
        const tvMeshVertex& v = chunk.vertices[index];
        // The second texture coordinate is the normal's x, as the vertex arrays lay it out; the 1D
        // texture ignores it.
        if (colored) glTexCoord2f(v.texCoord, v.normal[0]);
        glNormal3fv(v.normal);
        glVertex3fv(v.position);
    }
    glEnd();
    glPopAttrib();
}

// Draws the edges of the triangles as black lines, straight from the chunks' vertex arrays. No
// list is involved, so the current vertices are always used.
void tvDisplayMesh::DrawOutline() {
    for (const tvMeshChunk& chunk : m_chunks) {
        // An empty chunk has no vertices[0] to point the arrays at.
        if (chunk.indices.empty()) continue;
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glEnable(GL_LINE_SMOOTH);
        glLineWidth(2.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        // Normals and positions are interleaved in tvMeshVertex, so both arrays step by the whole
        // struct.
        glNormalPointer(GL_FLOAT, sizeof(tvMeshVertex), chunk.vertices[0].normal);
        glVertexPointer(3, GL_FLOAT, sizeof(tvMeshVertex), chunk.vertices[0].position);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk.indices.size()), GL_UNSIGNED_SHORT,
                       chunk.indices.data());
        glPopClientAttrib();
        glPopAttrib();
    }
}
