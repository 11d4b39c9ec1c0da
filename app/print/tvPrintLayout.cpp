/*
 * Works out the numbers for a printed view, which the caller then draws: the rectangle of the
 * image on the page, the window of the overlays, and the colours and texts of the legend. The
 * functions keep no state between calls; apart from the decimal places setting, a result depends
 * on the arguments alone. Line colours are indexed by j and placed by tvLegendLineY, so the text
 * heights written here must stay in step with that function.
 */
#include "tvPrintLayout.h"

#include "hvpexColorMap.h"
#include "tvDisplayPrecision.h"
#include "tvIPanelDlgColorBand.h"
#include "tvNumberText.h"

#include <cstdio>

namespace {

constexpr double kShareTolerance = 0.00001;

void SetRgb255(tvLegendColor& c, const double rgb[3]) {
    c.drawn = true;
    for (int i = 0; i < 3; ++i)
        c.rgb[i] = rgb[i] / 255.0;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace

// A 400 x 300 image on a 2000 x 1000 page: 2000*300 exceeds 1000*400, so the height binds; the
// result is 1333 x 1000 at left 333, top 0. The 1LL factors keep the products in 64 bits.
tvPrintRect tvPrintDestination(int w, int h, int pageWidth, int pageHeight) {
    tvPrintRect r;
    if (w <= 0 || h <= 0 || pageWidth <= 0 || pageHeight <= 0) return r;
    // The one scale min(page width / w, page height / h), in integers so the bound side fills exactly.
    if (1LL * pageWidth * h <= 1LL * pageHeight * w) {
        r.width = pageWidth;
        r.height = static_cast<int>(1LL * h * pageWidth / w);
    } else {
        r.height = pageHeight;
        r.width = static_cast<int>(1LL * w * pageHeight / h);
    }
    r.left = (pageWidth - r.width) / 2;
    r.top = (pageHeight - r.height) / 2;
    return r;
}

tvOverlayWindow tvMakeOverlayWindow(int width, int height) {
    const double x = static_cast<double>(width) / (height == 0 ? 1 : height);
    if (height < width) return {-10 * x, 10 * x, -10, 10};
    return {-10, 10, -10 / x, 10 / x};
}

tvLegendLayout tvMakeBandLegend(const tvIPanelDlgColorBand& bands, bool withShares) {
    tvLegendLayout out;
    // The negative start values make a getter that leaves its argument untouched end in an undrawn
    // legend.
    double min = -1, max = -1;
    bands.GetMin(min);
    bands.GetMax(max);
    if (min < 0 || max < 0) return out;
    out.drawn = true;
    out.lines.resize(kLegendLines);
    const int n = bands.GetBandCount();
    if (bands.IsDiscrete() && n > 0) {
        const int per = kLegendLines / n;
        for (int i = 0; i < n; ++i) {
            double rgb[3];
            bands.GetBandColor(i, rgb);
            for (int j = i * per; j < (i + 1) * per && j < kLegendLines; ++j)
                SetRgb255(out.lines[j], rgb);
        }
    } else {
        hvpexColorMap map;
        map.SetHsl(0, 165, 255, 150);
        map.SetRange(0, 100);
        for (int j = 0; j < kLegendLines; ++j) {
            double rgb[3];
            if (map.ValueToRgb(100.0 * j / kLegendLines, &rgb[0], &rgb[1], &rgb[2]))
                SetRgb255(out.lines[j], rgb);
        }
    }
    out.texts.push_back({-8.65, -9.6, tvLegendFont::Fixed9x15, tvFormatNumber(max)});
    out.texts.push_back({-8.65, -3.6, tvLegendFont::Fixed9x15, tvFormatNumber(min)});
    if (n <= 0) return out;
    const double step = 6.0 / n;
    // Inner boundaries only, since the ends already carry the minimum and maximum. Four bands give
    // step 1.5 and texts at -5.2, -6.7 and -8.2.
    for (int l = 0; l + 1 < n; ++l) {
        double lower = 0, upper = 0;
        bands.GetBandRange(l, lower, upper);
        out.texts.push_back(
            {-8.65, -3.7 - step * (l + 1), tvLegendFont::Fixed8x13, Fixed(upper, tvGetDecimalPlaces())});
    }
    if (withShares) {
        const double total = bands.GetTotalArea();
        for (int i = 0; i < n; ++i) {
            // A total area near zero shows 0.00% in place of a division by zero.
            const double share = total < kShareTolerance ? 0.0 : bands.GetBandShare(i) * 100.0 / total;
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f%%", share);
            out.texts.push_back({-10.5, -3.7 - step * i - step / 2, tvLegendFont::Fixed8x13, buffer});
        }
    }
    return out;
}

tvLegendLayout tvMakeOutsideLegend(const tvIPanelDlgColorBand& bands) {
    tvLegendLayout out;
    double min = 0, max = 0;
    bands.GetMin(min);
    bands.GetMax(max);
    out.drawn = true;
    out.lines.resize(kLegendLines);
    double below[3], above[3];
    bands.GetOutsideColor(0, below);
    bands.GetOutsideColor(1, above);
    for (int j = 0; j < kLegendLines; ++j)
        SetRgb255(out.lines[j], j < kLegendLines / 2 ? below : above);
    out.texts.push_back({-8.65, -8.1, tvLegendFont::Fixed9x15, "> " + tvFormatNumber(max)});
    out.texts.push_back({-8.65, -5.1, tvLegendFont::Fixed9x15, "< " + tvFormatNumber(min)});
    return out;
}

tvLegendText tvMakeUnitsLine(const std::string& unit) {
    return {-2, -9.7, tvLegendFont::Fixed9x15, "All units in (" + unit + ")"};
}

tvLegendText tvMakeTitleLine(const std::string& modelName) {
    return {-0.15 * static_cast<double>(modelName.size()), -8.7, tvLegendFont::Helvetica18, modelName};
}
