#pragma once

#include <cstdint>
#include <memory>

class hvpexColorMap;

// Values to colours through the toolkit's colour map, and the band colours that came with imported
// results. A packed colour holds red in the lowest byte, then green, then blue (0x00BBGGRR).
class HVNTVRColorManager {
public:
    // The colours of facets without a usable value: red 196, green 196, blue 238.
    static constexpr long kDefaultColor = 15647940;
    // The imported band colours the manager keeps (the exchange file's colour block holds ten).
    static constexpr int kMaxImportedColors = 10;

    HVNTVRColorManager();
    virtual ~HVNTVRColorManager();
    // Copies own their colour map.
    HVNTVRColorManager(const HVNTVRColorManager& other);
    HVNTVRColorManager& operator=(const HVNTVRColorManager& other);

    // Makes the colour map once: HSL, hue 0 at the minimum to 165 at the maximum.
    void InitializeColorMgr();
    // A range of one value is widened by 0.00001 either side; nothing before InitializeColorMgr.
    void SetRange(double min, double max);
    // Negative counts count as 0; the imported count is clamped to the ten kept colours.
    void SetIntervals(int n);
    void SetIntervalsOnImport(int n);
    int GetNumImportedIntervals() const { return m_importedCount; }
    // Keeps the first interval-count packed colours.
    void SetBandColor(const unsigned long* colors);
    // Imported colour of band i (from 0); the default colour for an index outside the kept ones.
    void GetBandColor(int i, unsigned long& color) const;
    // Colour of band i (from 1) of the current interval count; the default colour with no intervals.
    void GetBandColor(int i, int& r, int& g, int& b) const;
    // The value's colour for each of a facet's three corners.
    void CalculateTriangleColor(double value, long* colors) const;

private:
    std::unique_ptr<hvpexColorMap> m_colorMap;
    int m_intervals = 0;
    uint32_t m_importedColors[kMaxImportedColors] = {};
    int m_importedCount = 0;
};
