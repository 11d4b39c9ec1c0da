/*
 * Flattens a library's section facets into parallel position, normal and colour arrays for
 * drawing. The colouring mode is chosen once for the whole mesh; a facet then gets one flat colour
 * from the outside or band rule, or a ramp colour at each vertex. The lookup helpers return
 * nothing when no rule applies, which leaves the fallback to grey to the builder.
 */
#include "Sec3DSectionMesh.h"

#include "Sec3DSectionFacets.h"

#include "hvpexLibVertex.h"
#include "hvpexTolerances.h"
#include "tvDisplayPrecision.h"
#include "tvIPanelDlgColorBand.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
struct Rgb {
    float r, g, b;
};

// The channel climbs from m1 to m2 over the first 60 degrees, holds to 180, falls back by 240 and
// stays at m1. Adding 360 first matters because blue is asked for at hue - 120: hue 0 gives -120,
// which wraps to 240 and yields m1.
float HueToChannel(double m1, double m2, double hue) {
    hue = std::fmod(hue + 360.0, 360.0);
    if (hue < 60.0) return static_cast<float>(m1 + (m2 - m1) * hue / 60.0);
    if (hue < 180.0) return static_cast<float>(m2);
    if (hue < 240.0) return static_cast<float>(m1 + (m2 - m1) * (240.0 - hue) / 60.0);
    return static_cast<float>(m1);
}

// HLS on the 0-255 scale to RGB in 0..1.
Rgb FromHls(double h, double l, double s) {
    const double hue = h * 360.0 / 255.0, light = l / 255.0, sat = s / 255.0;
    const double m2 = light <= 0.5 ? light * (1.0 + sat) : light + sat - light * sat;
    // Keeps both levels centred on the lightness. The ramp's 100 and 255 give light 0.392 and sat
    // 1, hence m2 = 0.784 and m1 = 0.
    const double m1 = 2.0 * light - m2;
    return {HueToChannel(m1, m2, hue + 120.0), HueToChannel(m1, m2, hue), HueToChannel(m1, m2, hue - 120.0)};
}

Rgb FromBand(const double rgb[3]) {
    return {static_cast<float>(rgb[0] / 255.0), static_cast<float>(rgb[1] / 255.0),
            static_cast<float>(rgb[2] / 255.0)};
}

std::optional<Rgb> BandColor(const tvIPanelDlgColorBand& band, double v) {
    const double t = tvGetHalfUnitTolerance();
    for (int i = 0; i < band.GetBandCount(); ++i) {
        double lo = 0.0, hi = 0.0;
        band.GetBandRange(i, lo, hi);
        // The tolerance makes neighbouring bands overlap at a shared limit, so a value on that
        // limit takes the band with the lower index.
        if (lo - t < v && v < hi + t) {
            double rgb[3];
            band.GetBandColor(i, rgb);
            return FromBand(rgb);
        }
    }
    return std::nullopt;
}

// A value within the limits gets no colour and ends up grey, so only the facets below (colour 0)
// or above (colour 1) stand out.
std::optional<Rgb> OutsideColor(const tvIPanelDlgColorBand& band, double v) {
    if (band.GetBandCount() == 0) return std::nullopt;
    double lo = 0.0, hi = 0.0;
    band.GetMin(lo);
    band.GetMax(hi);
    const double t = tvGetHalfUnitTolerance();
    double rgb[3];
    if (v < lo - t) {
        band.GetOutsideColor(0, rgb);
        return FromBand(rgb);
    }
    if (v > hi + t) {
        band.GetOutsideColor(1, rgb);
        return FromBand(rgb);
    }
    return std::nullopt;
}

hvpexVec3 DrawNormal(const hvpexLibFacet* facet, const hvpexVec3& planeNormal) {
    const hvpexVec3& n = facet->Normal();
    const bool null = std::fabs(n.x) < kZeroTol && std::fabs(n.y) < kZeroTol && std::fabs(n.z) < kZeroTol;
    const hvpexVec3 m = null ? planeNormal : n;
    // Dropping the signs gives facets with opposite normals the same drawing normal: (0, 0, -1)
    // and (0, 0, 1) both become (0, 0, 1).
    return {std::fabs(m.x), std::fabs(m.y), std::fabs(m.z)};
}
} // namespace

void Sec3DSectionMesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    facets.clear();
}

void Sec3DRampColor(double value, double min, double max, float rgb[3]) {
    const double span = max - min;
    // Equal or inverted limits give share 0 instead of a division by zero, and values beyond the
    // limits take the end colours.
    const double share = span > 0.0 ? std::clamp((value - min) / span, 0.0, 1.0) : 0.0;
    // Share 0 is hue 0, a red of about (0.78, 0, 0); share 0.5 is 116.5 degrees, nearly pure
    // green; share 1 is 232.9 degrees, a blue of about (0, 0.09, 0.78). Stopping there keeps the
    // maximum from wrapping back to red.
    const Rgb c = FromHls(165.0 * share, 100.0, 255.0);
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
}

void Sec3DBuildSectionMesh(hvpexLibrary* library, const Sec3DColoring& coloring, const hvpexVec3& planeNormal,
                           Sec3DSectionMesh& out) {
    out.Clear();
    // Without results the band is ignored, so every drawn facet is grey and, through the alpha
    // below, half transparent.
    const tvIPanelDlgColorBand* band = coloring.hasResults ? coloring.band : nullptr;
    // Showing the outside values takes precedence over both the discrete bands and the ramp.
    const bool continuous = band && !band->IsDiscrete() && !coloring.showOutside;
    double min = 0.0, max = 0.0;
    if (band) {
        band->GetMin(min);
        band->GetMax(max);
    }
    const Rgb grey{kSec3DGrey, kSec3DGrey, kSec3DGrey};
    const float alpha = coloring.hasResults ? 1.0f : 0.5f;
    Sec3DForEachSectionFacet(library, [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* facet) {
        const double v = facet->GetThickness();
        // Negative thicknesses add nothing to any array, while zero is still drawn.
        if (v < 0) return;
        std::optional<Rgb> facetColor;
        if (band && coloring.showOutside)
            facetColor = OutsideColor(*band, v);
        else if (band && !continuous)
            facetColor = BandColor(*band, v);
        const hvpexVec3 n = DrawNormal(facet, planeNormal);
        for (int k = 0; k < 3; ++k) {
            const hvpexLibVertex* vertex = facet->GetVertex(k);
            const hvpexVec3& p = vertex->Position();
            out.positions.insert(out.positions.end(),
                                 {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
            out.normals.insert(out.normals.end(),
                               {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
            Rgb c = facetColor.value_or(grey);
            if (continuous && band->GetBandCount() > 0) {
                float rgb[3];
                Sec3DRampColor(const_cast<hvpexLibVertex*>(vertex)->GetDisplayValue(), min, max, rgb);
                c = {rgb[0], rgb[1], rgb[2]};
            }
            out.colors.insert(out.colors.end(), {c.r, c.g, c.b, alpha});
        }
        // Added once per drawn facet, so entry i matches vertices 3i to 3i + 2; entry 2 starts at
        // float 18 of the positions and float 24 of the colours.
        out.facets.push_back(facet);
    });
}
