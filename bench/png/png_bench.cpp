// Start-up decode benchmark.
//
// Decodes every bench input (the eight slides) per iteration with our decoder
// on libdeflate, on zlib, and with libpng into the same RGB output, then
// prints our time over libpng's. Run single-threaded on an idle machine:
//   build/bin/png_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench_inputs.h"
#include "libpng_reference.h"
#include "png/decode_with.h"

namespace {

const std::vector<png_bench::BenchInput>& inputs() {
    static const std::vector<png_bench::BenchInput> loaded = png_bench::load_bench_inputs();
    return loaded;
}

std::int64_t input_bytes() {
    std::int64_t total = 0;
    for (const auto& input : inputs()) total += static_cast<std::int64_t>(input.file.size());
    return total;
}

void decode_ours(benchmark::State& state, const png::ZlibBackend& backend) {
    for (auto _ : state) {
        for (const auto& input : inputs()) {
            auto image = png::decode_with(input.file, png::DecodeOptions{}, backend);
            if (!image) {
                state.SkipWithError(("decode failed: " + image.error().message).c_str());
                return;
            }
            benchmark::DoNotOptimize(image->rgb.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * input_bytes());
}

void BM_Ours_libdeflate(benchmark::State& state) { decode_ours(state, png::kLibdeflateBackend); }
void BM_Ours_zlib(benchmark::State& state) { decode_ours(state, png::kZlibBackend); }

void BM_Libpng(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& input : inputs()) {
            auto image = png_bench::decode_with_libpng(input.file);
            benchmark::DoNotOptimize(image.rgb.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * input_bytes());
}

BENCHMARK(BM_Ours_libdeflate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Ours_zlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Libpng)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Console output as usual, plus each benchmark's fastest CPU time per
// iteration, for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double per_iteration = run.GetAdjustedCPUTime();
            const std::string name = run.run_name.function_name;
            auto [it, inserted] = best_.emplace(name, per_iteration);
            if (!inserted && per_iteration < it->second) it->second = per_iteration;
        }
    }
    const std::map<std::string, double>& best() const { return best_; }

private:
    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("inputs:");
    for (const auto& input : inputs()) std::printf(" %s (%zu bytes)", input.name.c_str(), input.file.size());
    std::printf("\n");
    // The timings only compare like with like if the pixels agree.
    for (const auto& input : inputs()) {
        const auto ours = png::decode_with(input.file, png::DecodeOptions{.apply_gamma = false}, png::kLibdeflateBackend);
        const auto theirs = png_bench::decode_with_libpng(input.file);
        if (!ours || std::memcmp(ours->rgb.data(), theirs.rgb.get(), ours->rgb.size()) != 0) {
            std::fprintf(stderr, "%s: our pixels differ from libpng's\n", input.name.c_str());
            return 1;
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.best();
    const auto libpng = best.find("BM_Libpng");
    if (libpng != best.end() && libpng->second > 0) {
        for (const char* ours : {"BM_Ours_libdeflate", "BM_Ours_zlib"}) {
            const auto it = best.find(ours);
            if (it != best.end())
                std::printf("ratio %s / libpng = %.3f (best CPU time per iteration)\n", ours, it->second / libpng->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
