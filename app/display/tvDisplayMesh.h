#pragma once

#include "tvColorTexMap.h"
#include "tvMeshChunk.h"

#include <cstdint>
#include <vector>

// The model as the 3D view draws it: chunks of welded, smoothed vertices drawn grey or in the colours
// of a band through a 1D texture, each set of passes compiled once into display lists of the GL
// context current at the first draw. GL calls need a current context.
class tvDisplayMesh {
public:
    explicit tvDisplayMesh(std::vector<tvMeshChunk> chunks);
    ~tvDisplayMesh();
    tvDisplayMesh(const tvDisplayMesh&) = delete;
    tvDisplayMesh& operator=(const tvDisplayMesh&) = delete;

    // The coloured passes while colours are on, else the grey ones; cap adds the flat cap pass.
    void Draw(bool cap);
    // Every facet's edges in black.
    void DrawOutline();

    // colors: the band colours, in order; boundaries: ascending, one more than the bands; vertexMode:
    // colour by the vertices' mean values; outsideMode: only below (second texel) or above (third
    // texel) the range: the caller passes the legend's outside colour 1 as `below` and its outside
    // colour 0 as `above`; textureOnly: make the texture and its mapping again (a fresh GL context)
    // and leave the vertices and display lists alone. False when GL rejects the texture (the mesh then
    // has none and keeps its vertices) or when there is no colour or band to show.
    bool SetColors(const std::vector<tvTexel>& colors, const std::vector<double>& boundaries, bool vertexMode,
                   bool outsideMode, bool textureOnly, tvColorRef below, tvColorRef above);
    void EnableColors() { m_colorsOn = true; }
    void DisableColors() { m_colorsOn = false; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    // Deletes the display lists; the next Draw compiles them in the context current then.
    void ReleaseDisplayLists();

    const std::vector<tvMeshChunk>& GetChunks() const { return m_chunks; }
    int GetChunkCount() const { return m_chunkCount; }
    int GetFacetCount() const;
    int GetTexture() const { return m_texture; }
    const tvColorTexMap& GetColorMap() const { return m_map; }
    float GetOpacity() const { return m_opacity; }
    bool AreColorsOn() const { return m_colorsOn; }
    int GetVerticesBefore() const { return m_verticesBefore; }
    int GetVerticesAfter() const { return m_verticesAfter; }
    // Heap bytes of the chunks.
    size_t Bytes() const;

private:
    enum class Block { Grey, GreyCap, Colored, ColoredCap };
    struct ListBlock {
        unsigned first = 0;
        int count = 0;
    };

    void CallBlock(Block block);
    // The kept texels into the texture of the current context; false (no texture) on a GL error.
    bool UploadTexture();
    void DrawList(ListBlock& lists, int index, bool compile, Block block);
    void DrawPass(int chunk, int pass);
    int VertexTotal() const;

    std::vector<tvMeshChunk> m_chunks;
    int m_chunkCount;
    int m_texture = -1;
    std::vector<tvTexel> m_texels;
    tvColorTexMap m_map;
    float m_opacity = 0.99f;
    bool m_colorsOn = false;
    int m_verticesBefore = 0;
    int m_verticesAfter = 0;
    ListBlock m_lists[4];
};
