/*
 * Sorts values into bands and adds up surface area per band. Set allocates both arrays and fixes
 * their sizes, so it has to run before bounds are read; lookups on an object without bands return
 * -1 and touch no array.
 */
#include "HVNTVRColorBand.h"

#include <algorithm>

#include "HVNTVRGeneralUtils.h"

namespace {
// Values within this of a bound belong to the band below it (in the value's unit).
constexpr double kBandTol = 0.005;

// A null source stays null, so copying an object that was never set allocates nothing.
std::unique_ptr<double[]> CopyArray(const double* source, int n) {
    if (!source) return nullptr;
    auto copy = std::make_unique<double[]>(static_cast<size_t>(n));
    std::copy(source, source + n, copy.get());
    return copy;
}
} // namespace

HVNTVRColorBand::HVNTVRColorBand(const HVNTVRColorBand& other)
    : m_min(other.m_min), m_max(other.m_max), m_count(other.m_count), m_totalArea(other.m_totalArea),
      m_bounds(CopyArray(other.m_bounds.get(), other.m_count + 1)),
      m_areas(CopyArray(other.m_areas.get(), other.m_count + 2)) {}

HVNTVRColorBand& HVNTVRColorBand::operator=(const HVNTVRColorBand& other) {
    if (this == &other) return *this;
    m_min = other.m_min;
    m_max = other.m_max;
    m_count = other.m_count;
    m_totalArea = other.m_totalArea;
    m_bounds = CopyArray(other.m_bounds.get(), other.m_count + 1);
    m_areas = CopyArray(other.m_areas.get(), other.m_count + 2);
    return *this;
}

void HVNTVRColorBand::Set(double min, double max, int n) {
    m_min = min;
    m_max = max;
    m_count = std::max(n, 0);
    m_totalArea = 0.0;
    m_bounds = std::make_unique<double[]>(static_cast<size_t>(m_count + 1));
    m_areas = std::make_unique<double[]>(static_cast<size_t>(m_count + 2)); // zeroed
    SetRange();
}

// Adds one step at a time but stores the last bound directly, so rounding errors cannot shift the
// maximum. For 0 to 10 in 4 bands the bounds are 0, 2.5, 5, 7.5 and 10.
void HVNTVRColorBand::SetRange() {
    const int n = m_count;
    m_bounds[0] = m_min;
    m_bounds[n] = m_max;
    for (int i = 0; i + 2 <= n; ++i)
        m_bounds[i + 1] = m_bounds[i] + (m_max - m_min) / n;
}

// Reads as many values as Set was given bands, so the caller's array must hold at least that many.
void HVNTVRColorBand::SetRange(const double* bounds) {
    if (!m_bounds || !bounds) return;
    std::copy(bounds, bounds + m_count, m_bounds.get());
}

void HVNTVRColorBand::GetRangeValues(int i, double& low, double& high) const {
    low = m_bounds[i];
    high = m_bounds[i + 1];
}

double HVNTVRColorBand::GetBandTotal(int i) const {
    return m_areas ? m_areas[i] : 0.0;
}

int HVNTVRColorBand::CalculateInterval(double value) const {
    if (value < m_min - kBandTol || value > m_max + kBandTol) return -1;
    // The first upper bound that fits wins: with bounds 0, 2.5 and 5, 2.504 falls in band 0 and
    // 2.51 in band 1.
    for (int i = 0; i < m_count; ++i)
        if (value < m_bounds[i + 1] + kBandTol) return i;
    return -1;
}

// Compares with the rounded bounds: 3.3333 counts as 3.33, so 3.336 is already past that band,
// while CalculateInterval still puts it there. There is no lower limit, so callers must test the
// range first.
int HVNTVRColorBand::GetIndex(double value) const {
    for (int i = 0; i < m_count; ++i)
        if (HVNTVRGeneralUtils::GetRoundedOffValue(m_bounds[i + 1]) + kBandTol > value) return i;
    return -1;
}

double HVNTVRColorBand::GetDiscreteValue(const double& value) const {
    if (value < m_min - kBandTol || value > m_max + kBandTol) return -1.0;
    const int i = GetIndex(value);
    return i < 0 ? -1.0 : (m_bounds[i] + m_bounds[i + 1]) / 2.0;
}

void HVNTVRColorBand::SetArea(double area, double value, unsigned char flag) {
    if (flag == 0 || !m_areas) return;
    // Tested before GetIndex, which would otherwise put an area far below the minimum into band 0.
    if (value < m_min - kBandTol) {
        m_areas[m_count] += area;
    } else if (value > m_max + kBandTol) {
        m_areas[m_count + 1] += area;
    } else if (const int i = GetIndex(value); i >= 0) {
        m_areas[i] += area;
    }
    m_totalArea += area;
}

void HVNTVRColorBand::Reset() {
    m_min = m_max = m_totalArea = 0.0;
    m_count = 0;
    m_bounds.reset();
    m_areas.reset();
}
