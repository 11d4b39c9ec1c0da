/*
 * Turns a section plane description and the thicknesses of a library's section facets into a
 * tab-separated text report. The file writer opens the stream and hands it to the dump, which
 * prints the plane block, the table head, one row per facet and then the totals gathered in that
 * same pass. The functions share no state beyond the stream, so the order of the calls is the
 * layout of the report.
 */
#include "Sec3DDump.h"

#include "Sec3DSectionFacets.h"

#include <string>

// The width must not be negative, since the cast would turn it into a huge length.
void Sec3DWriteRule(std::FILE* out, int width) {
    std::fputs(std::string(static_cast<size_t>(width), '-').c_str(), out);
    std::fputs("\n", out);
}

void Sec3DWritePlaneLines(std::FILE* out, const Sec3DDumpInput& in) {
    std::fprintf(out, "Plane Creation\t\t: %s\n", in.kindText.c_str());
    std::fprintf(out, "Point1\t\t\t: %f\t%f\t%f\n", in.points[0][0], in.points[0][1], in.points[0][2]);
    // Only x is compared, and both points must differ from the marker. The array defaults to
    // zeros, so whoever fills the input has to store the marker, or two zero points are printed.
    if (in.points[1][0] != kSec3DNoPoint && in.points[2][0] != kSec3DNoPoint) {
        std::fprintf(out, "Point2\t\t\t: %f\t%f\t%f\n", in.points[1][0], in.points[1][1], in.points[1][2]);
        std::fprintf(out, "Point3\t\t\t: %f\t%f\t%f\n", in.points[2][0], in.points[2][1], in.points[2][2]);
    }
    std::fprintf(out, "Plane Point\t\t: %f\t%f\t%f\n", in.planePoint.x, in.planePoint.y, in.planePoint.z);
    std::fprintf(out, "Plane Normal\t\t: %f\t%f\t%f\n", in.planeNormal.x, in.planeNormal.y, in.planeNormal.z);
    std::fprintf(out, "Profile Resolution\t: %s\n", in.resolutionText.c_str());
}

void Sec3DWriteTableHead(std::FILE* out, const std::string& unit, const char* columns) {
    std::fputs("\n", out);
    Sec3DWriteRule(out, 66);
    std::fprintf(out, "Tabular value in %s \n", unit.c_str());
    Sec3DWriteRule(out, 66);
    std::fputs(columns, out);
    std::fputs("\n\n", out);
}

void Sec3DWriteDump(std::FILE* out, const Sec3DDumpInput& in, hvpexLibrary* library) {
    Sec3DWritePlaneLines(out, in);
    Sec3DWriteTableHead(out, in.unit, "BodyID\tSecFaceID\tFacetId\t\tThickness");
    int total = 0, valid = 0;
    double sum = 0.0, min = 1e9, max = -1e9;
    Sec3DForEachSectionFacet(library, [&](hvpexLibBody* body, hvpexSectionFace* face, hvpexLibFacet* facet) {
        const double v = facet->GetThickness();
        std::fprintf(out, "%4d\t%4d\t\t%4d\t\t%10.5f\n", body->GetId(), face->GetId(), facet->Id(), v);
        ++total;
        // Zero and negative thicknesses keep their row and count in the total but stay out of the
        // statistics: 2, -1 and 4 give total 3, valid 2, minimum 2, maximum 4 and average 3.
        if (v > 0) {
            ++valid;
            sum += v;
            if (v < min) min = v;
            if (v > max) max = v;
        }
    });
    Sec3DWriteRule(out, 64);
    std::fputs("\n", out);
    std::fprintf(out, "Total Triangle Count\t\t: %-8d\n", total);
    std::fprintf(out, "Valid Thickness Triangle Count\t: %-8d\n", valid);
    std::fprintf(out, "Minimum Thickness\t\t: %10.5f %s\n", min, in.unit.c_str());
    std::fprintf(out, "Maximum Thickness\t\t: %10.5f %s\n", max, in.unit.c_str());
    std::fprintf(out, "Average Thickness\t\t: %10.5f %s\n", valid ? sum / valid : 0.0, in.unit.c_str());
    Sec3DWriteRule(out, 64);
}

bool Sec3DWriteDumpFile(const std::string& path, const Sec3DDumpInput& input, hvpexLibrary* library) {
    if (path.empty()) return false;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    Sec3DWriteDump(out, input, library);
    // Closing flushes the buffered text, so a write error that surfaces only here still makes the
    // result false.
    return std::fclose(out) == 0;
}
