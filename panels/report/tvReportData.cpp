/*
 * Fills a report entry with copies of what a source answers, and gives typed access to the entries
 * of a store. It also builds the version texts of the part and gap records. Since the entry keeps
 * values and not the source, the source is needed only during the fill.
 */
#include "tvReportData.h"

#include "tvVersion.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Only a is lowered, so b must be given in lower case. The unsigned char parameter keeps bytes
// above 127 from reaching tolower as negative values, which is undefined.
bool EqualsNoCase(const std::string& a, const char* b) {
    std::string lower = a;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == b;
}

// The program's name in the version text (the window title's, string 57344).
constexpr const char* kProgramName = "Tavrin";

} // namespace

tvReportEntry::tvReportEntry(std::string title, std::string remarks, QImage picture)
    : m_title(std::move(title)), m_remarks(std::move(remarks)), m_picture(std::move(picture)) {}

// The records of the branch not taken are left as they were, so on a new entry they stay absent.
void tvReportEntry::Fill(const tvReportSource& source) {
    if (!source.IsGapAnalysis()) {
        m_partInfo = source.PartInfo();
        m_inputParams = source.InputParams();
        if (source.IsLocateMode()) m_criticalParams = source.CriticalParams();
        m_sectionPlane = source.SectionPlane();
        m_results = source.Results();
    } else {
        m_gapInfo = source.GapInfo();
        if (source.IsLocateMode()) m_criticalParams = source.CriticalParams();
        m_gapResults = source.GapResults();
    }
    if (source.IsLocateMode()) m_regionDetails = source.SelectedRegion();
    m_statistics = source.Statistics();
}

// The cast is unchecked and relies on the store holding nothing but tvReportEntry objects. The
// entry returned can be modified even though the store is const.
tvReportEntry* tvGetReportEntry(const tvReportStore& store, int i) {
    return static_cast<tvReportEntry*>(store.GetAt(i));
}

std::vector<const tvReportEntry*> tvAllReportEntries(const tvReportStore& store) {
    std::vector<const tvReportEntry*> out;
    for (int i = 0; i < store.Count(); ++i)
        out.push_back(tvGetReportEntry(store, i));
    return out;
}

// Version "5.0" gives "Creo Elements/Pro 5.0, Tavrin " and the product version. For other versions
// than the two tested, cadDisplayName is used as passed.
std::string tvReportVersionText(const std::string& cadDisplayName, const std::string& cadVersion) {
    std::string cad = cadDisplayName;
    if (EqualsNoCase(cadVersion, "5.0"))
        cad = "Creo Elements/Pro";
    else if (EqualsNoCase(cadVersion, "1.0"))
        cad = "Creo Parametric";
    return cad + " " + cadVersion + ", " + kProgramName + " " + kTavrinProductVersion;
}

// "part.STL" gives "-", while "part.prt" and a name without a dot give an empty text.
std::string tvReportGapVersionText(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return "";
    return EqualsNoCase(fileName.substr(dot + 1), "stl") ? "-" : "";
}
