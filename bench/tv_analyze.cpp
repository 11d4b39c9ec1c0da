// Thickness analysis of one model file from the command line:
//   tv_analyze MODEL.stl [1ray|5ray|sphere|clearance ...]
// prints one line of figures per method (facets, time, minimum, maximum and mean thickness).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

namespace {

struct Method {
    const char* name;
    hvpexOperationFn fn;
};

const Method kMethods[] = {
    {"1ray", &hvpexLibrary::Op1RayThickness},
    {"5ray", &hvpexLibrary::Op5RayThickness},
    {"sphere", &hvpexLibrary::OpSphereThickness},
    {"clearance", &hvpexLibrary::OpSphereClearance},
};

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

int Usage() {
    std::fprintf(stderr, "usage: tv_analyze MODEL.stl [1ray|5ray|sphere|clearance ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::vector<const Method*> methods;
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

    hvpexLibrary lib;
    auto t0 = std::chrono::steady_clock::now();
    hvpexLibBody* body = lib.AddBody(0, nullptr, argv[1], 1.0);
    double loadTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!body) {
        std::fprintf(stderr, "tv_analyze: cannot read \"%s\" (missing, not an STL or corrupt)\n", argv[1]);
        return 1;
    }
    if (body->GetFacetCount() == 0) {
        std::fprintf(stderr, "tv_analyze: \"%s\" holds no triangles\n", argv[1]);
        return 1;
    }
    std::printf("model %s: %d facets, %d vertices, read in %.3f s\n", argv[1], body->GetFacetCount(),
                body->GetVertexCount(), loadTime);
    std::printf("%-10s %10s %10s %12s %12s %12s %10s %10s\n", "method", "facets", "time_s", "min", "max",
                "mean", "no_wall", "below_min");
    int status = 0;
    for (const Method* m : methods) {
        hvpexOperationParams params;
        params.minThickness = 0.01;
        params.acceptanceAngle = 75.0;
        auto t1 = std::chrono::steady_clock::now();
        int rc = lib.RunAnalysis(&params, m->fn, 0, 0, nullptr, nullptr, 0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        if (rc != 0) {
            std::fprintf(stderr, "tv_analyze: %s failed with code %d: %s\n", m->name, rc, Explain(rc));
            status = 1;
            continue;
        }
        double mn = 0, mx = 0, sum = 0, area = 0;
        int measured = 0, noWall = 0, belowMin = 0;
        for (int i = 0; i < body->GetFaceCount(); ++i)
            for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
                hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
                double v = f->GetThickness();
                if (v == -2.0) ++noWall;
                if (v == 0.0) ++belowMin;
                if (v <= 0.0) continue;
                if (measured == 0 || v < mn) mn = v;
                if (measured == 0 || v > mx) mx = v;
                double a = f->GetArea();
                sum += v * a;
                area += a;
                ++measured;
            }
        std::printf("%-10s %10d %10.3f %12.6g %12.6g %12.6g %10d %10d\n", m->name, body->GetFacetCount(),
                    seconds, mn, mx, area > 0 ? sum / area : 0.0, noWall, belowMin);
    }
    return status;
}
