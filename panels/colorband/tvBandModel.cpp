/*
 * Builds and edits a row of band boundaries and turns it into labels and the exchange block. The
 * stored values carry the layout from build to build; the records add an area and a share to each
 * boundary. An edit changes the stored values alone, so a build must follow before lookups and
 * labels show it. Areas must be filled in after a build and before ComputeShares. A layout of n
 * bands has n + 1 boundaries, the last one closing the range.
 */
#include "tvBandModel.h"

#include "hvpexImpExp.h"
#include "tvNumberText.h"

#include <algorithm>
#include <cstdio>

namespace {
// Sizes come from the block's own arrays, so the loops below follow them. The largest count, 10,
// reads 11 boundaries, and the assertion makes sure they exist.
constexpr int kBlockBoundaries = static_cast<int>(std::size(hvpexImpExpColorBand{}.bounds));
constexpr int kBlockBands = static_cast<int>(std::size(hvpexImpExpColorBand{}.colors));
static_assert(kBlockBoundaries >= kMaxBands + 1 && kBlockBands >= kMaxBands,
              "the block holds the boundaries and colours of the most bands");

std::string Printf(const char* format, int decimals, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, decimals, value);
    return text;
}
} // namespace

// The range matters only while fewer than two values are stored; after that the stored ends hold,
// whatever min and max say. New records start with area and share 0.
void tvBandModel::BuildBoundaries(double min, double max, int n) {
    m_records.clear();
    // A kept layout of at least one band is taken as it stands.
    if (m_keep && m_stored.size() >= 2) {
        for (double v : m_stored)
            m_records.push_back({v, 0.0, 0.0});
        return;
    }
    n = std::max(n, 1);
    const std::vector<double> old = std::move(m_stored);
    m_stored.clear();
    const size_t k = old.size();
    std::vector<double> values;
    if (k <= 1) {
        // A first build, or a single stored value that spans no band: the range evenly.
        const double step = (max - min) / n;
        for (int i = 0; i <= n; ++i)
            values.push_back(i * step + min);
    } else if (k < static_cast<size_t>(n) + 1) {
        // The user's first boundaries stay; the last old band is split into the missing parts.
        values.assign(old.begin(), old.end() - 1);
        // The loop below adds both ends of the last old band, so its lower end goes too. With 0,
        // 2.5, 5, 7.5, 10 and n = 6, three values remain, m = 6 - 5 + 2 = 3, and the loop adds
        // 7.5, 8.33, 9.17 and 10.
        values.pop_back();
        const double lo = old[k - 2], hi = old[k - 1];
        const int m = n - static_cast<int>(k) + 2;
        for (int j = 0; j <= m; ++j)
            values.push_back(j * (hi - lo) / m + lo);
    } else {
        // Enough values are stored, so the first n stay and the old maximum closes the row. Going
        // from six bands to four widens the last one to 7.5 .. 10 again.
        values.assign(old.begin(), old.begin() + n);
        values.push_back(old[k - 1]);
    }
    for (double v : values)
        m_records.push_back({v, 0.0, 0.0});
    m_stored = std::move(values);
}

void tvBandModel::ComputeShares(double total) {
    for (size_t i = 0; i + 1 < m_records.size(); ++i)
        m_records[i].share = total > kBandRangeTol ? m_records[i].area * 100.0 / total : 0.0;
}

// Finds j, the boundary closing the band that v falls in, and compares it with k to tell which
// boundaries v has passed. The others keep their values.
void tvBandModel::EditBoundary(int k, double v, double tol) {
    std::vector<double>& old = m_stored;
    const int c = static_cast<int>(old.size());
    if (c < 2 || k < 0 || k >= c) return;
    int j = 0;
    for (int i = 1; i < c; ++i) {
        if (old[i - 1] - tol < v && v < old[i] + tol) {
            // A value on boundary i counts as past it unless k lies above i, or two boundaries
            // would end up equal. With 0, 2.5, 5, 7.5, 10, k = 1 and v = 5, j becomes 3 rather
            // than 2, and boundary 2 moves to 6.25.
            j = (v > old[i] - tol && k <= i) ? i + 1 : i;
            break;
        }
    }
    // Close to the last boundary j can come out as c, one past the end.
    j = std::min(j, c - 1);
    // Strictly inside the range any boundary may move; beyond it, only the first can go lower and
    // the last higher. A minimum typed above the maximum changes nothing.
    if (old[0] + kBandRangeTol < v && v < old[c - 1] - kBandRangeTol) {
        if (k == j) {
            old[k] = v;
        } else if (k > j && j >= 1) {
            // Moved down past others: j .. k in equal steps from old[j - 1] to v.
            const double from = old[j - 1];
            // For 0, 2.5, 5, 7.5, 10 with k = 3 and v = 1: j = 1, from = 0 and m = 3, giving
            // 0.333, 0.667 and 1.
            const int m = k - j + 1;
            for (int s = 1; s <= m; ++s)
                old[j - 1 + s] = from + s * (v - from) / m;
        } else if (k < j) {
            // Moved up past others: k .. j - 1 in equal steps from v towards old[j].
            const double to = old[j];
            const int m = j - k;
            for (int s = 0; s < m; ++s)
                old[k + s] = v + s * (to - v) / m;
        }
    } else if (k == 0 && v < old[0] + kBandRangeTol) {
        old[0] = v;
    } else if (k == c - 1 && v > old[c - 1] - kBandRangeTol) {
        old[c - 1] = v;
    }
}

int tvBandModel::BandOfValue(double v, double tol) const {
    if (m_records.size() < 2) return -1;
    // Negated so that a NaN, for which the comparisons fail, also gives -1.
    if (!(m_records.front().value - tol < v && v < m_records.back().value + tol)) return -1;
    for (size_t i = 1; i < m_records.size(); ++i)
        if (m_records[i].value + tol > v) return static_cast<int>(i) - 1;
    return -1;
}

int tvBandModel::OutsideOfValue(double v, double tol) const {
    if (m_records.empty()) return -1;
    if (v < m_records.front().value - tol) return 0;
    if (v > m_records.back().value + tol) return 1;
    return -1;
}

bool tvBandModel::GetMin(double& out) const {
    if (m_records.empty()) return false;
    out = m_records.front().value;
    return true;
}

bool tvBandModel::GetMax(double& out) const {
    if (m_records.empty()) return false;
    out = m_records.back().value;
    return true;
}

void tvBandModel::GetBandRange(int i, double& lower, double& upper) const {
    if (i < 0 || i + 1 >= static_cast<int>(m_records.size())) return;
    lower = m_records[static_cast<size_t>(i)].value;
    upper = m_records[static_cast<size_t>(i) + 1].value;
}

double tvBandModel::GetBandArea(int i) const {
    return i >= 0 && i < static_cast<int>(m_records.size()) ? m_records[static_cast<size_t>(i)].area : 0.0;
}

double tvBandModel::GetBandShare(int i) const {
    return i >= 0 && i < static_cast<int>(m_records.size()) ? m_records[static_cast<size_t>(i)].share : 0.0;
}

std::vector<double> tvBandModel::Values() const {
    std::vector<double> values;
    for (const tvBandBoundary& r : m_records)
        values.push_back(r.value);
    return values;
}

tvBoundaryCheck tvCheckBoundaryText(const std::string& text, int k, int bandCount, double min, double max,
                                    bool outsideChecked) {
    tvBoundaryCheck check;
    check.text = text;
    // The text is rewritten in place, so the value below is read from the normalized form, not
    // from what was typed.
    if (text.empty() || !tvNormalizeNumberText(&check.text)) {
        check.messageId = tvStrInvalidThickness;
        return check;
    }
    const double v = tvTextToDouble(check.text);
    const bool first = k == 0, last = k == bandCount;
    check.value = v;
    if (v > min + kBandRangeTol && v < max - kBandRangeTol) {
        check.accepted = !last || v < kBandValueLimit;
    } else if (first && v <= min + kBandRangeTol) {
        check.accepted = true;
    } else if (last && v >= max - kBandRangeTol) {
        check.accepted = v < kBandValueLimit;
    }
    if (check.accepted) return check;
    // Tested first, because a maximum at or above max is refused only for reaching the limit and
    // needs that message even with outside range on.
    if (last && v >= max - kBandRangeTol)
        check.messageId = tvStrValueTooLarge;
    else if (last && v > min + kBandRangeTol && v < max - kBandRangeTol)
        check.messageId = tvStrValueTooLarge;
    else if (outsideChecked && first)
        check.messageId = tvStrMinBelowMax;
    else if (outsideChecked && last)
        check.messageId = tvStrMaxAboveMin;
    else
        check.messageId = tvStrValueBetweenMinMax;
    return check;
}

std::string tvBoundaryLabel(double value, int decimals) {
    return Printf("%0.*f", decimals, value);
}

std::string tvOutsideLabel(bool above, double value, int decimals) {
    return (above ? "> " : "< ") + tvBoundaryLabel(value, decimals);
}

std::string tvShareLabel(double share) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%%", share);
    return text;
}

std::vector<tvLabelPlace> tvLayoutValueLabels(const tvBandModel& model, int, int right, int top, int height,
                                              int decimals, bool outside) {
    std::vector<tvLabelPlace> labels;
    const int n = model.GetBandCount();
    if (n < 1) return labels;
    const int h10 = height / 10, labelHeight = 4 * h10 / 5, x = right + 5, width = 5 * (decimals + 7);
    const std::vector<tvBandBoundary>& r = model.Records();
    if (outside) {
        labels.push_back({x, top + height / 4 - h10 / 2, width, labelHeight,
                          tvOutsideLabel(false, r.front().value, decimals)});
        labels.push_back({x, top + 3 * height / 4 - h10 / 2, width, labelHeight,
                          tvOutsideLabel(true, r.back().value, decimals)});
        return labels;
    }
    // Multiplying before dividing keeps rounding from adding up, so the last label is placed from
    // exactly top + height.
    for (int i = 0; i <= n; ++i)
        labels.push_back({x, top + i * height / n - (2 * h10) / 5, width, labelHeight,
                          tvBoundaryLabel(r[static_cast<size_t>(i)].value, decimals)});
    return labels;
}

std::vector<tvLabelPlace> tvLayoutShareLabels(const tvBandModel& model, int left, int top, int height) {
    std::vector<tvLabelPlace> labels;
    const int n = model.GetBandCount();
    if (n < 1) return labels;
    const int h10 = height / 10, b = height / n;
    for (int i = 0; i < n; ++i)
        labels.push_back({left - 60, top + b / 2 - (2 * h10) / 5 + i * b, 50, 4 * h10 / 5,
                          tvShareLabel(model.GetBandShare(i))});
    return labels;
}

tvBandBlock tvReadBandBlock(const hvpexImpExpColorBand& block, const tvBandDefaults& defaults) {
    tvBandBlock out;
    if (block.bandCount < 1 || block.bandCount > kMaxBands) {
        // Nothing usable stored (or a count the block cannot hold): the defaults, nothing read past it.
        out.count = std::clamp(defaults.count, 1, kMaxBands);
        out.outside = false;
        out.discrete = true;
        for (int i = 0; i <= out.count; ++i)
            out.boundaries.push_back(defaults.min + i * (defaults.max - defaults.min) / out.count);
        out.colors = defaults.colors;
        return out;
    }
    out.count = block.bandCount;
    out.outside = block.showOutside != 0;
    out.discrete = block.discrete != 0;
    out.boundaries.assign(block.bounds, block.bounds + out.count + 1);
    for (int i = 0; i < out.count; ++i)
        out.colors.push_back(static_cast<tvColorRef>(block.colors[i]) & 0x00FFFFFFu);
    return out;
}

void tvWriteBandBlock(hvpexImpExpColorBand& block, const tvBandModel& model, double totalArea, bool outside,
                      bool discrete, const std::vector<tvColorRef>& colors) {
    block = hvpexImpExpColorBand{};
    const int n = model.GetBandCount();
    block.bandCount = n;
    block.showOutside = outside ? 1 : 0;
    block.discrete = discrete ? 1 : 0;
    if (n < 1) return; // entry 0 stays 0.0
    const std::vector<tvBandBoundary>& r = model.Records();
    for (int i = 0; i <= n && i < kBlockBoundaries; ++i)
        block.bounds[i] = r[static_cast<size_t>(i)].value;
    for (int i = 0; i < n && i < kBlockBands && i < kBlockBoundaries; ++i) {
        // Worked out from the area and the total handed in, not from the record's share, so
        // ComputeShares need not have run.
        block.areaShares[i] = totalArea > 0.0 ? r[static_cast<size_t>(i)].area * 100.0 / totalArea : 0.0;
        // A short colour list leaves the remaining entries as the reset above set them.
        if (i < static_cast<int>(colors.size()))
            block.colors[i] = static_cast<int32_t>(colors[static_cast<size_t>(i)]);
    }
}
