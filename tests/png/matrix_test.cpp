// The generated matrix (png_matrix.h) against libpng, decoding the same
// files in the same run: where libpng decodes a file, ours gives the same
// pixels; where libpng refuses it, ours refuses it too, with a message.
// The few places where we deliberately differ are listed below, each with
// its reason, and each must still happen (a stale entry fails).
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "libpng_reference.h"
#include "png/png_decoder.h"
#include "png_matrix.h"
#include "test_support.h"

namespace png_test {
namespace {

struct Difference {
    const char* pattern;  // fnmatch pattern over matrix file names
    bool we_decode;       // what we do where libpng does the opposite
    const char* reason;
};

// Decompressed image data longer than the picture: libpng warns and drops
// the rest; ours refuses the file. The header and the data disagree, so the
// file is damaged, and the one-shot inflater decodes into a buffer of
// exactly the picture's size: there is no "rest" to drop without inflating
// it somewhere first.
constexpr const char* kTooLong = "image data longer than the picture: refused (libpng warns and drops the rest)";

const Difference kDifferences[] = {
    {"damaged/*/scanlines-one-byte-long", false, kTooLong},
    {"damaged/*/scanlines-twice", false, kTooLong},
    {"damaged/*/ihdr-height-off-by-one", false, kTooLong},  // one row fewer: a row's worth too much
};

const Difference* listed_difference(const std::string& name) {
    for (const Difference& d : kDifferences)
        if (fnmatch(d.pattern, name.c_str(), 0) == 0) return &d;
    return nullptr;
}

struct Outcome {
    bool ok = false;
    std::string error;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Outcome decode_with_ours(const Bytes& file) {
    const auto image = png::decode(file, png::DecodeOptions{.apply_gamma = false});
    if (!image.ok()) return {false, image.error().message, 0, 0, {}};
    return {true, "", image->width, image->height, to_rgba8(image.value())};
}

TEST(PngMatrix, EveryGoodFileDecodesToLibpngsPixels) {
    const std::vector<MatrixFile> files = good_matrix_files();
    ASSERT_GT(files.size(), 1000u);
    for (const MatrixFile& f : files) {
        const LibpngResult reference = decode_with_libpng(f.bytes);
        ASSERT_TRUE(reference.ok) << f.name
                                  << ": libpng refuses a file the matrix meant to be sound: " << reference.error;
        const Outcome ours = decode_with_ours(f.bytes);
        ASSERT_TRUE(ours.ok) << f.name << ": " << ours.error;
        EXPECT_EQ(ours.width, reference.width) << f.name;
        EXPECT_EQ(ours.height, reference.height) << f.name;
        EXPECT_TRUE(ours.rgba == reference.rgba) << f.name << ": the pixels differ from libpng's";
    }
    std::cout << files.size() << " generated sound files, all decoded by libpng and by ours alike\n";
}

TEST(PngMatrix, EveryDamagedFileIsTreatedAsLibpngTreatsIt) {
    const std::vector<MatrixFile> files = damaged_matrix_files();
    ASSERT_GT(files.size(), 500u);
    std::size_t libpng_refuses = 0, we_refuse = 0;
    std::vector<int> seen(std::size(kDifferences), 0);
    for (const MatrixFile& f : files) {
        const LibpngResult reference = decode_with_libpng(f.bytes);
        const Outcome ours = decode_with_ours(f.bytes);
        libpng_refuses += !reference.ok;
        we_refuse += !ours.ok;
        if (!ours.ok) { EXPECT_FALSE(ours.error.empty()) << f.name << ": refused without a message"; }
        const Difference* listed = listed_difference(f.name);
        if (ours.ok != reference.ok) {
            EXPECT_TRUE(listed && listed->we_decode == ours.ok)
                << f.name << ": libpng " << (reference.ok ? "decodes it" : "refuses it (" + reference.error + ")")
                << ", ours " << (ours.ok ? "decodes it" : "refuses it (" + ours.error + ")");
            if (listed) ++seen[static_cast<std::size_t>(listed - kDifferences)];
            continue;
        }
        if (!ours.ok) continue;
        EXPECT_EQ(ours.width, reference.width) << f.name;
        EXPECT_EQ(ours.height, reference.height) << f.name;
        EXPECT_TRUE(ours.rgba == reference.rgba) << f.name << ": decoded by both, but the pixels differ";
    }
    for (std::size_t i = 0; i < std::size(kDifferences); ++i)
        EXPECT_GT(seen[i], 0) << "listed difference no longer met: " << kDifferences[i].pattern;
    std::cout << files.size() << " generated damaged files: libpng refuses " << libpng_refuses << ", ours refuses "
              << we_refuse << "\n";
}

// The generator is deterministic: the same files, byte for byte, each time.
TEST(PngMatrix, TheMatrixIsTheSameOnEveryRun) {
    const std::vector<MatrixFile> a = good_matrix_files(), b = good_matrix_files();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_TRUE(a[i].bytes == b[i].bytes) << a[i].name;
    }
}

}  // namespace
}  // namespace png_test
