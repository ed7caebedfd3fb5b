// The pictures the start-up benchmark decodes: the eight slides from
// resources/, or, while those do not exist yet, a synthetic slide of the same
// kind (3840 x 2160 8-bit RGB, noisy but compressible, ~3 MB).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_bench {

struct BenchInput {
    std::string name;
    std::vector<std::uint8_t> file;
};

// `synthetic_only` skips the slides even when they exist.
std::vector<BenchInput> load_bench_inputs(bool synthetic_only);

// Writes a synthetic slide with zlib; deterministic.
std::vector<std::uint8_t> make_synthetic_slide(std::uint32_t width, std::uint32_t height);

}  // namespace png_bench
