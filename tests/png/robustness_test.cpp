// Hostile input: every truncation of a file is refused, single-byte damage
// anywhere never crashes (the sanitizer build turns any stray access into a
// failure), and decoding is re-entrant.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "png/png_decoder.h"
#include "png_builder.h"
#include "png_matrix.h"
#include "sha256.h"
#include "test_support.h"

namespace png_test {
namespace {

// Interlaced 4-bit palette with tRNS and gAMA: many code paths in 200 bytes.
Bytes small_interlaced_palette() {
    Bytes rows;
    // 9 x 9 picture, Adam7: build the scanlines of each pass, Sub-filtered
    // where there is a pixel to the left.
    const std::uint32_t starts[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& s : starts) {
        const std::uint32_t w = 9 > s[0] ? (9 - s[0] + s[2] - 1) / s[2] : 0;
        const std::uint32_t h = 9 > s[1] ? (9 - s[1] + s[3] - 1) / s[3] : 0;
        if (w == 0 || h == 0) continue;
        for (std::uint32_t j = 0; j < h; ++j) {
            rows.push_back(j % 2 ? 2 : 0);  // alternate Up and None
            for (std::uint32_t i = 0; i < (w + 1) / 2; ++i)
                rows.push_back(static_cast<std::uint8_t>(0x12 * (i + j + 1)));
        }
    }
    return PngBuilder()
        .ihdr(9, 9, 4, 3, 1)
        .chunk("gAMA", be32(50000))
        .chunk("PLTE", Bytes{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 200, 200, 200})
        .chunk("tRNS", Bytes{0, 128})
        .idat_of_scanlines(rows)
        .iend()
        .bytes();
}

// Besides it: 16-bit truecolour, interlaced 8-bit RGBA, a 2-bit palette.
std::vector<Bytes> sample_files() {
    return {small_interlaced_palette(), write_matrix_png(matrix_picture(32, 32, 16, 2, false, 1)),
            write_matrix_png(matrix_picture(32, 32, 8, 6, true, 2)),
            write_matrix_png(matrix_picture(9, 9, 2, 3, false, 3))};
}

TEST(Robustness, EveryTruncationIsRefused) {
    for (const Bytes& file : sample_files()) {
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(png::decode(file).ok());
        for (std::size_t n = 0; n < file.size(); ++n) {
            const auto image = png::decode(std::span<const std::uint8_t>(file.data(), n));
            ASSERT_FALSE(image.ok()) << "prefix of " << n << " of " << file.size() << " bytes was accepted";
            ASSERT_FALSE(image.error().message.empty());
        }
    }
}

TEST(Robustness, DamagingAnyByteNeverCrashesAndUsuallyFails) {
    for (const Bytes& original : sample_files()) {
        std::size_t accepted = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
                Bytes file = original;
                file[i] ^= flip;
                const auto image = png::decode(file);
                if (image.ok()) {
                    ++accepted;
                    ASSERT_EQ(image->rgb.size(), std::size_t{image->width} * image->height * 3);
                }
            }
        }
        // Only damage in the signature-free parts that CRCs do not cover, or
        // in dropped ancillary chunks, can leave a file decodable.
        EXPECT_LT(accepted, original.size()) << "CRCs should catch most damage";
    }
}

// Inputs on which the fuzzer once found a fault, and what they must give now.
struct FuzzFinding {
    const char* file;  // in tests/png/fixtures/
    bool decodes;
    const char* fault;
    std::vector<int> gray;  // for gray files that decode: the values, row by row
};

const FuzzFinding kFuzzFindings[] = {
    // The fuzzer's input was a 1 x 1 Adam7 file; any file showed the fault,
    // this 3 x 2 Adam7 one also walks every kind of pass (full, empty).
    {"fuzz-pass-list-lifetime.png",
     true,
     "the loops over Adam7 passes read a temporary pass list after it was gone "
     "(ASan: stack-use-after-scope)",
     {10, 20, 30, 40, 50, 60}},
};

TEST(Robustness, FuzzFindingsStayFixed) {
    for (const FuzzFinding& finding : kFuzzFindings) {
        const Bytes file = read_file(std::string(PNG_TEST_FIXTURES_DIR) + "/" + finding.file);
        ASSERT_FALSE(file.empty()) << finding.file;
        const auto image = png::decode(file);
        EXPECT_EQ(image.ok(), finding.decodes) << finding.file << " (" << finding.fault << ")";
        if (!image.ok()) continue;
        ASSERT_EQ(image->rgb.size(), std::size_t{image->width} * image->height * 3);
        std::vector<int> gray;
        for (std::uint32_t y = 0; y < image->height; ++y)
            for (std::uint32_t x = 0; x < image->width; ++x) gray.push_back(pixel_at(image.value(), x, y)[0]);
        EXPECT_EQ(gray, finding.gray) << finding.file;
    }
}

TEST(Robustness, ParallelDecodesGiveTheSameResult) {
    const Bytes file = write_matrix_png(matrix_picture(32, 32, 16, 2, true, 4));
    const auto reference = png::decode(file);
    ASSERT_TRUE(reference.ok());
    const std::string expected = sha256_hex(to_rgba8(reference.value()));
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const auto image = png::decode(file);
                results[t] = image.ok() ? sha256_hex(to_rgba8(image.value())) : image.error().message;
                if (results[t] != expected) return;
            }
        });
    for (auto& thread : threads) thread.join();
    for (const std::string& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
}  // namespace png_test
