#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// One texel of the colour texture: red, green, blue, alpha.
using tvTexel = std::array<uint8_t, 4>;
// A colour as 0x00BBGGRR.
using tvColorRef = uint32_t;

// Maps a value to a coordinate in the 1D colour texture of a colour band, and lays out that texture:
// the band colours centred between grey pad texels, or in outside mode just the two colours below and
// above the range.
class tvColorTexMap {
public:
    struct Entry {
        float bound;
        float coord;
    };

    // Texture coordinates of the two outside texels (texel 1 and 2 of 4).
    static constexpr float kBelowCoord = 0.35f;
    static constexpr float kAboveCoord = 0.65f;
    static constexpr tvTexel kPadTexel = {200, 200, 200, 102};

    // The texels for `colors` over the bands between `boundaries` (ascending, one more than the
    // bands), and the lookup table; empty (mapping unchanged) without a colour or a band.
    std::vector<tvTexel> SetBands(const std::vector<tvTexel>& colors, const std::vector<double>& boundaries);
    // Four texels: pad, `below`, `above`, pad; the range is the first to the last boundary. Empty
    // (mapping unchanged) without a boundary.
    std::vector<tvTexel> SetOutside(const std::vector<double>& boundaries, tvColorRef below,
                                    tvColorRef above);

    // Coordinates by facet value, by vertex value and in outside mode; tol is the display half-unit.
    float FacetCoord(double value, double tol) const;
    float VertexCoord(double value, double tol) const;
    float OutsideCoord(double value, double tol) const;

    float Lowest() const { return m_lowest; }
    float Highest() const { return m_highest; }
    float FirstTexelEdge() const { return m_t0; }
    float LastTexelEdge() const { return m_t1; }
    const std::vector<Entry>& Table() const { return m_table; }

private:
    bool InRange(double value, double tol) const { return value > m_lowest - tol && value < m_highest + tol; }

    float m_lowest = std::numeric_limits<float>::max();
    float m_highest = 0.0f;
    float m_t0 = 0.0f;
    float m_t1 = 0.0f;
    std::vector<Entry> m_table;
};
