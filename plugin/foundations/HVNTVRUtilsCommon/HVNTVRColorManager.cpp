/*
 * Maps values to packed colours through a colour map this object owns, and keeps a separate table
 * of imported band colours. InitializeColorMgr comes first, then SetRange; the imported table
 * needs the interval count set before the colours are stored.
 */
#include "HVNTVRColorManager.h"

#include <algorithm>
#include <cassert>

#include "hvpexColorMap.h"

namespace {
// A single value still gets a range the colour map can interpolate over.
constexpr double kSingleValueTol = 0.00001;

// Keeps the low eight bits of each truncated component. Red 196, green 196 and blue 238 give
// 0xEEC4C4, which is kDefaultColor.
long Pack(double r, double g, double b) {
    auto byte = [](double c) { return static_cast<long>(static_cast<int>(c) & 0xff); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

int ClampCount(int n) {
    return std::clamp(n, 0, HVNTVRColorManager::kMaxImportedColors);
}
} // namespace

HVNTVRColorManager::HVNTVRColorManager() = default;
HVNTVRColorManager::~HVNTVRColorManager() = default;

HVNTVRColorManager::HVNTVRColorManager(const HVNTVRColorManager& other) {
    *this = other;
}

// The old map is dropped first because InitializeColorMgr keeps an existing one. Mode and hue
// settings come from that call, so only the range has to be carried over.
HVNTVRColorManager& HVNTVRColorManager::operator=(const HVNTVRColorManager& other) {
    if (this == &other) return *this;
    m_colorMap.reset();
    if (other.m_colorMap) {
        InitializeColorMgr();
        double min = 0, max = 0;
        other.m_colorMap->GetRange(&min, &max);
        m_colorMap->SetRange(min, max);
    }
    m_intervals = other.m_intervals;
    std::copy(std::begin(other.m_importedColors), std::end(other.m_importedColors), m_importedColors);
    m_importedCount = other.m_importedCount;
    return *this;
}

void HVNTVRColorManager::InitializeColorMgr() {
    if (m_colorMap) return;
    m_colorMap = std::make_unique<hvpexColorMap>();
    m_colorMap->SetMode(0);
    m_colorMap->SetHsl(0, 165, 255, 100);
}

void HVNTVRColorManager::SetRange(double min, double max) {
    if (!m_colorMap) return;
    if (min == max) {
        min -= kSingleValueTol;
        max += kSingleValueTol;
    }
    m_colorMap->SetRange(min, max);
}

void HVNTVRColorManager::SetIntervals(int n) {
    m_intervals = std::max(n, 0);
}

// The two counts can differ: 12 gives 12 intervals but 10 imported colours.
void HVNTVRColorManager::SetIntervalsOnImport(int n) {
    m_intervals = std::max(n, 0);
    m_importedCount = ClampCount(n);
}

// The interval count decides how many entries are read, so it must be set beforehand and the array
// must be at least that long, up to ten.
void HVNTVRColorManager::SetBandColor(const unsigned long* colors) {
    if (!colors) return;
    for (int i = 0; i < ClampCount(m_intervals); ++i)
        m_importedColors[i] = static_cast<uint32_t>(colors[i]);
}

void HVNTVRColorManager::GetBandColor(int i, unsigned long& color) const {
    color =
        i >= 0 && i < kMaxImportedColors ? m_importedColors[i] : static_cast<unsigned long>(kDefaultColor);
}

void HVNTVRColorManager::GetBandColor(int i, int& r, int& g, int& b) const {
    r = kDefaultColor & 0xff;
    g = kDefaultColor >> 8 & 0xff;
    b = kDefaultColor >> 16 & 0xff;
    if (!m_colorMap || m_intervals <= 0) return;
    double min = 0, max = 0;
    m_colorMap->GetRange(&min, &max);
    const double c = (max - min) / m_intervals;
    double dr = r, dg = g, db = b;
    // Samples the middle of the band. For 0 to 10 in 4 intervals the width is 2.5, so band 1 uses
    // 1.25 and band 4 uses 8.75.
    m_colorMap->ValueToRgb(min + c * i - c / 2, &dr, &dg, &db);
    r = static_cast<int>(dr);
    g = static_cast<int>(dg);
    b = static_cast<int>(db);
}

void HVNTVRColorManager::CalculateTriangleColor(double value, long* colors) const {
    assert(m_colorMap && "InitializeColorMgr runs before any facet is coloured");
    // The same value is used at each corner, so the facet gets one flat colour; the caller's array
    // needs room for three entries.
    for (int corner = 0; corner < 3; ++corner) {
        double r = 196, g = 196, b = 238;
        m_colorMap->ValueToRgb(value, &r, &g, &b);
        colors[corner] = Pack(r, g, b);
    }
}
