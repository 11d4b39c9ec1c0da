// Reads a geometry file into the toolkit, measures it with one ray per facet and prints the thickness
// figures of all facets and of the facets on revolved faces:
//   tvgeom_analyze FILE.tv [WALL TOL]   (exit 1 unless every revolved facet measures WALL within TOL)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HVNTVRReadGeom.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

namespace {

struct Figures {
    std::vector<double> values;
    void Print(const char* what) const {
        // Also keeps front, back and the division by the size from running on an empty vector.
        if (values.empty()) return (void)std::printf("%s: no measured facet\n", what);
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        // The median is the element at half the size, which for an even number is the upper of the
        // middle two: 1, 2, 3, 4 gives 3.
        std::printf("%s: %zu facets, min %.4f median %.4f max %.4f mean %.4f\n", what, v.size(), v.front(),
                    v[v.size() / 2], v.back(), sum / v.size());
    }
};

bool Number(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    // The parse has to use up the whole text, so 2.5mm is refused. from_chars ignores the locale
    // and takes no leading blank or plus sign.
    return ec == std::errc() && ptr == end;
}

} // namespace

int main(int argc, char** argv) {
    double wall = 0, tol = 0;
    if ((argc != 2 && argc != 4) || (argc == 4 && (!Number(argv[2], wall) || !Number(argv[3], tol)))) {
        std::fprintf(stderr, "usage: tvgeom_analyze FILE.tv [WALL TOL]\n");
        return 2;
    }
    hvpexLibrary lib;
    auto t0 = std::chrono::steady_clock::now();
    if (!HVNTVRReadGeom::ReadGeomFile(argv[1], &lib)) {
        std::fprintf(stderr, "tvgeom_analyze: %s is not a readable geometry file\n", argv[1]);
        return 1;
    }
    double readTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Figures all, revolved;
    int facets = 0;
    for (int b = 0; b < lib.GetBodyCount(); ++b) {
        hvpexOperationParams params;
        // Each body is analysed on its own and the result is left in its facets, where the loops
        // below read it, so the run has to come first.
        int rc = lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, b, 0, nullptr, nullptr, 0);
        if (rc != 0) {
            std::fprintf(stderr, "tvgeom_analyze: analysis of body %d failed with code %d\n", b, rc);
            return 1;
        }
        hvpexLibBody* body = lib.GetBody(b);
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            hvpexLibFace* face = body->GetFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                ++facets;
                double v = face->GetFacet(k)->GetThickness();
                // Facets with zero or negative thickness count in the total but stay out of the
                // figures and the wall check.
                if (v <= 0.0) continue;
                all.values.push_back(v);
                if (face->GetSurfaceType() == 2) revolved.values.push_back(v);
            }
        }
    }
    std::printf("%s: %d bodies, %d facets, read in %.3f s\n", argv[1], lib.GetBodyCount(), facets, readTime);
    all.Print("all faces");
    revolved.Print("revolved faces");
    if (argc == 4) {
        // Starts false when no revolved facet was measured, so such a file fails the check instead
        // of passing it with nothing compared. With WALL 2.5 and TOL 0.01, a value of 2.505 passes
        // and 2.52 fails.
        bool ok = !revolved.values.empty();
        for (double v : revolved.values)
            ok = ok && std::fabs(v - wall) <= tol;
        if (!ok) {
            std::fprintf(stderr, "tvgeom_analyze: a revolved facet's wall is not %g within %g\n", wall, tol);
            return 1;
        }
    }
    return 0;
}
