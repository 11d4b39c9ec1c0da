/*
 * Runs the thickness measurement over the library's bodies and turns the values left in the facets
 * into marks, a minimum and maximum, averages and text dumps. Measure fills the facets;
 * PostProcess then filters, builds the mesh, finds the range and writes the dumps, in that order.
 * Both walk the model through the two ForEach helpers. The steps share the visited flag of each
 * facet, which the edge filter sets and tckIsCounted reads, so the filter has to run before
 * anything is averaged or ranged. The dumps print m_min and m_max as they stand, so they belong
 * after the range has been found.
 */
#include "tckResults.h"

#include "tckDoc.h"
#include "tckFaceRecord.h"
#include "tckProgress.h"

#include "hvpexDisplayRecord.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "tvDebugLog.h"
#include "tvDisplayPrecision.h"
#include "tvProgramInfo.h"
#include "tvThicknessOperation.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Thresholds at or below this switch the edge filter off.
constexpr double kEdgeFilterOff = 0.00001;
constexpr const char* kDashes51 = "---------------------------------------------------";

// A null library ends the outer loop before its body count is read, so callers need no check of
// their own. Bodies and faces are dereferenced unchecked, so each position below the counts must
// hold an object.
template <class Fn> void ForEachFace(hvpexLibrary* library, Fn fn) {
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int f = 0; f < body->GetFaceCount(); ++f)
            fn(*body->GetFace(f));
    }
}

template <class Fn> void ForEachFacet(hvpexLibrary* library, Fn fn) {
    ForEachFace(library, [&](hvpexLibFace& face) {
        for (int k = 0; k < face.GetFacetCount(); ++k)
            fn(*face.GetFacet(k));
    });
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never receives null. The
// file is closed on every way out of the function that holds it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
// Gives an empty File both for an empty path and for a failed open, so callers test once. Mode "w"
// truncates, so each run replaces the previous dump.
File OpenForWriting(const std::string& path) {
    return File(path.empty() ? nullptr : std::fopen(path.c_str(), "w"));
}
} // namespace

// The visited flag doubles as the edge-filter mark, so other code that sets it on these facets
// would silently drop them from the averages and the range.
bool tckIsCounted(hvpexLibFacet& facet) {
    return !facet.IsVisited() && !facet.GetHighlight();
}

tckResults::tckResults(tckDoc* doc, tckRunLog* log) : m_doc(doc), m_log(log) {}

// Asked from the document on each call instead of being kept, so there is no stored pointer to
// refresh when the document's library changes.
hvpexLibrary* tckResults::Library() const {
    return m_doc->GetLibrary();
}

int tckResults::OperationCode() const {
    return m_doc->GetOperationCode();
}

void tckResults::GetRange(double& min, double& max) const {
    if (!HasValidRange()) return;
    min = m_min;
    max = m_max;
}

// Each facet weighs the same whatever its area. The test for v <= 0 also keeps the negative result
// codes out of the sum: values 2, 4 and -2 give 6 / 2 = 3.
double tckResults::GetAverage() const {
    double sum = 0.0;
    int count = 0;
    ForEachFacet(Library(), [&](hvpexLibFacet& f) {
        const double v = f.GetDisplayValue();
        if (!tckIsCounted(f) || v <= 0) return;
        sum += v;
        ++count;
    });
    return count ? sum / count : 0.0;
}

double tckResults::GetAverageInRange(double lo, double hi) const {
    const double tol = tvGetHalfUnitTolerance();
    double sum = 0.0;
    int count = 0;
    ForEachFacet(Library(), [&](hvpexLibFacet& f) {
        const double v = f.GetDisplayValue();
        // The bounds are widened by the tolerance and then compared strictly. With lo 1, hi 2 and
        // a tolerance of 0.005, 0.996 and 2.004 are taken while 0.994 is not.
        if (!tckIsCounted(f) || v <= 0 || !(lo - tol < v && v < hi + tol)) return;
        sum += v;
        ++count;
    });
    return count ? sum / count : 0.0;
}

hvpexLibFacet* tckResults::FindFacet(hvpexLibBody* body, int id) {
    for (int f = 0; body && f < body->GetFaceCount(); ++f)
        if (hvpexLibFacet* facet = body->GetFace(f)->GetFacetById(id)) return facet;
    return nullptr;
}

void tckResults::ClearMarks() {
    ForEachFacet(Library(), [](hvpexLibFacet& f) { f.SetVisited(0); });
}

// Only the pointer to the run record is dropped; the record is not deleted here, as this class
// does not own it.
void tckResults::Release() {
    ClearMarks();
    if (hvpexLibrary* library = Library()) library->ResetResults();
    m_log = nullptr;
}

int tckResults::Measure() {
    hvpexLibrary* library = Library();
    if (!library) return 0;
    // In import mode the facets keep the results they already hold: the reset is skipped here and
    // the body loop below never starts, so the function returns 0.
    const bool import = m_doc->IsImportMode();
    if (!import) {
        ClearMarks();
        library->ResetResults();
    }
    // A named local, so it stays alive through every RunAnalysis call below; an unnamed temporary
    // would be destroyed at the end of this statement.
    tckProgressInstall install(*library);
    hvpexOperationParams params;
    params.detail = tvIsDebugDetail() ? 1 : 0;
    params.minThickness = 0.01;
    params.reservedInt = 0;
    params.acceptanceAngle = 75.0;
    params.clearanceDiameter = 2.0;
    params.secondTolerance = 0.0;
    const int code = OperationCode();
    // This starting value is what runs if the selection below leaves the pointer unchanged for the
    // code.
    hvpexOperationFn operation = hvpexLibrary::Op1RayThickness;
    tvSelectThicknessOperation(code, &operation);
    // The first non-zero code ends the loop and is returned. Bodies measured before it keep their
    // new results, as nothing is rolled back here.
    int result = 0;
    // By library position: body ids restart with every part of a model file, so an id can name
    // another part's body.
    for (int b = 0; !import && b < library->GetBodyCount() && result == 0; ++b) {
        hvpexLibBody* body = library->GetBody(b);
        // Holds face positions within the body, not face ids. With five faces and the selection
        // flag set on the second and fourth, it becomes {1, 3} and n is 2.
        std::vector<int> faces;
        for (int f = 0; f < body->GetFaceCount(); ++f)
            if (tckSelectionFlag(*body->GetFace(f)) != 0) faces.push_back(f);
        // The dialog is read for the sphere method only, and it must exist then, because the
        // pointer is used unchecked.
        if (code == 2) params.contactDisplay = m_doc->GetMethodDialog()->m_displayOption;
        const int n = static_cast<int>(faces.size());
        result = library->RunAnalysis(&params, operation, b, n, n ? faces.data() : nullptr, nullptr, 0);
    }
    return result;
}

// Clearing first makes the call repeatable: marks from an earlier, higher threshold would
// otherwise stay on facets that now pass. The range comes after the filter because tckIsCounted
// skips the facets it marked.
void tckResults::PostProcess() {
    ClearMarks();
    const double threshold = m_doc->GetEdgeThreshold();
    if (OperationCode() == 2 && threshold > kEdgeFilterOff) ApplyEdgeFilter(threshold);
    m_doc->BuildDisplayMesh();
    // These start values lose against the first counted thickness. If no facet counts, they remain
    // and HasValidRange reports false; values 3.2, 1.5 and -2 give a range of 1.5 to 3.2.
    m_min = kNoMin;
    m_max = kNoMax;
    ForEachFacet(Library(), [&](hvpexLibFacet& f) {
        const double v = f.GetDisplayValue();
        if (!tckIsCounted(f) || v <= 0) return;
        if (v < m_min) m_min = v;
        if (v > m_max) m_max = v;
    });
    // WriteFacetDump calls WriteFaceDump itself, which is why the debug branch does not call it
    // separately.
    if (tvIsDebugEnabled())
        WriteFacetDump(tvDebugTckFilePath(), tvDebugTckfFilePath(), tvIsDebugDetail());
    else
        WriteFaceDump(tvDebugTckfFilePath());
    m_doc->EnableMeshColors();
}

// Only border facets can start a marking. What follows depends on where the facet was measured: at
// its centroid the sphere is tested against the facet's own face, at a vertex against the faces of
// all facets meeting there.
void tckResults::ApplyEdgeFilter(double threshold) {
    const float t = static_cast<float>(threshold);
    ForEachFace(Library(), [&](hvpexLibFace& face) {
        const int kind = face.GetSurfaceType();
        // Below the threshold, measured against an opposite wall, and on a revolved face whose normal
        // points away from its axis only when the hit lies on another surface.
        auto candidate = [&](hvpexLibFacet& f) {
            // Value and threshold are both narrowed to float before comparing, so a value that
            // differs from the threshold only beyond float precision counts as equal and is not
            // below it.
            const float v = static_cast<float>(f.GetDisplayValue());
            hvpexLibFacet* g = f.GetOppositeFacet();
            if (!(0 < v && v < t) || !g) return false;
            if (kind == 2 && tckSideFlag(face) == 0)
                return tckSurfaceGroup(face) != tckSurfaceGroup(*g->GetFace());
            return true;
        };
        for (int k = 0; k < face.GetFacetCount(); ++k) {
            hvpexLibFacet& f = *face.GetFacet(k);
            if (f.IsVisited() || !f.IsOnFaceBorder() || !candidate(f)) continue;
            if (f.IsMeasurePointAtCentroid()) {
                if (!f.HitsFaceSet(&face)) continue;
                f.SetVisited(1);
                // One border facet that hits its own face opens the whole face to the test, so
                // inner facets can be marked here too. The starting facet is already marked and is
                // skipped, as the outer loop later skips those marked here.
                for (int q = 0; q < face.GetFacetCount(); ++q) {
                    hvpexLibFacet& other = *face.GetFacet(q);
                    if (!other.IsVisited() && candidate(other) && other.HitsFaceSet(&face))
                        other.SetVisited(1);
                }
                continue;
            }
            // Without a vertex the loop does not run and the facet stays unmarked. The facets
            // around the vertex may lie on neighbouring faces, so a sphere landing on an adjoining
            // face marks the facet as well; one hit is enough.
            hvpexLibVertex* vertex = f.GetVertexAtMeasurePoint();
            for (int i = 0; vertex && i < vertex->GetFacetCount(); ++i) {
                auto* around = static_cast<hvpexLibFacet*>(vertex->GetFacet(i));
                if (f.HitsFaceSet(around->GetFace())) {
                    f.SetVisited(1);
                    break;
                }
            }
        }
    });
}

// The body figures at the end come from m_min and m_max, not from the face loop, so they reflect
// the last PostProcess range.
void tckResults::WriteFaceDump(const std::string& path) const {
    File file = OpenForWriting(path);
    if (!file) return;
    std::FILE* out = file.get();
    int allFacets = 0, allValid = 0;
    ForEachFace(Library(), [&](hvpexLibFace& face) {
        int sliver = 0, invalid = 0, valid = 0;
        double sum = 0.0, max = 0.0, min = 0.0;
        for (int k = 0; k < face.GetFacetCount(); ++k) {
            const double v = face.GetFacet(k)->GetDisplayValue();
            if (v == -3)
                ++sliver;
            else if (v == -2)
                ++invalid;
            else if (v == -1)
                continue;
            else if (v > 0) {
                sum += v;
                // While valid is 0 the first positive value is taken outright, so the 0.0 start
                // never wins as the minimum. A face without positive values prints 0 for all three
                // figures.
                max = valid == 0 || v > max ? v : max;
                min = valid == 0 || v < min ? v : min;
                ++valid;
            }
        }
        allFacets += face.GetFacetCount();
        allValid += valid;
        std::fprintf(out, "FaceID\t\t\t\t:%4d\n", face.GetId());
        std::fprintf(out, "Avg\t\t\t\t:%8.5f\n", valid ? sum / valid : 0.0);
        std::fprintf(out, "Min\t\t\t\t:%8.5f\n", min);
        std::fprintf(out, "Max\t\t\t\t:%8.5f\n", max);
        std::fprintf(out, "Sliver \t\t\t\t:%d\n", sliver);
        std::fprintf(out, "Invalid \t\t\t:%d\n", invalid);
        std::fprintf(out, "Valid\t\t\t\t:%d\n", valid);
        std::fprintf(out, "Total Facets\t \t\t:%d\n", face.GetFacetCount());
        std::fprintf(out, "%s\n", kDashes51);
    });
    std::fprintf(out, "\n%s\n", kDashes51);
    std::fprintf(out, "Min Thickness of the Body\t:%8.5f\n", m_min);
    std::fprintf(out, "Max Thickness of the Body\t:%8.5f\n", m_max);
    std::fprintf(out, "Total Facets in the Body\t:%8d\n", allFacets);
    // Everything without a positive value lands here, slivers and unmeasured facets included: 10
    // facets with 6 valid give 4.
    std::fprintf(out, "Invalid Facets the Body\t\t:%8d\n", allFacets - allValid);
    std::fprintf(out, "%s\n", kDashes51);
}

void tckResults::WriteFacetDump(const std::string& path, const std::string& faceDumpPath, bool detail) const {
    File file = OpenForWriting(path);
    if (!file) return;
    std::FILE* out = file.get();
    switch (OperationCode()) {
    case 0:
        std::fputs("Method : Ray-Method\n", out);
        break;
    case 1:
        std::fputs("Method : Multi-Ray\n", out);
        break;
    case 2:
        std::fputs("Method : Sphere-Method\n", out);
        break;
    default:
        break;
    }
    std::fprintf(out, "Sphere Accuracy: %6.5f\n", 0.01);
    std::fprintf(out, "\n%s\n", std::string(38, '-').c_str());
    std::fputs("Tabular value in 'mm' and 'degrees'\n", out);
    std::fprintf(out, "%s\n", std::string(39, '-').c_str());
    std::fputs("FaceID\tFacetID "
               "RayID\tThickness\tAngle\t\tsrcX\t\tsrcY\t\tsrcZ\t\ttgtX\t\ttgtY\t\ttgtZ\t\tSphere-X\t\t\t"
               "Sphere-Y\t\t\tSphere-Z",
               out);
    if (detail)
        std::fputs("\t\t\tNormal-A\t\tNormal-B\t\tNormal-C\t\tHitRay-A\t\tHitRay-B\t\tHitRay-C\t\tOtherRay-"
                   "A\tOtherRay-"
                   "B\tOtherRay-C",
                   out);
    std::fputs("\n\n", out);
    WriteFaceDump(faceDumpPath);
    int sliver = 0, invalid = 0, notAnalysed = 0, valid = 0;
    double sum = 0.0;
    ForEachFace(Library(), [&](hvpexLibFace& face) {
        for (int k = 0; k < face.GetFacetCount(); ++k) {
            hvpexLibFacet& f = *face.GetFacet(k);
            const double v = f.GetDisplayValue();
            // Each facet falls into exactly one of the four counts, so they add up to the facet
            // total. The codes are tested before the marks: a marked sliver still counts as a
            // sliver, while a marked facet with a thickness counts as not analysed.
            if (v == -3)
                ++sliver;
            else if (v == -2)
                ++invalid;
            else if (v == -1 || !tckIsCounted(f))
                ++notAnalysed;
            else {
                sum += v;
                ++valid;
            }
            // A facet without a display record still gets a row, cut short after the thickness
            // column, with -1 as its ray id.
            if (const hvpexDisplayRecord* r = f.GetDisplayRecord()) {
                std::fprintf(out,
                             "%4d\t%4d\t%4d\t%10.5f\t%10.2f\t\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10."
                             "5f\t%10.5f\t\t%"
                             "10.5f\t\t%010.5f\t",
                             r->faceId, r->facetId, r->directionIndex, r->value, r->angle, r->origin.x,
                             r->origin.y, r->origin.z, r->hit.x, r->hit.y, r->hit.z, r->centre.x, r->centre.y,
                             r->centre.z);
                // These nine values must keep the order of the extra headings written above under
                // the same detail flag, or the columns no longer match.
                if (detail)
                    std::fprintf(
                        out, "\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f",
                        r->normal.x, r->normal.y, r->normal.z, r->direction.x, r->direction.y, r->direction.z,
                        r->secondDirection.x, r->secondDirection.y, r->secondDirection.z);
            } else {
                std::fprintf(out, "%4d\t%4d\t%4d\t%10.5f", face.GetId(), f.GetId(), -1, v);
            }
            std::fputs("\n", out);
        }
    });
    const std::string unit = tvGetUnitName();
    std::fputs("\n", out);
    std::fprintf(out, "Sliver Triangle Count\t\t: %-8d\n", sliver);
    std::fprintf(out, "Invalid Thickness Triangle Count: %-8d\n", invalid);
    std::fprintf(out, "Valid Thickness Triangle Count\t: %-8d\n", valid);
    std::fprintf(out, "Not Analyzed Triangle Count\t: %-8d\n", notAnalysed);
    std::fprintf(out, "Minimum Thickness\t\t: %10.5f %s\n", m_min, unit.c_str());
    std::fprintf(out, "Maximum Thickness\t\t: %10.5f %s\n", m_max, unit.c_str());
    std::fprintf(out, "Average Thickness\t\t: %10.5f %s\n", valid ? sum / valid : 0.0, unit.c_str());
}
