#pragma once
// The report's view of the running program: the current tool, its document of the active model, the
// tool view of the active 3D view and their panels, at the moment an analysis is added.

#include "tvReportData.h"

class CNativeTVApp;

class tvReportAppSource : public tvReportSource {
public:
    explicit tvReportAppSource(CNativeTVApp& app) : m_app(app) {}

    bool IsGapAnalysis() const override;
    bool IsLocateMode() const override;
    std::optional<tvReportPartInfo> PartInfo() const override;
    std::optional<tvReportInputParams> InputParams() const override;
    std::optional<tvReportCriticalParams> CriticalParams() const override;
    std::optional<tvReportSectionPlane> SectionPlane() const override;
    std::optional<tvReportResults> Results() const override;
    std::optional<tvReportRegionDetails> SelectedRegion() const override;
    std::optional<tvReportStatistics> Statistics() const override;
    std::optional<tvReportGapInfo> GapInfo() const override;
    std::optional<tvReportGapResults> GapResults() const override;

private:
    CNativeTVApp& m_app;
};
