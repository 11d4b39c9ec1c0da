/*
 * Builds the test picture and the filled report entry that the report tests start from.
 * tvCheckerEntry takes its image from tvTestPicture, and a test then changes single fields of the
 * entry it gets. The golden XML texts repeat these values word for word, so a change here has to
 * be made there too.
 */
#pragma once
// Report entries as the thickness checker leaves them, for the writer's and the dialogs' tests.

#include "tvReportData.h"

#include <QImage>

#include <memory>

// At the default 5 x 3 each pixel has its own colour, which exposes swapped rows, columns or
// channels. In larger pictures red and green wrap at 256, as 40 * 7 = 280 gives 24, but blue stays
// 200.
inline QImage tvTestPicture(int w = 5, int h = 3) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    return image;
}

// With critical set, a probed point, a range and a region are added, which turns the entry into
// one of type "CriticalThickness" in the XML.
inline std::unique_ptr<tvReportEntry> tvCheckerEntry(const std::string& title, bool critical) {
    auto e = std::make_unique<tvReportEntry>(title, "Ribs near the boss", tvTestPicture());
    e->m_partInfo = tvReportPartInfo{"plate", "CATIA V5R21, Tavrin 2.4 SP4", "mm", 0, 0, 1.5, 0.1};
    tvReportInputParams in;
    in.analysisType = "Thickness Checker";
    in.hasMethod = 1;
    in.methodText = "Ray Method";
    // Present although the ray method does not print it, so that a test needs to switch only the
    // method and the flag.
    in.edgeThresholdText = "0.50";
    in.settingsFileText = "tavrinsettings.tvopt";
    in.intelligentModeText = "ON";
    in.pointSelected = critical ? 1 : 0;
    in.probedValueText = "2.00";
    in.probedXText = "1.00";
    in.probedYText = "2.00";
    in.probedZText = "3.00";
    e->m_inputParams = in;
    e->m_results = tvReportResults{"1.00", "3.00", "2.00"};
    e->m_statistics = tvReportStatistics{};
    if (critical) {
        e->m_criticalParams = tvReportCriticalParams{"Between 1.00 & 2.00", "5.00"};
        e->m_regionDetails = tvReportRegionDetails{"Region 1", "1.10", "1.90", "12.50", "thin <rib>"};
    }
    return e;
}
