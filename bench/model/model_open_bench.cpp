// Opening a model file of about a million facets (a hollow sphere written as a ".tv" file): the model
// loader's reading into toolkit bodies, the viewer's scene nodes and the program's display mesh. Time,
// and heap bytes per facet of what stays (library, scene, mesh) and at the peak.
#include <benchmark/benchmark.h>

#include "benchHeap.h"

#include "ILumoApi.h"
#include "ILumoScene.h"
#include "ModelLoader.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvBuildDisplayMesh.h"
#include "tvDisplayMesh.h"
#include "tvMeshBuilder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Writes the value low byte first by shifting, so the bytes come out the same on any host. The
// cast to unsigned makes the shift well defined for negatives: -1 goes out as FF FF FF FF.
void PutI32(std::ofstream& out, int32_t v) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
    out.write(reinterpret_cast<const char*>(b), 4);
}
// Takes the float's bits through memcpy, which keeps within the aliasing rules, and lets PutI32
// set the byte order: 1.0f goes out as 00 00 80 3F.
void PutF32(std::ofstream& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutI32(out, static_cast<int32_t>(u));
}
void PutZeros(std::ofstream& out, size_t n) {
    const std::vector<char> zeros(n, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(n));
}
// Writes a field of exactly width bytes padded with zeros. At most width - 1 characters are
// copied, so a zero ends the field even when the text is cut short. The width must be at least 1.
void PutText(std::ofstream& out, const char* text, size_t width) {
    std::vector<char> field(width, 0);
    std::memcpy(field.data(), text, std::min(width - 1, std::strlen(text)));
    out.write(field.data(), static_cast<std::streamsize>(width));
}

// One part, one body, a face per CAD face of the soup, each with its own shared vertex list.
std::string WriteSphereFile() {
    // The process id in the name keeps two runs at the same time from writing over each other's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("model_open_bench_" + std::to_string(getpid()) + ".tv"))
            .string();
    const hvpexTest::Soup soup = hvpexTest::HollowSphere(100.0, 90.0, 354);
    // Triangle indices grouped by CAD face id. The map is ordered, so faces are written by rising
    // id and the file is the same from run to run.
    std::map<int, std::vector<size_t>> faces;
    for (size_t i = 0; i < soup.Size(); ++i)
        faces[soup.faceIds[i]].push_back(i);
    std::ofstream out(path, std::ios::binary);
    PutText(out, "2.4", 15);
    PutText(out, "STARTTV", 10);
    PutText(out, "CATIA", 30);
    // The 30 bytes of text above and these 98 zeros make up one block of 128 bytes.
    PutZeros(out, 128 - 30);
    PutI32(out, static_cast<int32_t>(soup.Size()));
    PutI32(out, 1); // parts
    PutI32(out, 1); // bodies
    PutZeros(out, 48);
    PutI32(out, static_cast<int32_t>(faces.size()));
    PutZeros(out, 4);
    for (const auto& [id, triangles] : faces) {
        std::vector<float> vertices;
        std::vector<int32_t> indices;
        // Starts empty for each face, so a vertex on the border of two faces is written once in
        // each. The key is the raw bytes of the three floats: corners merge only when they are bit
        // for bit equal after rounding to float.
        std::unordered_map<std::string, int32_t> seen;
        for (size_t t : triangles)
            for (const hvpexVec3& p : soup.triangles[t]) {
                const float xyz[3] = {static_cast<float>(p.x), static_cast<float>(p.y),
                                      static_cast<float>(p.z)};
                const std::string key(reinterpret_cast<const char*>(xyz), sizeof xyz);
                // The number offered is the index the vertex gets if it is new: with 6 floats
                // stored, that is 2. For a known key emplace changes nothing and returns the entry
                // with the earlier index.
                auto [it, added] = seen.emplace(key, static_cast<int32_t>(vertices.size() / 3));
                if (added) vertices.insert(vertices.end(), xyz, xyz + 3);
                indices.push_back(it->second);
            }
        PutZeros(out, 64);
        PutI32(out, 2);
        PutI32(out, -1);
        PutI32(out, id);
        PutI32(out, -1);
        // Counts points, not floats; the indices written after the coordinates start from 0 within
        // this face.
        PutI32(out, static_cast<int32_t>(vertices.size() / 3));
        PutI32(out, static_cast<int32_t>(triangles.size()));
        for (float v : vertices)
            PutF32(out, v);
        for (int32_t i : indices)
            PutI32(out, i);
    }
    PutText(out, "ENDTV", 10);
    return path;
}

// Gives the loader the answers of a plain interactive load and skips the clipping plane and the
// imported analysis, but does build the display mesh, which belongs to what is measured. It keeps
// a reference to the library, so the library must outlive it.
class BenchHost : public tvIModelLoaderHost {
public:
    BenchHost(hvpexLibrary& library) : m_library(library), m_builder(1e-5f, 90.0f) {}
    bool IsImportMode() const override { return false; }
    bool IsBatchMode() const override { return false; }
    bool ReportLoadProgress(int, int) override { return true; }
    void BuildDisplayMesh() override { mesh = tvBuildDisplayMesh(m_builder, m_library); }
    void InitClippingPlane(ILumoScene&) override {}
    void RestoreImportedAnalysis(hvpexImpExpData&) override {}
    // Owned here so that the mesh is still alive when the benchmark reads the kept heap bytes.
    std::unique_ptr<tvDisplayMesh> mesh;

private:
    hvpexLibrary& m_library;
    tvMeshBuilder m_builder;
};

void BM_OpenModelFile(benchmark::State& state) {
    const std::string path = WriteSphereFile();
    // Set up once before the loop, so the cost of the interface stays out of the time and the heap
    // counts.
    ILumoApi* api = nullptr;
    LumoInit(&api);
    double kept = 0, peak = 0, facets = 0;
    for (auto _ : state) {
        const size_t before = benchHeapInUse.load();
        // Pulls the peak down to the present level; otherwise the peak of an earlier iteration or
        // of writing the file would be reported.
        benchHeapPeak = before;
        auto library = std::make_unique<hvpexLibrary>();
        std::unique_ptr<ILumoScene> scene(api->CreateScene());
        auto host = std::make_unique<BenchHost>(*library);
        auto loader = std::make_unique<ModelLoader>();
        if (!loader->Load(path, *library, *scene, *host)) {
            state.SkipWithError("the model did not open");
            break;
        }
        // Read while library, scene, host and loader are all alive, so the loader's own memory
        // counts as kept too. The counters report the last iteration.
        kept = static_cast<double>(benchHeapInUse.load() - before);
        peak = static_cast<double>(benchHeapPeak.load() - before);
        facets = library->GetBody(0)->GetFacetCount();
        // Teardown is left out of the time. The library goes last because the host refers to it.
        state.PauseTiming();
        scene.reset();
        loader.reset();
        host.reset();
        library.reset();
        state.ResumeTiming();
    }
    // Also reached after a failed load, since the break only leaves the loop.
    std::filesystem::remove(path);
    state.counters["facets"] = facets;
    state.counters["bytes_per_facet"] = facets > 0 ? kept / facets : 0;
    state.counters["peak_bytes_per_facet"] = facets > 0 ? peak / facets : 0;
}

} // namespace

BENCHMARK(BM_OpenModelFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
