#pragma once
// One analysis added to the report: title, remarks, the picture of the view and the texts and numbers
// that describe part, inputs, results and critical regions at that moment. Nothing refers back to live
// analysis objects, so an entry stays valid while the user goes on analysing.

#include "tvReportStore.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct tvReportPartInfo {
    std::string partName;
    std::string versionText;
    std::string unitText;
    uint8_t resolutionMode = 0;
    double resolution = 0, step = 0, sag = 0;
};

struct tvReportInputParams {
    std::string analysisType;
    int hasMethod = 0;
    std::string methodText;
    int ignoreEdges = 0;
    std::string edgeThresholdText;
    std::string probedValueText, probedSecondValueText;
    std::string probedXText, probedYText, probedZText;
    uint8_t pointSelected = 0;
    std::string settingsFileText;
    std::string intelligentModeText;
};

struct tvReportCriticalParams {
    std::string rangeDescription;
    std::string minimumSizeText;
};

struct tvReportSectionPlane {
    std::string planeKindText;
    float points[3][3] = {};
    std::string resolutionText;
    float offset = 0;
};

struct tvReportResults {
    std::string minText, maxText, averageText;
};

struct tvReportRegionDetails {
    std::string title;
    std::string minText, maxText, areaText;
    std::string comment;
};

struct tvReportStatistics {
    int bandCount = 0;
    uint8_t showOutsideRange = 0;
    std::vector<double> bounds;     // every band's lower bound, then the last band's upper bound
    std::vector<double> areaShares; // percent of the total area per band
    std::vector<float> reserved;    // one 0 per band
};

struct tvReportGapInfo {
    std::string referenceFile, compareFile;
    std::string referenceVersion, compareVersion;
    std::string unitText;
    double minimumDeviation = 0;
};

struct tvReportGapResults {
    std::string minText, maxText;
};

// What filling an entry reads of the running program; the application's answers come from
// tvReportAppSource, tests answer from fixtures. Every optional is absent when its source is missing.
class tvReportSource {
public:
    virtual ~tvReportSource() = default;
    virtual bool IsGapAnalysis() const = 0;
    virtual bool IsLocateMode() const = 0;
    virtual std::optional<tvReportPartInfo> PartInfo() const = 0;
    virtual std::optional<tvReportInputParams> InputParams() const = 0;
    virtual std::optional<tvReportCriticalParams> CriticalParams() const = 0;
    virtual std::optional<tvReportSectionPlane> SectionPlane() const = 0;
    virtual std::optional<tvReportResults> Results() const = 0;
    virtual std::optional<tvReportRegionDetails> SelectedRegion() const = 0;
    virtual std::optional<tvReportStatistics> Statistics() const = 0;
    virtual std::optional<tvReportGapInfo> GapInfo() const = 0;
    virtual std::optional<tvReportGapResults> GapResults() const = 0;
};

class tvReportEntry : public tvReportEntryBase {
public:
    tvReportEntry(std::string title, std::string remarks, QImage picture);

    // Takes the sub-records of the current tool: part, inputs, section plane and results (or, for gap
    // analysis, the gap records), critical-region texts and the selected region only in locate mode,
    // and the statistics.
    void Fill(const tvReportSource& source);

    std::string m_title;
    std::string m_remarks;
    QImage m_picture;
    std::optional<tvReportPartInfo> m_partInfo;
    std::optional<tvReportInputParams> m_inputParams;
    std::optional<tvReportCriticalParams> m_criticalParams;
    std::optional<tvReportSectionPlane> m_sectionPlane;
    std::optional<tvReportResults> m_results;
    std::optional<tvReportRegionDetails> m_regionDetails;
    std::optional<tvReportStatistics> m_statistics;
    std::optional<tvReportGapInfo> m_gapInfo;
    std::optional<tvReportGapResults> m_gapResults;
};

// Entry i of the store (every entry of a store is a tvReportEntry: only Add to Report makes them).
tvReportEntry* tvGetReportEntry(const tvReportStore& store, int i);
std::vector<const tvReportEntry*> tvAllReportEntries(const tvReportStore& store);

// The version text of the part record: the CAD look-and-feel's name ("Creo Elements/Pro" for CAD
// version "5.0", "Creo Parametric" for "1.0", in any case), the CAD version, then the program's name
// and version.
std::string tvReportVersionText(const std::string& cadDisplayName, const std::string& cadVersion);
// "-" for a file whose extension is "stl" in any case, else empty.
std::string tvReportGapVersionText(const std::string& fileName);
