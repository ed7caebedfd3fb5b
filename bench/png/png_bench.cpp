// Warm decode benchmark, one thread.
//
// Decodes every bench input (the eight slides) per iteration with our decoder
// on libdeflate, on zlib, and with libpng into the same RGB output, then
// prints our time over libpng's; last, 15 alternating rounds (ours, then
// libpng) and the median of their ratios, the figure that holds up on a
// machine whose speed drifts. Run on an idle machine:
//   build/bin/png_bench --benchmark_repetitions=3
// With --synthetic it decodes the generated 3840 x 2160 slide even when
// resources/slide*.png exist.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "libpng_reference.h"
#include "png/decode_with.h"

namespace {

using Inputs = std::vector<png_bench::BenchInput>;

std::int64_t input_bytes(const Inputs& inputs) {
    std::int64_t total = 0;
    for (const auto& input : inputs) total += static_cast<std::int64_t>(input.file.size());
    return total;
}

// Both sides write into memory that is already mapped, as a program
// decoding picture after picture would: libpng's reference allocates its rows
// anew each time and gets the previous block back from the C library; ours
// decodes each input into the Image it filled the time before (`images`
// lives as long as the benchmark, one per input). Fresh memory is what the
// start-up benchmark measures.
base::Result<void> decode_all_ours(const Inputs& inputs, const png::ZlibBackend& backend,
                                   std::vector<png::Image>& images) {
    images.resize(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (auto decoded = png::decode_into_with(inputs[i].file, png::DecodeOptions{}, backend, images[i]); !decoded)
            return decoded.error();
        benchmark::DoNotOptimize(images[i].rgb.data());
    }
    return {};
}

void decode_all_libpng(const Inputs& inputs) {
    for (const auto& input : inputs) {
        auto image = png_bench::decode_with_libpng(input.file);
        benchmark::DoNotOptimize(image.rgb.get());
    }
}

void decode_ours(benchmark::State& state, const Inputs& inputs, const png::ZlibBackend& backend,
                 std::vector<png::Image>& images) {
    for (auto _ : state) {
        if (auto decoded = decode_all_ours(inputs, backend, images); !decoded) {
            state.SkipWithError(("decode failed: " + decoded.error().message).c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * input_bytes(inputs));
}

void decode_libpng(benchmark::State& state, const Inputs& inputs) {
    for (auto _ : state) decode_all_libpng(inputs);
    state.SetBytesProcessed(state.iterations() * input_bytes(inputs));
}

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

// One round: the eight slides with our decoder (libdeflate), then with
// libpng, timed on this thread's CPU clock. Rounds alternate the two so that
// both meet the same machine; a busy neighbour slows one round, not one side.
struct Round {
    double ours_ms = 0;
    double libpng_ms = 0;
};

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Round alternate_round(const Inputs& inputs, std::vector<png::Image>& images) {
    Round round;
    double start = thread_cpu_ms();
    // The same files were decoded before the benchmarks started.
    if (!decode_all_ours(inputs, png::kLibdeflateBackend, images)) std::abort();
    round.ours_ms = thread_cpu_ms() - start;
    start = thread_cpu_ms();
    decode_all_libpng(inputs);
    round.libpng_ms = thread_cpu_ms() - start;
    return round;
}

void report_alternating_rounds(const Inputs& inputs, int rounds) {
    std::vector<png::Image> images;
    alternate_round(inputs, images);  // warm-up: maps the memory both sides reuse
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        const Round round = alternate_round(inputs, images);
        ratios.push_back(round.ours_ms / round.libpng_ms);
        std::printf("round %2d: ours %.1f ms, libpng %.1f ms, ratio %.3f\n", r + 1, round.ours_ms, round.libpng_ms,
                    ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf(
        "alternating rounds: median ratio ours (libdeflate) / libpng = %.3f over %d rounds (min %.3f, max %.3f)\n",
        ratios[ratios.size() / 2], rounds, ratios.front(), ratios.back());
}

}  // namespace

int main(int argc, char** argv) {
    bool synthetic_only = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--synthetic") == 0) {
            synthetic_only = true;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const Inputs inputs = png_bench::load_bench_inputs(synthetic_only);
    std::printf("inputs:");
    for (const auto& input : inputs) std::printf(" %s (%zu bytes)", input.name.c_str(), input.file.size());
    std::printf("\n");

    // The timings only compare like with like if the pixels agree.
    for (const auto& input : inputs) {
        const auto ours =
            png::decode_with(input.file, png::DecodeOptions{.apply_gamma = false}, png::kLibdeflateBackend);
        const auto theirs = png_bench::decode_with_libpng(input.file);
        if (!ours || std::memcmp(ours->rgb.data(), theirs.rgb.get(), ours->rgb.size()) != 0) {
            std::fprintf(stderr, "%s: our pixels differ from libpng's\n", input.name.c_str());
            return 1;
        }
    }

    std::vector<png::Image> libdeflate_images;
    std::vector<png::Image> zlib_images;
    benchmark::RegisterBenchmark(
        "BM_Ours_libdeflate",
        [&](benchmark::State& s) { decode_ours(s, inputs, png::kLibdeflateBackend, libdeflate_images); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_Ours_zlib",
                                 [&](benchmark::State& s) { decode_ours(s, inputs, png::kZlibBackend, zlib_images); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_Libpng", [&](benchmark::State& s) { decode_libpng(s, inputs); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.best();
    const auto libpng = best.find("BM_Libpng");
    if (libpng != best.end() && libpng->second > 0) {
        for (const char* ours : {"BM_Ours_libdeflate", "BM_Ours_zlib"}) {
            const auto it = best.find(ours);
            if (it != best.end())
                std::printf("ratio %s / libpng = %.3f (best CPU time per iteration)\n", ours,
                            it->second / libpng->second);
        }
    }
    report_alternating_rounds(inputs, 15);
    benchmark::Shutdown();
    return 0;
}
