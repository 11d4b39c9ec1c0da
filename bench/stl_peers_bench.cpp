// Reading a binary STL and analysing it, Tavrin beside the peer kernels (Embree 3, CGAL 5.5) in one run.
//   stl_peers_bench [--benchmark_filter=...]
// Model: the hollow sphere of outer radius 10 and inner 8 as a binary STL (bands 400: 1,276,800 facets;
// bands 100: 79,200). Stages: 0 read (vertices merged, topology), 1 one ray (whole RunAnalysis; the grid
// build is split off at the first stage-2 report), 2 inscribed sphere (whole process: read and run),
// 3 peak memory of a one-ray analysis in a process of its own (tv_analyze). Counters: tavrin_s and the
// peers' seconds for the same work, and the ratios Tavrin / peer. Peers are skipped when not installed.
// BM_Efficiency: the read and each method on one thread (the serial run) and on eight, stage by stage, with
// the parallel efficiency T1 / (8 T8) of each stage's median over alternating rounds as a counter.
// BM_MemoryScaling: the same ratio for a plain stream and for random reads, the machine's ceiling for
// stages bound by memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <omp.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "benchPeers.h"
#include "benchHollowSphere.h"
#include "benchStl.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

extern char** environ;

namespace {

using namespace benchRun;

const std::string& ModelPath(int bands) {
    return benchRun::HollowSphereStl("tavrin_bench_hollow_sphere_", bands);
}

// RunAnalysis of the operation on body 0, with its grid build timed apart; seconds of the whole run.
double RunTimed(benchmark::State& state, hvpexLibrary& lib, hvpexOperationFn op, const char* measuring) {
    hvpexOperationParams params;
    g_gridSeen = false;
    lib.SetProgressCallback(&NoteGridDone);
    auto r0 = clock_type::now();
    int rc = lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0);
    auto r1 = clock_type::now();
    if (rc != 0) state.SkipWithError("analysis failed");
    state.counters["tavrin_build_s"] = Seconds(r0, g_gridDone);
    state.counters[measuring] = Seconds(g_gridDone, r1);
    return Seconds(r0, r1);
}

void Ratio(benchmark::State& state, const char* name, double tavrin, double peer) {
    if (peer > 0.0) state.counters[name] = tavrin / peer;
}

// Peak resident memory of a one-ray analysis in a process of its own, per facet. The program reports its
// own high-water mark: the rusage maximum of a spawned child also holds this process's peak.
double OneRayBytesPerFacet(const std::string& path, int threads, int facets) {
    std::string program = TAVRIN_ANALYZE_PROGRAM;
    std::string omp = "OMP_NUM_THREADS=" + std::to_string(threads);
    std::string procs = threads == 1 ? "TV_NUM_PROCESSORS=1" : "TV_NUM_PROCESSORS=";
    const char* tmp = std::getenv("TMPDIR");
    std::string out =
        std::string(tmp ? tmp : "/tmp") + "/tavrin_bench_memory_" + std::to_string(getpid()) + ".txt";
    char* argv[] = {program.data(), const_cast<char*>(path.c_str()), const_cast<char*>("1ray"), nullptr};
    char* envp[] = {omp.data(), procs.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1.0;
    int status = 0;
    bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    long kb = -1;
    if (FILE* f = std::fopen(out.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "peak resident memory ", 21) == 0)
                kb = std::strtol(line + 21, nullptr, 10);
        std::fclose(f);
    }
    std::remove(out.c_str());
    if (!ok || kb < 0) return -1.0;
    return kb * 1024.0 / facets;
}

enum Stage { kRead = 0, kOneRay = 1, kSphere = 2, kMemory = 3 };

void BM_Stl(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int bands = static_cast<int>(state.range(2));
    const std::string& path = ModelPath(bands);
    SetThreads(threads);
    int facets = 0;
    for (auto _ : state) {
        if (stage == kMemory) {
            facets = 8 * bands * bands - 8 * bands;
            double b = OneRayBytesPerFacet(path, threads, facets);
            if (b < 0) state.SkipWithError("tv_analyze failed");
            state.counters["tavrin_B_per_facet"] = b;
            continue;
        }
        auto t0 = clock_type::now();
        auto lib = std::make_unique<hvpexLibrary>();
        hvpexLibBody* body = lib->AddBody(0, nullptr, path.c_str(), 1.0);
        auto t1 = clock_type::now();
        if (!body) {
            state.SkipWithError("read failed");
            break;
        }
        facets = body->GetFacetCount();
        double tavrin = Seconds(t0, t1);
        benchPeers::Soup soup;
        auto p0 = clock_type::now();
        benchPeers::ReadBinaryStl(path.c_str(), soup);
        double peerRead = Seconds(p0, clock_type::now());
        if (stage == kRead) {
            state.counters["peer_read_s"] = peerRead;
            Ratio(state, "tavrin/peer", tavrin, peerRead);
        } else if (stage == kOneRay) {
            tavrin = RunTimed(state, *lib, &hvpexLibrary::Op1RayThickness, "tavrin_rays_s");
            if (benchPeers::HaveEmbree()) {
                benchPeers::RayTimes e = benchPeers::EmbreeOneRay(soup);
                state.counters["embree_s"] = e.build + e.rays;
                state.counters["embree_build_s"] = e.build;
                state.counters["embree_rays_s"] = e.rays;
                Ratio(state, "tavrin/embree", tavrin, e.build + e.rays);
            }
            if (benchPeers::HaveCgal()) {
                benchPeers::RayTimes c = benchPeers::CgalOneRay(soup);
                state.counters["cgal_s"] = c.build + c.rays;
                Ratio(state, "tavrin/cgal", tavrin, c.build + c.rays);
            }
        } else if (stage == kSphere) {
            tavrin += RunTimed(state, *lib, &hvpexLibrary::OpSphereThickness, "tavrin_spheres_s");
            if (benchPeers::HaveCgal()) {
                benchPeers::SphereTimes c = benchPeers::CgalShrinkingBall(soup);
                double whole = peerRead + c.build + c.balls;
                state.counters["cgal_s"] = whole;
                Ratio(state, "tavrin/cgal", tavrin, whole);
            }
        }
        state.counters["tavrin_s"] = tavrin;
        auto d0 = clock_type::now();
        lib.reset();
        if (stage == kRead) state.counters["tavrin_free_s"] = Seconds(d0, clock_type::now());
    }
    state.counters["facets"] = facets;
    state.counters["tavrin_us_per_facet"] = 0.0;
    if (facets > 0 && state.counters.count("tavrin_s"))
        state.counters["tavrin_us_per_facet"] = 1e6 * state.counters["tavrin_s"] / facets;
    unsetenv("TV_NUM_PROCESSORS");
}

// The stages of one run as its progress reports split them: grid build until the first stage-2 report,
// measuring until the last facet's report, results after it (retries, deselection, hit classification).
struct StageClock {
    static constexpr int kSlots = 64;
    struct alignas(64) Slot {
        std::atomic<int64_t> last{0};
    };
    clock_type::time_point start;
    std::atomic<int64_t> firstMeasure{0};
    Slot lastReport[kSlots];
};
StageClock* g_stages = nullptr;

int64_t Ticks(clock_type::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t - g_stages->start).count();
}

int NoteStages(unsigned stage, int) {
    const int64_t now = Ticks(clock_type::now());
    if (stage == 2) {
        int64_t none = 0;
        g_stages->firstMeasure.compare_exchange_strong(none, now);
    }
    if (stage >= 2) g_stages->lastReport[omp_get_thread_num() % StageClock::kSlots].last.store(now);
    return 1;
}

struct StageTimes {
    double read = 0, build = 0, measure = 0, results = 0;
    double Run() const { return build + measure + results; }
    double Whole() const { return read + Run(); }
};

const hvpexOperationFn kEfficiencyOps[] = {nullptr, &hvpexLibrary::Op1RayThickness,
                                           &hvpexLibrary::Op5RayThickness, &hvpexLibrary::OpSphereThickness,
                                           &hvpexLibrary::OpSphereClearance};
const char* const kEfficiencyNames[] = {"read", "1ray", "5ray", "sphere", "clearance"};

// A fresh load of the model and, unless only the read is asked, one run of the method; false on failure.
bool RunStages(const std::string& path, int threads, int method, StageTimes* out) {
    SetThreads(threads);
    auto t0 = clock_type::now();
    auto lib = std::make_unique<hvpexLibrary>();
    hvpexLibBody* body = lib->AddBody(0, nullptr, path.c_str(), 1.0);
    auto t1 = clock_type::now();
    out->read = Seconds(t0, t1);
    if (!body) return false;
    if (kEfficiencyOps[method] == nullptr) return true;
    auto clock = std::make_unique<StageClock>();
    g_stages = clock.get();
    lib->SetProgressCallback(&NoteStages);
    hvpexOperationParams params;
    clock->start = clock_type::now();
    int rc = lib->RunAnalysis(&params, kEfficiencyOps[method], 0, 0, nullptr, nullptr, 0);
    const double end = 1e-9 * static_cast<double>(Ticks(clock_type::now()));
    int64_t last = 0;
    for (const StageClock::Slot& s : clock->lastReport)
        last = std::max(last, s.last.load());
    const double first = 1e-9 * static_cast<double>(clock->firstMeasure.load());
    out->build = first;
    out->measure = 1e-9 * static_cast<double>(last) - first;
    out->results = end - 1e-9 * static_cast<double>(last);
    g_stages = nullptr;
    return rc == 0;
}

void Efficiency(benchmark::State& state, const char* name, double t1, double t8) {
    state.counters[std::string("t1_") + name + "_s"] = t1;
    state.counters[std::string("t8_") + name + "_s"] = t8;
    if (t8 > 0.0) state.counters[std::string("eff_") + name] = t1 / (8.0 * t8);
}

// Each stage's median over rounds, stage by stage.
StageTimes Median(std::vector<StageTimes> rounds) {
    auto median = [&](double StageTimes::*stage) {
        std::vector<double> v;
        for (const StageTimes& r : rounds)
            v.push_back(r.*stage);
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    };
    StageTimes m;
    for (double StageTimes::*stage :
         {&StageTimes::read, &StageTimes::build, &StageTimes::measure, &StageTimes::results})
        m.*stage = median(stage);
    return m;
}

// One method (0 the read alone, then 1ray, 5ray, sphere, clearance) on the one-face STL body, serial and on
// eight threads, in alternating rounds: a one-thread time on this kind of machine swings by up to 1.8x from
// one second to the next (its core's speed, not the work), and a single pair would mostly measure that.
void BM_Efficiency(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const int bands = static_cast<int>(state.range(1));
    const int rounds = static_cast<int>(state.range(2));
    const std::string& path = ModelPath(bands);
    state.SetLabel(kEfficiencyNames[method]);
    for (auto _ : state) {
        std::vector<StageTimes> ones(rounds), eights(rounds);
        bool ok = true;
        for (int r = 0; r < rounds && ok; ++r)
            ok = RunStages(path, 1, method, &ones[r]) && RunStages(path, 8, method, &eights[r]);
        if (!ok) {
            state.SkipWithError("read or analysis failed");
            break;
        }
        const StageTimes one = Median(ones), eight = Median(eights);
        Efficiency(state, "read", one.read, eight.read);
        if (method == 0) continue;
        Efficiency(state, "build", one.build, eight.build);
        Efficiency(state, "measure", one.measure, eight.measure);
        Efficiency(state, "results", one.results, eight.results);
        Efficiency(state, "run", one.Run(), eight.Run());
        Efficiency(state, "whole", one.Whole(), eight.Whole());
    }
    state.counters["facets"] = 8 * bands * bands - 8 * bands;
    state.counters["rounds"] = rounds;
    unsetenv("TV_NUM_PROCESSORS");
}

// What this machine's memory allows: each of eight threads sums an array of its own (a stream, 256 MB each)
// or makes random reads in one shared 256 MB table, against one thread doing one share. The counters are
// the per-thread throughput on eight threads over that of one (the median of five rounds), the ceiling of
// BM_Efficiency's figures for stages bound by memory.
void BM_MemoryScaling(benchmark::State& state) {
    constexpr size_t kStream = size_t(32) << 20, kTable = size_t(64) << 20;
    constexpr int kReads = 20'000'000;
    std::vector<std::vector<double>> arrays(8);
    std::vector<uint32_t> table(kTable);
#pragma omp parallel for num_threads(8)
    for (int t = 0; t < 8; ++t)
        arrays[t].assign(kStream, 1.0 + t);
    for (size_t i = 0; i < kTable; ++i)
        table[i] = static_cast<uint32_t>(i * 2654435761u % kTable);
    auto stream = [&](int t) {
        double sum = 0;
        for (double v : arrays[t])
            sum += v;
        return sum;
    };
    auto reads = [&](int t) {
        uint64_t x = 7919u * static_cast<uint64_t>(t + 1), sum = 0;
        for (int i = 0; i < kReads; ++i) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            sum += table[(x >> 20) % kTable];
        }
        return static_cast<double>(sum);
    };
    for (auto _ : state) {
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<double> ratios;
            for (int round = 0; round < 5; ++round) {
                double sink = 0;
                auto t0 = clock_type::now();
                sink += kind ? reads(0) : stream(0);
                auto t1 = clock_type::now();
#pragma omp parallel num_threads(8) reduction(+ : sink)
                sink += kind ? reads(omp_get_thread_num()) : stream(omp_get_thread_num());
                auto t2 = clock_type::now();
                benchmark::DoNotOptimize(sink);
                ratios.push_back(Seconds(t0, t1) / Seconds(t1, t2));
            }
            std::sort(ratios.begin(), ratios.end());
            state.counters[kind ? "eff_random" : "eff_stream"] = ratios[2];
        }
    }
}

} // namespace

// Read, one ray and memory on the large shell at 1, 8 and 15 threads; the sphere on the small shell at all
// thread counts and, for its growth beside the peer's, on the middle and the large one in parallel only (one
// thread takes minutes there).
BENCHMARK(BM_Stl)
    ->ArgsProduct({{kRead, kOneRay, kMemory}, {1, 8, 15}, {100, 400}})
    ->ArgsProduct({{kSphere}, {1, 8, 15}, {100}})
    ->Args({kSphere, 15, 200})
    ->Args({kSphere, 15, 400})
    ->ArgNames({"stage", "threads", "bands"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Five rounds of each, but one of the sphere on the large shell: its serial run takes minutes.
BENCHMARK(BM_Efficiency)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {100}, {5}})
    ->ArgsProduct({{0, 1, 2, 4}, {400}, {5}})
    ->Args({3, 400, 1})
    ->ArgNames({"method", "bands", "rounds"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(BM_MemoryScaling)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
