#pragma once

#include <memory>

// A value range divided into bands: the band of a value, the middle of a band, and the surface area
// accumulated per band (with one entry below and one above the range) for the legend's shares.
class HVNTVRColorBand {
public:
    HVNTVRColorBand() = default;
    virtual ~HVNTVRColorBand() = default;
    // Copies own their arrays.
    HVNTVRColorBand(const HVNTVRColorBand& other);
    HVNTVRColorBand& operator=(const HVNTVRColorBand& other);

    // Even bounds from min to max over n bands; the areas start at 0. A negative n counts as 0.
    void Set(double min, double max, int n);
    // Bounds 0 to n-1 from the caller's first n values; the maximum stays.
    void SetRange(const double* bounds);

    double GetMinVal() const { return m_min; }
    double GetMaxVal() const { return m_max; }
    int GetNumColorBands() const { return m_count; }
    double GetTotalSurfaceArea() const { return m_totalArea; }
    // Bounds i and i+1 (i from 0 to n-1).
    void GetRangeValues(int i, double& low, double& high) const;
    // Area entry i: 0 to n-1 the bands, n below the range, n+1 above it.
    double GetBandTotal(int i) const;

    // The band of the value by the unrounded bounds, -1 outside the range.
    int CalculateInterval(double value) const;
    // The middle of the value's band (bounds rounded to two decimals to find it), -1 outside.
    double GetDiscreteValue(const double& value) const;
    // Adds the area to the value's band (or to below/above) and to the total; nothing when flag is 0.
    void SetArea(double area, double value, unsigned char flag);
    void Reset();

private:
    int GetIndex(double value) const;
    void SetRange();

    double m_min = 0.0;
    double m_max = 0.0;
    int m_count = 0;
    double m_totalArea = 0.0;
    std::unique_ptr<double[]> m_bounds; // n + 1
    std::unique_ptr<double[]> m_areas;  // n + 2
};
