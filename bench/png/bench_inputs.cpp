/*
 * Gathers the PNG files the benchmark decodes, either read from disk or generated in memory as a
 * single picture. The generator draws RGB rows, filters each against the row above, compresses the
 * filtered rows as one zlib stream and wraps that in PNG chunks. Reading failures are not
 * reported: an unreadable slide is left out, and the generated picture steps in only when no slide
 * is left.
 */
#include "bench_inputs.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace png_bench {
namespace {

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The checksum covers the type and the data but not the length, so its start is taken after the
// length has been written.
void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t size) {
    put_be32(out, static_cast<std::uint32_t>(size));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + from, static_cast<uInt>(out.size() - from))));
}

// Picks whichever of left, above and upper left lies nearest to a + b - c: with 10, 20 and 15 that
// is 15, so c wins. Ties go to a, then b, an order PNG decoders share, so changing it would alter
// the decoded pixels.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters one row the way common encoders do: try all five filters, keep the
// one with the smallest sum of absolute residuals.
void filter_row(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> best, trial(n);
    long best_cost = -1;
    for (int f = 0; f < 5; ++f) {
        long cost = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0, b = prior[i], c = i >= 3 ? prior[i - 3] : 0;
            const int predicted = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
            // The difference wraps to a byte and is costed as signed: 5 predicted as 10 is stored
            // as 251 and costs 5.
            trial[i] = static_cast<std::uint8_t>(row[i] - predicted);
            cost += std::abs(static_cast<std::int8_t>(trial[i]));
        }
        if (best_cost < 0 || cost < best_cost) {
            best_cost = cost;
            best = trial;
            best.insert(best.begin(), static_cast<std::uint8_t>(f));
        }
    }
    out.insert(out.end(), best.begin(), best.end());
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::uint8_t> make_synthetic_slide(std::uint32_t width, std::uint32_t height) {
    // Smooth colour fields with soft edges, plus small noise on one sample in
    // 25: about 2.8 MB, like a photo slide of this size.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> noise(-2, 2);
    std::uniform_int_distribution<int> coin(0, 24);
    const std::size_t stride = std::size_t{width} * 3;
    std::vector<std::uint8_t> prior(stride, 0), row(stride), filtered;
    filtered.reserve((stride + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const int band = static_cast<int>((x / 480 + y / 270) % 5);
            const int base[3] = {(static_cast<int>(x) * 255 / static_cast<int>(width) + band * 40) % 256,
                                 (static_cast<int>(y) * 255 / static_cast<int>(height) + band * 25) % 256,
                                 ((static_cast<int>(x + y) / 16) + band * 50) % 256};
            for (int c = 0; c < 3; ++c) {
                const int v = base[c] + (coin(rng) == 0 ? noise(rng) : 0);
                // Noise can push a base of 0 to -2 or one of 255 to 257, so the clamp keeps the
                // sample from wrapping to the far end.
                row[std::size_t{x} * 3 + c] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
        filter_row(row.data(), prior.data(), stride, filtered);
        // The finished row becomes the one above; the old buffer is overwritten in full by the
        // next pass.
        prior.swap(row);
    }
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> compressed(size);
    // size goes in as the buffer's capacity and comes back as the length written, which is why the
    // buffer is cut afterwards.
    if (compress2(compressed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), 6) != Z_OK)
        throw std::runtime_error("compress2 failed");
    compressed.resize(size);

    std::vector<std::uint8_t> file = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<std::uint8_t> ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    put_chunk(file, "IHDR", ihdr.data(), ihdr.size());
    // IDAT in 64 KiB chunks, as common encoders split it.
    for (std::size_t at = 0; at < compressed.size(); at += 65536)
        put_chunk(file, "IDAT", compressed.data() + at, std::min<std::size_t>(65536, compressed.size() - at));
    put_chunk(file, "IEND", nullptr, 0);
    return file;
}

std::vector<BenchInput> load_bench_inputs(bool synthetic_only) {
    std::vector<BenchInput> inputs;
    for (int i = 1; i <= 8 && !synthetic_only; ++i) {
        const std::string name = "slide" + std::to_string(i) + ".png";
        std::vector<std::uint8_t> file = read_file(std::string(OMBRIVEL_RESOURCES_DIR) + "/" + name);
        if (!file.empty()) inputs.push_back({name, std::move(file)});
    }
    if (inputs.empty()) inputs.push_back({"synthetic 3840x2160 RGB", make_synthetic_slide(3840, 2160)});
    return inputs;
}

}  // namespace png_bench
