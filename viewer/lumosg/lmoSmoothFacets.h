#pragma once

#include "lmoDataNode.h"

#include <vector>

// A triangle set drawn smooth-shaded from client arrays: per facet 9 position floats (three
// vertices) and 9 normal floats (one normal per vertex). The set chooses its own colours, so
// the property, selection and highlight colours do not show on it.
class lmoSmoothFacets : public lmoDataNode {
public:
    // Room for `count` facets, all zero until AddData fills them.
    explicit lmoSmoothFacets(int count);
    // The facets of `floats` values laid out as SetData takes them.
    lmoSmoothFacets(int floatCount, const float* floats);
    lmoSmoothFacets(const lmoSmoothFacets& other);
    lmoSmoothFacets& operator=(const lmoSmoothFacets& other);
    ~lmoSmoothFacets() override;

    // Mode 1 hidden-line wire frame, 2 flat fill, 0 and 3 smooth shaded (back faces by lights 0
    // and 1, front faces by light 3 alone); other modes draw nothing. 8 when empty.
    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    // Drops the facets held and makes room for `count`; LUMO_INDEX_OUT_OF_RANGE (set left
    // empty) for a negative count or one too large to draw.
    EnumLumoError AllocateMemory(int count);
    // Copies one facet; LUMO_INDEX_OUT_OF_RANGE unless 0 <= index < facet count.
    EnumLumoError AddData(int index, const float positions[9], const float normals[9]);
    // floatCount / 18 facets: first all positions (9 per facet), then all normals. Fewer than
    // 18 floats (LUMO_NOTHING_DRAWN) or null data (LUMO_NULL_ARGUMENT) change nothing.
    EnumLumoError SetData(int floatCount, const float* floats);
    EnumLumoError RemoveAllData();

    int GetFacetCount() const { return m_count; }

private:
    void DrawPlainColouredSmoothShadedEntity();
    void DrawWithHiddenWireFrame();
    void SetArrays() const;
    int VertexCount() const { return 3 * m_count; }

    int m_count = 0;
    std::vector<float> m_positions;
    std::vector<float> m_normals;
};
