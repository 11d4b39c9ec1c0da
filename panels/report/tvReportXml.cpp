/*
 * Turns report entries into one XML text and has their pictures written on the way.
 * tvBuildReportXml registers the strings, lays down the comment, the stylesheet instruction and
 * the root, then passes the non-null entries in order to a single Writer. The Writer picks the gap
 * or the checker layout from the context and appends elements in a fixed order, leaving out blocks
 * whose optional data is absent. Bitmap names are collected in the Writer across all entries, so
 * two pictures of one report cannot get the same name.
 */
#include "tvReportXml.h"

#include "tvReportData.h"
#include "tvReportStrings.h"
#include "tvStrings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace {

constexpr size_t kMaxUserName = 1024;

// Serves one tvBuildReportXml call: the context is held by reference and must outlive it. Using a
// second Writer for the same report would start with no used names and could repeat a bitmap name.
class Writer {
public:
    Writer(const tvReportContext& context) : m_ctx(context) {}

    void Entry(pugi::xml_node root, const tvReportEntry& e) {
        if (m_ctx.gapAnalysis)
            GapEntry(root, e);
        else
            CheckerEntry(root, e);
    }

private:
    // The element is appended for an empty text too, so a missing value still shows as an element.
    static void Add(pugi::xml_node parent, const char* name, const std::string& text) {
        parent.append_child(name).text().set(text.c_str());
    }

    void Common(pugi::xml_node a, const tvReportEntry& e) {
        Add(a, "identity", e.m_title);
        Add(a, "remarks", e.m_remarks);
        Add(a, "created_by", m_ctx.userName.substr(0, kMaxUserName));
        Add(a, "created_on", m_ctx.dateText);
    }

    // The name is reserved before the picture is written and stays reserved when writing fails:
    // after a failed "A.bmp", the next entry titled "A" gets "A_2.bmp".
    void View(pugi::xml_node a, const tvReportEntry& e) {
        std::string name = tvSafeBitmapName(e.m_title, m_usedNames);
        // The element names only a file that exists.
        if (!m_ctx.writeBitmap || !m_ctx.writeBitmap(e, name)) name.clear();
        a.append_child("view").append_child("image").text().set(name.c_str());
    }

    // The blanks are part of the output: range "1 - 2" with unit "mm" gives "1 - 2 mm", and an
    // empty unit leaves a trailing blank. Callers test that the critical parameters exist before
    // dereferencing them.
    static void Critical(pugi::xml_node in, const tvReportCriticalParams& c, const std::string& unit) {
        Add(in, "thickness_range", c.rangeDescription + " " + unit);
        Add(in, "areas_greater_than", c.minimumSizeText + " ");
    }

    static void RegionDetails(pugi::xml_node a, const tvReportEntry& e) {
        // CheckerEntry calls this unconditionally and relies on this test; a region without
        // critical parameters writes nothing.
        if (!e.m_regionDetails || !e.m_criticalParams) return;
        const tvReportRegionDetails& r = *e.m_regionDetails;
        pugi::xml_node d = a.append_child("region_details");
        Add(d, "Isregion", "1");
        Add(d, "region", r.title);
        Add(d, "minThickness", r.minText);
        Add(d, "maxThickness", r.maxText);
        Add(d, "area", r.areaText);
        Add(d, "Comments", r.comment);
    }

    // Both early returns come before the analysis element is appended, so an entry without input
    // parameters or with an unrecognised analysis type leaves no trace in the XML.
    void CheckerEntry(pugi::xml_node root, const tvReportEntry& e) {
        if (!e.m_inputParams) return;
        const tvReportInputParams& in = *e.m_inputParams;
        // The kind of analysis is recognised by its text, so the entry must carry exactly the text
        // the string table yields now.
        const std::string checker = tvLoadString(tvStrThicknessCheckerType);
        const std::string section3D = tvLoadString(tvStr3DThicknessAtSection);
        const std::string section2D = tvLoadString(tvStr2DThicknessAtSection);
        const bool critical = e.m_criticalParams.has_value();
        const char* type = nullptr;
        if (in.analysisType == checker)
            type = critical ? "CriticalThickness" : "ThickCheck";
        else if (in.analysisType == section3D)
            type = critical ? "CriticalThicknessAtSection3D" : "ThickAtSection";
        else if (in.analysisType == section2D)
            type = critical ? "CriticalThicknessAtSection2D" : "ThickAtSection";
        if (!type) return;

        pugi::xml_node a = root.append_child("analysis");
        a.append_attribute("Type").set_value(type);
        Common(a, e);
        const bool isChecker = in.analysisType == checker;
        // Without part information the unit is empty, and the texts built with it below end in a
        // blank.
        const std::string unit = e.m_partInfo ? e.m_partInfo->unitText : "";

        pugi::xml_node ip = a.append_child("input_parameters");
        if (e.m_partInfo) {
            const tvReportPartInfo& p = *e.m_partInfo;
            Add(ip, "stl_partname", p.partName);
            Add(ip, "version", p.versionText);
            // Mode 1 writes a percentage without decimals, such as "75 %"; every other mode writes
            // step and sag with two decimals, such as "0.50 mm".
            if (p.resolutionMode == 1) {
                Add(ip, "isResolution", "1");
                Add(ip, "resolution", tvReportFixed(p.resolution, 0) + " %");
            } else {
                Add(ip, "isResolution", "0");
                Add(ip, "step_value", tvReportFixed(p.step, 2) + " " + p.unitText);
                Add(ip, "sag_value", tvReportFixed(p.sag, 2) + " " + p.unitText);
            }
        }
        Add(ip, "analysis_type", in.analysisType);
        // Used twice: for the edge filter here and for the choice of elements of the selected
        // point below.
        const bool sphere = in.methodText == tvLoadString(tvStrSphereContactDistance) ||
                            in.methodText == tvLoadString(tvStrSphereDiameter);
        if (isChecker) {
            Add(ip, "intelligent_mode", in.intelligentModeText + " ");
            Add(ip, "method", in.methodText);
            // Only the sphere methods filter edges; the flag says whether this run did.
            const bool ignoring = sphere && in.ignoreEdges == 1;
            Add(ip, "isIgnoreThickness", ignoring ? "1" : "0");
            Add(ip, "ignore_thickness_at_edges_below", ignoring ? in.edgeThresholdText + " " + unit : "-");
        } else {
            // A 3D section gets a fixed method text from the string table; a 2D section keeps the
            // method of the entry.
            Add(ip, "method",
                in.analysisType == section3D ? tvLoadString(tvStrAdvancingWaveFront) : in.methodText);
            if (e.m_sectionPlane) {
                const tvReportSectionPlane& s = *e.m_sectionPlane;
                Add(ip, "plane_creation", s.planeKindText);
                Add(ip, "IsThreePoint", s.planeKindText == tvLoadString(tvStrThreePoint) ? "1" : "0");
                // All three points are written whatever the plane kind, named point1 to point3,
                // with no blank after the commas: "1.000000,2.000000,3.000000".
                for (int k = 0; k < 3; ++k) {
                    std::string name = "point" + std::to_string(k + 1);
                    Add(ip, name.c_str(),
                        tvReportFixed(s.points[k][0], 6) + "," + tvReportFixed(s.points[k][1], 6) + "," +
                            tvReportFixed(s.points[k][2], 6));
                }
                Add(ip, "Offset", tvReportFixed(s.offset, 6));
                Add(ip, "profile_resolution", " " + s.resolutionText);
            }
        }
        if (critical) Critical(ip, *e.m_criticalParams, unit);
        Add(ip, "settings_file", in.settingsFileText);

        // The unit system is written even when the entry has no results; only the three thickness
        // values depend on them.
        if (e.m_partInfo) {
            pugi::xml_node r = a.append_child("results");
            Add(r, "unitsystem", unit);
            if (e.m_results) {
                Add(r, "minimum_thickness", e.m_results->minText);
                Add(r, "maximum_thickness", e.m_results->maxText);
                Add(r, "average_thickness", e.m_results->averageText);
            }
        }

        if (in.pointSelected == 1) {
            pugi::xml_node ps = a.append_child("Pointselection_Parameters");
            Add(ps, "IsPointselected", "1");
            Add(ps, "IsSphereorRayMethod", sphere ? "1" : "0");
            // A section entry without its plane gets just the two flags above and no values.
            if (isChecker || e.m_sectionPlane) {
                if (sphere) Add(ps, "ContactDistance", in.probedSecondValueText);
                // The probed value is named by what was measured: Thickness for the ray method and
                // for 3D sections, Diameter otherwise. A sphere method in the checker therefore
                // writes ContactDistance and then Diameter.
                const bool thickness =
                    in.methodText == tvLoadString(tvStrRayMethod) || in.analysisType == section3D;
                Add(ps, thickness ? "Thickness" : "Diameter", in.probedValueText);
                Add(ps, "CoordinateX", in.probedXText);
                Add(ps, "CoordinateY", in.probedYText);
                Add(ps, "CoordinateZ", in.probedZText);
            }
        }
        RegionDetails(a, e);
        // Critical parameters alone are enough for a picture here; GapEntry asks for statistics.
        if (critical || e.m_statistics) View(a, e);
    }

    void GapEntry(pugi::xml_node root, const tvReportEntry& e) {
        const bool critical = e.m_criticalParams.has_value();
        pugi::xml_node a = root.append_child("analysis");
        a.append_attribute("Type").set_value(critical ? "CriticalThicknessAtGap" : "GapAnalysisCheck");
        Common(a, e);
        pugi::xml_node ip = a.append_child("input_parameters");
        if (e.m_gapInfo) {
            const tvReportGapInfo& g = *e.m_gapInfo;
            Add(ip, "partname_ref", g.referenceFile);
            Add(ip, "partname_comp", g.compareFile);
            Add(ip, "version_ref", g.referenceVersion);
            Add(ip, "version_comp", g.compareVersion);
            // No blank stands between number and unit here: 0.5 in mm with 2 decimals gives
            // "0.50mm".
            Add(ip, "minimum_deviation", tvReportFixed(g.minimumDeviation, m_ctx.decimals) + g.unitText);
        }
        if (critical) Critical(ip, *e.m_criticalParams, e.m_gapInfo ? e.m_gapInfo->unitText : "");
        // Results need the gap information as well, because it supplies their unit.
        if (e.m_gapResults && e.m_gapInfo) {
            pugi::xml_node r = a.append_child("results");
            Add(r, "unitsystem", e.m_gapInfo->unitText);
            Add(r, "minimum_deviation", e.m_gapResults->minText);
            Add(r, "maximum_deviation", e.m_gapResults->maxText);
        }
        if (critical) RegionDetails(a, e);
        if (e.m_statistics) View(a, e);
    }

    const tvReportContext& m_ctx;
    std::vector<std::string> m_usedNames;
};

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// characters go in as unsigned char since std::tolower is undefined for negative values other than
// EOF.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// The largest double has 309 digits before the point; with sign, point and the at most 20 decimals
// left by the clamp that makes 331 characters, which fit the 400 of the buffer. std::to_chars
// ignores the locale, so the decimal sign is always a full stop.
std::string tvReportFixed(double x, int places) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, std::clamp(places, 0, 20));
    if (res.ec != std::errc()) return "";
    return std::string(buf, res.ptr);
}

std::string tvSafeBitmapName(const std::string& title, std::vector<std::string>& used) {
    std::string base;
    // Each unwanted byte becomes one underscore, so "a/b" gives "a_b". Bytes from 0x80 up pass
    // unchanged, which keeps UTF-8 letters whole.
    for (unsigned char c : title) {
        bool bad = c < 0x20 || c == 0x7f ||
                   std::string_view("/\\:*?\"<>|#%").find(static_cast<char>(c)) != std::string_view::npos;
        base += bad ? '_' : static_cast<char>(c);
    }
    // The search starts again from the front after each replacement, since a new pair may remain:
    // "...." becomes "_.." and then "__". Every pass shortens the text by one, so the loop ends.
    for (size_t at; (at = base.find("..")) != std::string::npos;)
        base.replace(at, 2, "_");
    // Leading dots would hide the file and trailing ones or blanks are dropped by some file systems.
    while (!base.empty() && (base.back() == ' ' || base.back() == '.'))
        base.back() = '_';
    if (!base.empty() && base.front() == '.') base.front() = '_';
    // Characters are replaced and not removed, so only an empty title gets here.
    if (base.empty()) base = "Analysis";
    std::string name = base + ".bmp";
    // Names are compared without regard to case because some file systems treat them as one file:
    // with "A.bmp" used, the title "a" gives "a_2.bmp". Each try is built from base, so suffixes
    // don't pile up.
    for (int n = 2;
         std::any_of(used.begin(), used.end(), [&](const std::string& u) { return SameNameNoCase(u, name); });
         ++n)
        name = base + "_" + std::to_string(n) + ".bmp";
    used.push_back(name);
    return name;
}

std::string tvBuildReportXml(const std::vector<const tvReportEntry*>& entries,
                             const tvReportContext& context) {
    // Must come before the first tvLoadString, both in the Writer and for the encoding in the
    // prolog.
    tvRegisterReportStrings();
    pugi::xml_document doc;
    doc.append_child(pugi::node_comment).set_value("  Edited with XML Spy v4.2  ");
    pugi::xml_node pi = doc.append_child(pugi::node_pi);
    pi.set_name("xml-stylesheet");
    pi.set_value("type=\"text/xsl\" href=\"right.xsl\"");
    pugi::xml_node root = doc.append_child("analysis_root");
    Writer writer(context);
    for (const tvReportEntry* e : entries)
        if (e) writer.Entry(root, *e);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // The prolog is written by hand: pugixml's declaration has no blank before "?>".
    return "<?xml version=\"1.0\" encoding=\"" + tvLoadString(tvStrReportEncoding) + "\" ?>" + out.str();
}
