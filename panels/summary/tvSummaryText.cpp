/*
 * Turns a tool document's results into display strings, leaving the widgets to place them. The
 * summary is one block of lines, while the table has either one row per colour band or, when the
 * document shows what lies outside the range, exactly two rows for below and above. All numbers
 * pass through one formatting helper, and the table pads its cells so that signs and digits line
 * up.
 */
#include "tvSummaryText.h"

#include "tvSummaryStrings.h"

#include "qmMetaDoc.h"
#include "tvIPanelDlgColorBand.h"
#include "tvStrings.h"

#include <cstdio>

namespace {
// One printf conversion of one number; the program runs with the C numeric locale.
std::string Format(const char* format, int decimals, double value) {
    // The first call only measures. The count leaves out the terminator, hence size() + 1 below,
    // where it lands on the string's own closing null.
    const int n = std::snprintf(nullptr, 0, format, decimals, value);
    std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(s.data(), s.size() + 1, format, decimals, value);
    return s;
}

std::string Line(int label, int decimals, double value, const std::string& unit) {
    return tvLoadString(label) + ":\t" + Format("%.*f", decimals, value) + " " + unit + "\n";
}

// The average between the results' end and a band boundary, or 0 when the two are one value as shown.
std::string OutsideAverage(qmMetaDoc& doc, double resultEnd, double boundary, bool below, int decimals) {
    // Compared as text, so the decimals decide: 0.004 and 0 are both "0.00" with two places, but
    // differ with three.
    if (Format("%4.*f", decimals, resultEnd) == Format("%4.*f", decimals, boundary))
        return Format("%0.*f ", decimals, 0.0);
    // Puts the bounds in ascending order: a maximum of 12 above a boundary of 10 is averaged over
    // 10 to 12.
    const double lo = below ? resultEnd : boundary, hi = below ? boundary : resultEnd;
    return Format("%- 6.*f ", decimals, doc.GetAverageInRange(lo, hi));
}
} // namespace

std::string tvSummaryText(qmMetaDoc& doc, int decimals, const std::string& unit) {
    tvRegisterSummaryStrings();
    // The -1.0 marks "no result": it survives when GetRange writes nothing.
    double min = -1.0, max = -1.0;
    doc.GetRange(min, max);
    if (min == -1.0) return tvLoadString(tvStrNoAnalysis);
    return Line(tvStrMinThickness, decimals, min, unit) + Line(tvStrMaxThickness, decimals, max, unit) +
           Line(tvStrAvgThickness, decimals, doc.GetAverage(), unit) + tvLoadString(tvStrTotalTime) + ":\t" +
           std::to_string(doc.GetResultCount()) + " " + tvLoadString(tvStrSec);
}

tvResultTable tvBuildResultTable(qmMetaDoc& doc, int decimals, const std::string& unit) {
    tvRegisterSummaryStrings();
    tvResultTable table;
    table.columns = {{tvLoadString(tvStrRange) + " (" + unit + ")", 85},
                     {tvLoadString(tvStrArea) + " (" + unit + "2)", 65},
                     {tvLoadString(tvStrAvgThickness) + " (" + unit + ")", 80}};
    const tvIPanelDlgColorBand* bands = doc.GetColorBandPanel();
    if (!bands) return table;
    const int count = bands->GetBandCount();
    if (doc.GetShowOutsideRange()) {
        // Without a band there is no first or last boundary to read.
        if (count <= 0) return table;
        double below = 0.0, above = 0.0, min = -1.0, max = -1.0, first = 0.0, last = 0.0, unused = 0.0;
        bands->AreasOutsideRange(below, above);
        doc.GetRange(min, max);
        bands->GetBandRange(0, first, unused);
        bands->GetBandRange(count - 1, unused, last);
        // The format is left-aligned with a blank for a plus sign, at least six wide: 2.5 with two
        // places gives " 2.50 ".
        table.rows.push_back({"<" + Format("%- 6.*f", decimals, first), Format("%- 6.*f ", decimals, below),
                              OutsideAverage(doc, min, first, true, decimals)});
        table.rows.push_back({">" + Format("%- 6.*f", decimals, last), Format("%- 6.*f ", decimals, above),
                              OutsideAverage(doc, max, last, false, decimals)});
        return table;
    }
    for (int i = 0; i < count; ++i) {
        double lower = 0.0, upper = 0.0;
        bands->GetBandRange(i, lower, upper);
        table.rows.push_back({Format("%- 6.*f", decimals, lower) + " - " + Format("%- 6.*f", decimals, upper),
                              Format("%- 6.*f ", decimals, bands->GetBandArea(i)),
                              Format("%- 6.*f ", decimals, doc.GetAverageInRange(lower, upper))});
    }
    return table;
}
