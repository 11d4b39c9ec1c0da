// Thickness analysis of one model file from the command line:
//   tv_analyze MODEL.stl [1ray|5ray|sphere|clearance ...]
// prints one line of figures per method: facets, time, minimum, maximum and area-weighted mean thickness,
// and the facets each kind of "no value" holds, then the process's peak resident memory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

namespace {

// Ties a name typed on the command line to the operation handed to RunAnalysis. main stores
// pointers to entries of kMethods, which exists for the whole run, so they stay valid.
struct Method {
    const char* name;
    hvpexOperationFn fn;
};

// A new entry here can be named on the command line at once and also joins the default run, unless
// main leaves it out as it does clearance. The usage text lists the names by hand and must be kept
// in step.
const Method kMethods[] = {
    {"1ray", &hvpexLibrary::Op1RayThickness},
    {"5ray", &hvpexLibrary::Op5RayThickness},
    {"sphere", &hvpexLibrary::OpSphereThickness},
    {"clearance", &hvpexLibrary::OpSphereClearance},
};

// Codes without a case of their own share the last text; main prints the number beside it, so they
// can still be told apart.
const char* Explain(int code) {
    switch (code) {
    case 1:
        return "cancelled";
    case 3001:
        return "no valid spatial grid could be built (is the model flat along an axis?)";
    case -1:
        return "bad body or face";
    default:
        return "analysis error";
    }
}

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "usage: tv_analyze MODEL.stl [1ray|5ray|sphere|clearance ...]\n"
                 "Measures the wall thickness of every facet of an STL model (ASCII or binary) by each\n"
                 "method named (default: 1ray 5ray sphere), each on a fresh load of the model.\n"
                 "Columns: facets; time_s, the run's time in seconds; min, max and mean (area-weighted)\n"
                 "of the measured values in the model's units; then the facets without a value:\n"
                 "sliver (-3, too thin to measure), no_wall (-2, no opposite wall), below_min (0, below\n"
                 "the minimum thickness 0.01) and unmeasured (-1). For clearance, 0 means the sphere fits\n"
                 "and the figures are the diameter where it is blocked. The last line is the process's\n"
                 "peak resident memory (where the system reports it).\n");
}

// Status 2 marks a misused command line, while 1 stands for a model that cannot be loaded or an
// analysis that failed.
int Usage() {
    PrintUsage(stderr);
    return 2;
}

// mn and mx mean something when measured is above 0; otherwise they keep their initial zeros.
struct Figures {
    double mn = 0, mx = 0, sum = 0, area = 0;
    int measured = 0, sliver = 0, noWall = 0, belowMin = 0, unmeasured = 0;
};

// Sorts each facet by its thickness value: the marks go to their counters, and positive values
// feed the minimum, maximum and weighted sum.
Figures Collect(hvpexLibBody* body) {
    Figures r;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            double v = f->GetThickness();
            // The marks are small whole numbers, which a double holds exactly, so comparing with
            // == is enough.
            if (v == -3.0) ++r.sliver;
            if (v == -2.0) ++r.noWall;
            if (v == 0.0) ++r.belowMin;
            if (v == -1.0) ++r.unmeasured;
            if (v <= 0.0) continue;
            // The first measured value sets both ends; without that test the minimum would stay at
            // its initial 0, below any positive value.
            if (r.measured == 0 || v < r.mn) r.mn = v;
            if (r.measured == 0 || v > r.mx) r.mx = v;
            double a = f->GetArea();
            // Weighting by area keeps many tiny facets from dominating: thickness 2 on area 3 and
            // thickness 4 on area 1 give (6 + 4) / 4 = 2.5, not 3.
            r.sum += v * a;
            r.area += a;
            ++r.measured;
        }
    return r;
}

// A load of its own for every method: a run leaves -2 marks that the next run would keep.
hvpexLibBody* Load(hvpexLibrary& lib, const char* path) {
    hvpexLibBody* body = lib.AddBody(0, nullptr, path, 1.0);
    if (!body) {
        std::fprintf(stderr, "tv_analyze: \"%s\" is not an STL file, or it is cut short or corrupt\n", path);
        return nullptr;
    }
    // A file can load and still be empty, so this case gets its own message before any analysis
    // starts.
    if (body->GetFacetCount() == 0) {
        std::fprintf(stderr, "tv_analyze: \"%s\" holds no triangles\n", path);
        return nullptr;
    }
    return body;
}

// The high-water mark of this process's own address space. Unlike the rusage maximum, it leaves out the
// memory of a parent that started this program through vfork.
long PeakResidentKb() {
    // The line has the form "VmHWM: 12345 kB"; strtol skips the blanks after the colon and stops
    // at the unit. Where the file does not exist, the loop never runs and -1 tells main to print
    // nothing.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool IsStlName(const std::string& path) {
    // The length test comes first because n - 4 is unsigned and would wrap for shorter names.
    // Mixed case such as ".Stl" is refused.
    size_t n = path.size();
    return n >= 4 && (path.compare(n - 4, 4, ".stl") == 0 || path.compare(n - 4, 4, ".STL") == 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc < 2) return Usage();
    std::vector<const Method*> methods;
    // All names are resolved before the model is loaded, so a mistyped one costs no analysis time.
    // A name given twice runs twice.
    for (int i = 2; i < argc; ++i) {
        const Method* found = nullptr;
        for (const Method& m : kMethods)
            if (std::strcmp(argv[i], m.name) == 0) found = &m;
        if (!found) {
            std::fprintf(stderr, "tv_analyze: unknown method \"%s\"\n", argv[i]);
            return Usage();
        }
        methods.push_back(found);
    }
    if (methods.empty())
        for (const Method& m : kMethods)
            if (std::strcmp(m.name, "clearance") != 0) methods.push_back(&m);

    const char* path = argv[1];
    // The temporary stream just tests that the file opens, which separates an unreadable path from
    // bad content reported later by Load.
    if (!std::ifstream(path, std::ios::binary)) {
        std::fprintf(stderr, "tv_analyze: cannot open \"%s\" (no such file, or not readable)\n", path);
        return 1;
    }
    if (!IsStlName(path)) {
        std::fprintf(stderr, "tv_analyze: \"%s\" is not an STL file (the name must end in .stl)\n", path);
        return 1;
    }
    int status = 0;
    bool first = true;
    for (const Method* m : methods) {
        hvpexLibrary lib;
        auto t0 = std::chrono::steady_clock::now();
        hvpexLibBody* body = Load(lib, path);
        // A failed load ends the program, since the other methods would read the same file; a
        // failed analysis below lets them go on.
        if (!body) return 1;
        if (first) {
            double loadTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("model %s: %d facets, %d vertices, read in %.3f s; thickness in model units\n", path,
                        body->GetFacetCount(), body->GetVertexCount(), loadTime);
            std::printf("%-10s %10s %10s %12s %12s %12s %8s %8s %9s %10s\n", "method", "facets", "time_s",
                        "min", "max", "mean", "sliver", "no_wall", "below_min", "unmeasured");
            first = false;
        }
        hvpexOperationParams params;
        params.minThickness = 0.01;
        params.acceptanceAngle = 75.0;
        // The clock starts after the load, so time_s covers the analysis alone.
        auto t1 = std::chrono::steady_clock::now();
        int rc = lib.RunAnalysis(&params, m->fn, 0, 0, nullptr, nullptr, 0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        if (rc != 0) {
            std::fprintf(stderr, "tv_analyze: %s failed with code %d: %s\n", m->name, rc, Explain(rc));
            status = 1;
            continue;
        }
        Figures r = Collect(body);
        // With no measured area the mean is printed as 0 instead of dividing by zero.
        std::printf("%-10s %10d %10.3f %12.6g %12.6g %12.6g %8d %8d %9d %10d\n", m->name,
                    body->GetFacetCount(), seconds, r.mn, r.mx, r.area > 0 ? r.sum / r.area : 0.0, r.sliver,
                    r.noWall, r.belowMin, r.unmeasured);
    }
    long peak = PeakResidentKb();
    // The mark covers the process since its start, so it is the peak over all methods run, not
    // that of the last one.
    if (peak >= 0) std::printf("peak resident memory %ld kB\n", peak);
    return status;
}
