// Debug dumps of a thickness run: the run log ".tck" and the face summary ".tckf", written into the folder
// that line 1 of the control file "debug.hvn" of the temporary folder names.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <strings.h>

#include "HVNCTVRAnaTavrin.h"
#include "cadFatal.h"
#include "cadSession.h"
#include "hvpexDisplayRecord.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

namespace {

// No separator is inserted, so the temporary folder has to end with one.
std::string ControlFilePath() {
    return cadSession::Get().GetTempFolder() + "debug.hvn";
}

// One line of any length without its line end.
bool ReadLine(std::FILE* f, std::string& out) {
    out.clear();
    // An int, because EOF must stay distinguishable from every byte value.
    int c = 0;
    // Separates an empty line, which returns true with empty text, from the end of the file, which
    // returns false. A last line without a newline still counts as read.
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        out += static_cast<char>(c);
    }
    // Control files with CR LF ends work too: "detail\r\n" is read as "detail".
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n'))
        out.pop_back();
    return any;
}

} // namespace

// Lines count from 1. The result is empty when the file is absent, unreadable or without content,
// and that is what switches the dumps off.
std::optional<std::string> HVNCTVRAnaTavrin::ReadControlLine(int line) {
    const std::string path = ControlFilePath();
    if (access(path.c_str(), R_OK) != 0) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return std::nullopt;
    // A file with fewer lines stands in its last line read.
    std::string text, next;
    bool read = false;
    for (int i = 0; i < line && ReadLine(f, next); ++i) {
        text = next;
        read = true;
    }
    std::fclose(f);
    if (!read) return std::nullopt;
    return text;
}

// Compares the whole second line without regard to case: "Detail" switches the extra columns on,
// "detail" followed by a blank does not. The file is read anew on each call.
bool HVNCTVRAnaTavrin::IsDetailOn() {
    const std::optional<std::string> line = ReadControlLine(2);
    return line && strcasecmp(line->c_str(), "detail") == 0;
}

// Joins the control file's folder, the document's file name and the extension, which brings its
// own dot. Without a control file, an editor or a document there is no path, and the callers then
// write nothing.
std::optional<std::string> HVNCTVRAnaTavrin::GetDumpPath(const char* extension) {
    const std::optional<std::string> folder = ReadControlLine(1);
    if (!folder) return std::nullopt;
    cadEditor* editor = cadSession::Get().GetCurrentEditor();
    if (!editor || !editor->document) return std::nullopt;
    // Drops the directories but keeps the document's own extension, so Part1.CATPart is logged to
    // Part1.CATPart.tck.
    const std::string name = std::filesystem::path(editor->document->GetStorageName()).filename().string();
    return *folder + "/" + name + extension;
}

// The method is recognised by comparing with the two method texts; any other text leaves the
// method line out.
void HVNCTVRAnaTavrin::WriteOptions(std::FILE* f, const std::string& methodText) const {
    if (methodText == RayMethodText()) std::fprintf(f, "Method : Ray-Method\n");
    if (methodText == SphereMethodText()) std::fprintf(f, "Method : Sphere-Method\n");
    std::fprintf(f, "Sphere Accuracy: %6.5f\n", 0.01);
}

void HVNCTVRAnaTavrin::WriteHeader(std::FILE* f) const {
    std::fprintf(f, "\n--------------------------------------\n");
    std::fprintf(f, "Tabular value in 'mm' and 'degrees'\n");
    std::fprintf(f, "---------------------------------------\n");
    // Fourteen titles, in the order in which GenerateLogFile prints a display record. A column
    // added here needs its counterpart there.
    std::fprintf(f,
                 "FaceID\tFacetID RayID\tThickness\tAngle\t\tsrcX\t\tsrcY\t\tsrcZ\t\ttgtX\t\ttgtY\t\ttgtZ\t\t"
                 "Sphere-X\t\t\tSphere-Y\t\t\tSphere-Z");
    if (IsDetailOn())
        std::fprintf(f, "\t\t\tNormal-A\t\tNormal-B\t\tNormal-C\t\tHitRay-A\t\tHitRay-B\t\tHitRay-C\t\t"
                        "OtherRay-A\tOtherRay-B\tOtherRay-C");
    std::fprintf(f, "\n\n");
}

// Writes the run log: options, column titles, one row per facet, then the counts and the model's
// figures. It also triggers the face summary. If the path or the file can't be had, it returns
// silently and neither dump is written.
void HVNCTVRAnaTavrin::GenerateLogFile(const std::string& methodText) {
    const std::optional<std::string> path = GetDumpPath(".tck");
    if (!path) return;
    std::FILE* f = std::fopen(path->c_str(), "w");
    if (!f) return;
    // Read once before the loop, so all rows have the same columns and the control file isn't
    // reopened for each facet.
    const bool detail = IsDetailOn();
    WriteOptions(f, methodText);
    WriteHeader(f);
    // Goes to its own file with its own handle; the log stays open meanwhile.
    DumpFaceData();
    int slivers = 0, invalid = 0, valid = 0, notAnalysed = 0;
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pResultBody = m_library->GetBody(b);
        CAD_ASSERT(pResultBody);
        for (int i = 0; i < pResultBody->GetFaceCount(); ++i) {
            hvpexLibFace* pZovFace = pResultBody->GetFace(i);
            CAD_ASSERT(pZovFace);
            for (int k = 0; k < pZovFace->GetFacetCount(); ++k) {
                hvpexLibFacet* pZovFacet = pZovFace->GetFacet(k);
                CAD_ASSERT(pZovFacet);
                const double v = pZovFacet->GetDisplayValue();
                // The codes are small whole numbers, which a double holds exactly, so == is
                // reliable. They are tested before the flags: a visited facet with -3 counts as a
                // sliver, one with 4.2 as not analysed. Each facet raises exactly one counter, so
                // the four add up to the facet total.
                if (v == -3) {
                    ++slivers;
                } else if (v == -2) {
                    ++invalid;
                } else if (v == -1 || pZovFacet->IsVisited() || pZovFacet->GetHighlight()) {
                    ++notAnalysed;
                } else {
                    ++valid;
                }
                // A facet without a measuring record gets the short row below, with its ids, -1 in
                // the ray column and its display value.
                if (const hvpexDisplayRecord* r = pZovFacet->GetDisplayRecord()) {
                    std::fprintf(
                        f,
                        "%4d\t%4d\t%4d\t%10.5f\t%10.2f\t\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t"
                        "%10.5f\t\t%10.5f\t\t%010.5f\t",
                        r->faceId, r->facetId, r->directionIndex, r->value, r->angle, r->origin.x,
                        r->origin.y, r->origin.z, r->hit.x, r->hit.y, r->hit.z, r->centre.x, r->centre.y,
                        r->centre.z);
                    // Nine more values under the Normal, HitRay and OtherRay titles. The leading
                    // tab follows the one that ends the basic row, which leaves an empty field
                    // between them.
                    if (detail)
                        std::fprintf(
                            f, "\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f",
                            r->normal.x, r->normal.y, r->normal.z, r->direction.x, r->direction.y,
                            r->direction.z, r->secondDirection.x, r->secondDirection.y, r->secondDirection.z);
                } else {
                    std::fprintf(f, "%4d\t%4d\t%4d\t%10.5f", pZovFace->Id(), pZovFacet->Id(), -1, v);
                }
                std::fprintf(f, "\n");
            }
        }
    }
    std::fprintf(f, "\n");
    std::fprintf(f, "Sliver Triangle Count\t\t: %-8d\n", slivers);
    std::fprintf(f, "Invalid Thickness Triangle Count\t: %-8d\n", invalid);
    std::fprintf(f, "Valid Thickness Triangle Count\t: %-8d\n", valid);
    std::fprintf(f, "Not Analyzed Triangle Count\t\t: %-8d\n", notAnalysed);
    // The model figures are printed as stored; the "no value" markers are not turned into 0 as
    // they are for the legend.
    std::fprintf(f, "Minimum Thickness\t\t\t: %10.5f %s\n", m_modelMin, "mm");
    std::fprintf(f, "Maximum Thickness\t\t: %10.5f %s\n", m_modelMax, "mm");
    std::fprintf(f, "Average Thickness\t\t\t: %10.5f %s\n", m_modelAvg, "mm");
    std::fclose(f);
}

// Writes one block per face and then the totals over all bodies. It looks at display values alone,
// so a visited or highlighted facet with a positive value is valid here, though the run log counts
// it as not analysed.
void HVNCTVRAnaTavrin::DumpFaceData() {
    const std::optional<std::string> path = GetDumpPath(".tckf");
    if (!path) return;
    std::FILE* f = std::fopen(path->c_str(), "w");
    if (!f) return;
    long long facets = 0, invalidTotal = 0;
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pResultBody = m_library->GetBody(b);
        CAD_ASSERT(pResultBody);
        for (int i = 0; i < pResultBody->GetFaceCount(); ++i) {
            hvpexLibFace* pZovFace = pResultBody->GetFace(i);
            CAD_ASSERT(pZovFace);
            int slivers = 0, invalid = 0, valid = 0;
            // The start values stay when a face has no valid facet; its block then shows a minimum
            // of 1000000000.00000 and a maximum of 0.
            double sum = 0, max = 0, min = 1e9;
            const int count = pZovFace->GetFacetCount();
            for (int k = 0; k < count; ++k) {
                hvpexLibFacet* pZovFacet = pZovFace->GetFacet(k);
                CAD_ASSERT(pZovFacet);
                const double v = pZovFacet->GetDisplayValue();
                if (v == -3) {
                    ++slivers;
                } else if (v == -2) {
                    ++invalid;
                } else if (v != -1 && v > 0) {
                    ++valid;
                    sum += v;
                    max = std::max(max, v);
                    min = std::min(min, v);
                }
            }
            std::fprintf(f, "FaceID\t\t\t\t:%4d\n", pZovFace->Id());
            // Guards the division for a face without valid facets; values 2, 3 and 4 give 3.00000.
            std::fprintf(f, "Avg\t\t\t\t:%8.5f\n", valid ? sum / valid : 0.0);
            std::fprintf(f, "Min\t\t\t\t:%8.5f\n", min);
            std::fprintf(f, "Max\t\t\t\t:%8.5f\n", max);
            std::fprintf(f, "Sliver \t\t\t\t:%d\n", slivers);
            std::fprintf(f, "Invalid \t\t\t\t:%d\n", invalid);
            std::fprintf(f, "Valid\t\t\t\t:%d\n", valid);
            std::fprintf(f, "Total Facets\t \t\t:%d\n", count);
            std::fprintf(f, "---------------------------------------------------\n");
            facets += count;
            // Takes in everything that isn't valid, not just the -2 facets: 12 facets with 7 valid
            // ones add 5, whether slivers, invalid or not measured.
            invalidTotal += count - valid;
        }
    }
    std::fprintf(f, "\n---------------------------------------------------\n");
    // These two come from the engine's members, not from the loop above.
    std::fprintf(f, "Max Thickness of the Body\t\t:%8.5f\n", m_modelMax);
    std::fprintf(f, "Min Thickness of the Body\t\t:%8.5f\n", m_modelMin);
    std::fprintf(f, "Total Facets in the Body\t\t:%8lld\n", facets);
    std::fprintf(f, "Invalid Facets the Body\t\t:%8lld\n", invalidTotal);
    std::fprintf(f, "---------------------------------------------------\n");
    std::fclose(f);
}
