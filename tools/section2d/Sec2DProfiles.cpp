/*
 * Walks the section profiles to find edges, gather statistics and write the text dumps. The
 * statistics come from display values, while the dump rows and loop blocks read the raw thickness.
 * Sec2DWriteDumpFiles opens the files and runs both writers on the same input, whose overall
 * minimum, maximum and average must already be computed, since the writers only print them.
 */
#include "Sec2DProfiles.h"

#include "hvpexEdge.h"

hvpexLoop* Sec2DLoopOf(hvpexSectionFace* face, int loop) {
    // Loop 0 is the outer loop, so loop 3 asks for inner loop 2; the upper limit is left to
    // GetInnerLoop.
    if (!face || loop < 0) return nullptr;
    return loop == 0 ? face->GetOuterLoop() : face->GetInnerLoop(loop - 1);
}

Sec2DStats Sec2DComputeStats(hvpexLibrary* library) {
    Sec2DStats stats;
    double sum = 0.0;
    Sec2DForEachEdge(library, [&](const Sec2DEdgeName& name, hvpexSectionFace*, hvpexLoop*, hvpexEdge* edge) {
        const double v = edge->GetDisplayValue();
        // A wall that closes to nothing inside a hole is a real zero; on the outside it is no wall.
        if (name.loop == 0 ? !(v > 0) : !(v >= 0)) return;
        if (v < stats.min) stats.min = v;
        if (v > stats.max) stats.max = v;
        sum += v;
        ++stats.count;
    });
    // With nothing counted the average is 0, while min and max keep their starting 1e9 and -1e9;
    // count tells the two cases apart.
    stats.average = stats.count ? sum / stats.count : 0.0;
    return stats;
}

hvpexEdge* Sec2DFindEdge(hvpexLibrary* library, const Sec2DEdgeName& name) {
    // Each index is checked against its own parent before the next level is fetched, so a default
    // name, all -1, gives null at once.
    if (!library || name.body < 0 || name.body >= library->GetBodyCount()) return nullptr;
    hvpexLibBody* body = library->GetBody(name.body);
    if (name.face < 0 || name.face >= body->GetSectionFaceCount()) return nullptr;
    hvpexLoop* loop = Sec2DLoopOf(body->GetSectionFace(name.face), name.loop);
    if (!loop || !loop->HasEdges() || name.edge < 0 || name.edge >= loop->GetEdgeCount()) return nullptr;
    return loop->GetEdge(name.edge);
}

namespace {

const char* MethodLine(int operationCode) {
    switch (operationCode) {
    case 0:
        return "Method\t\t\t: Ray-Method\n";
    case 1:
        return "Method\t\t\t: Multi-Ray\n";
    case 2:
        return "Method\t\t\t: Sphere-Method\n";
    default:
        // Codes without a text, such as 3, give null, and the edge dump then leaves the method
        // line out.
        return nullptr;
    }
}

// Sums over all bodies and faces; the loop dump keeps one for outer loops and one for inner loops.
struct LoopTotals {
    int points = 0, edges = 0, valid = 0;
};

// The block of one loop with edges; adds to the totals.
void WriteLoopBlock(std::FILE* out, hvpexLoop* loop, const char* head, LoopTotals& totals) {
    double min = 1e9, max = -1e9, sum = 0.0;
    int valid = 0;
    for (int e = 0; e < loop->GetEdgeCount(); ++e) {
        hvpexEdge* edge = loop->GetEdge(e);
        // A missing edge reads as -1 and is skipped like a zero, yet still counts in the total.
        // Thicknesses 2, 0 and 4 give average 3, two valid edges and three in total.
        const double v = edge ? edge->GetThickness() : -1.0;
        if (!(v > 0)) continue;
        if (v < min) min = v;
        if (v > max) max = v;
        sum += v;
        ++valid;
    }
    // The caller's head is used as the format, so it must hold exactly one integer conversion, for
    // the loop id.
    std::fprintf(out, head, loop->GetId());
    std::fprintf(out, "Min\t\t\t:%8.5f\n", min);
    std::fprintf(out, "Max\t\t\t:%8.5f\n", max);
    std::fprintf(out, "Avg\t\t\t:%8.5f\n", valid ? sum / valid : 0.0);
    std::fprintf(out, "Total Points\t\t:%d\n", loop->GetPointCount());
    std::fprintf(out, "Total Edges\t\t:%d\n", loop->GetEdgeCount());
    std::fprintf(out, "Valid\tEdges\t\t:%d\n", valid);
    Sec3DWriteRule(out, 61);
    totals.points += loop->GetPointCount();
    totals.edges += loop->GetEdgeCount();
    totals.valid += valid;
}

} // namespace

void Sec2DWriteEdgeDump(std::FILE* out, const Sec2DDumpInput& in, hvpexLibrary* library) {
    if (const char* method = MethodLine(in.operationCode)) std::fputs(method, out);
    std::fprintf(out, "Sphere Accuracy\t\t: %6.5f\n", 0.01);
    Sec3DWritePlaneLines(out, in.plane);
    Sec3DWriteTableHead(out, in.plane.unit, "BodyID\tSecFaceID\tLoopID\t\tEdgeId\t\tThickness");
    int total = 0, valid = 0;
    Sec2DForEachEdge(
        library, [&](const Sec2DEdgeName& name, hvpexSectionFace* face, hvpexLoop* loop, hvpexEdge* edge) {
            const double v = edge->GetThickness();
            // Body and edge are printed as positions from the walk, face and loop as their own
            // ids.
            std::fprintf(out, "%4d\t%4d\t\t%4d\t\t%4d\t\t%10.5f\n", name.body, face->GetId(), loop->GetId(),
                         name.edge, v);
            ++total;
            // Counts raw thickness above 0 on every loop, so it can differ from the count in the
            // statistics, which admits zeros on inner loops.
            if (v > 0) ++valid;
        });
    Sec3DWriteRule(out, 64);
    std::fputs("\n", out);
    const char* unit = in.plane.unit.c_str();
    std::fprintf(out, "Total Edge Count\t\t: %-8d\n", total);
    std::fprintf(out, "Valid Thickness Edge Count\t: %-8d\n", valid);
    std::fprintf(out, "Minimum Thickness\t\t: %10.5f %s\n", in.stats.min, unit);
    std::fprintf(out, "Maximum Thickness\t\t: %10.5f %s\n", in.stats.max, unit);
    std::fprintf(out, "Average Thickness\t\t: %10.5f %s\n", in.stats.average, unit);
    Sec3DWriteRule(out, 64);
}

void Sec2DWriteLoopDump(std::FILE* out, const Sec2DDumpInput& in, hvpexLibrary* library) {
    LoopTotals outer, inner;
    // A null library skips the walk, leaving the summary with zero totals and the given
    // statistics.
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int s = 0; s < body->GetSectionFaceCount(); ++s) {
            hvpexSectionFace* face = body->GetSectionFace(s);
            std::fprintf(out, "Section ID \t\t:%4d\n", face->GetId());
            Sec3DWriteRule(out, 61);
            if (hvpexLoop* loop = face->GetOuterLoop(); loop && loop->HasEdges())
                WriteLoopBlock(out, loop, "LoopID (Outer)\t\t:%4d\n", outer);
            // This count includes inner loops without edges, which get no block below.
            std::fprintf(out, "Total Inner Loops \t:%4d\n", face->GetInnerLoopCount());
            Sec3DWriteRule(out, 61);
            for (int k = 0; k < face->GetInnerLoopCount(); ++k)
                if (hvpexLoop* loop = face->GetInnerLoop(k); loop && loop->HasEdges())
                    WriteLoopBlock(out, loop, "LoopID (Inner)\t\t:%4d\n", inner);
        }
    }
    const char* unit = in.plane.unit.c_str();
    std::fputs("\n", out);
    Sec3DWriteRule(out, 61);
    std::fprintf(out, "Min Thickness of the Sections\t\t\t:%8.5f %s\n", in.stats.min, unit);
    std::fprintf(out, "Max Thickness of the Sections\t\t\t:%8.5f %s\n", in.stats.max, unit);
    std::fprintf(out, "Avg Thickness of the Sections\t\t\t:%8.5f %s\n", in.stats.average, unit);
    std::fprintf(out, "Total Outer Loop Points on the Sections\t\t:%8d\n", outer.points);
    std::fprintf(out, "Total Outer Loop Edges on the Sections\t\t:%8d\n", outer.edges);
    std::fprintf(out, "Total Valid Outer Loop Edges on the Sections\t:%8d\n", outer.valid);
    std::fprintf(out, "Total Inner Loop Points on the Sections\t\t:%8d\n", inner.points);
    std::fprintf(out, "Total Inner Loop Edges on the Sections\t\t:%8d\n", inner.edges);
    std::fprintf(out, "Total Valid Inner Loop Edges on the Sections\t:%8d\n", inner.valid);
    Sec3DWriteRule(out, 61);
}

bool Sec2DWriteDumpFiles(const std::string& edgePath, const std::string& loopPath,
                         const Sec2DDumpInput& input, hvpexLibrary* library) {
    if (edgePath.empty()) return false;
    // Opened before the loop file, so a failure here leaves an existing loop file untouched.
    std::FILE* out = std::fopen(edgePath.c_str(), "w");
    if (!out) return false;
    if (!loopPath.empty()) {
        // The loop file is optional: failing to open it does not change the result.
        if (std::FILE* loops = std::fopen(loopPath.c_str(), "w")) {
            Sec2DWriteLoopDump(loops, input, library);
            std::fclose(loops);
        }
    }
    Sec2DWriteEdgeDump(out, input, library);
    // Closing flushes buffered text, so a late write error can still surface here; the result
    // speaks for the edge file alone.
    return std::fclose(out) == 0;
}
