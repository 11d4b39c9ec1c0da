#pragma once
// A critical region of the thickness checker: facets of the model, drawn from arrays of their corners
// and normals built once.

#include "tvCriticalRegion.h"

#include <vector>

// 0x00BBGGRR of a fresh region.
constexpr tvRegionColor kFacetRegionColor = 0x000A8080;

class tckCriticalRegion : public tvCriticalRegion {
public:
    tckCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host);

    void UpdateColorAndBuffers() override;
    void Draw(bool twoPass) override;
    void DrawSelected(bool twoPass) override;
    void Reset() override;

    // 9 floats per facet each; empty until built.
    const std::vector<float>& Vertices() const { return m_vertices; }
    const std::vector<float>& Normals() const { return m_normals; }

private:
    void DrawArrays() const;
    // Back faces filled, then front faces with lights 0 and 1 swapped for light 3.
    void DrawTwoSides(const float rgba[4]) const;
    // Back faces filled, then front faces unlit in the cap colour.
    void DrawCapped(const float rgba[4], float frontAlpha) const;

    std::vector<float> m_vertices;
    std::vector<float> m_normals;
};
