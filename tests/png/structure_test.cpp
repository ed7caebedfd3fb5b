// Chunk order, CRC and zlib stream rules: which damaged or unusual files are
// refused (with which words) and which are decoded anyway.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "png/png_decoder.h"
#include "png_builder.h"
#include "test_support.h"

namespace png_test {
namespace {

// A 2 x 2 8-bit RGB picture: red, green / blue, white.
const Bytes kRows = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};
// Width 2, height 2, depth 8, colour type 2. Each row therefore takes 1 filter byte plus 2 * 3
// sample bytes, 7 in total, so kRows holds 14 bytes and its index 7 is the filter byte of the
// second row.
const Bytes kIhdr = ihdr_data(2, 2, 8, 2);

Bytes compressed() { return zlib_compress(kRows); }

// Runs the callback on a fresh builder and returns what it wrote. Nothing is added on the caller's
// behalf, so a callback that leaves out iend() yields a file without IEND. The callback has
// finished before this returns, which lets callers capture their locals by reference.
Bytes with(std::function<void(PngBuilder&)> build) {
    PngBuilder b;
    build(b);
    return b.bytes();
}

// Cases that cut the tail off this file rely on IEND being its last chunk.
Bytes valid() {
    return with([](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("IDAT", compressed()).iend(); });
}

// Puts a stream, damaged or not, into an IDAT whose CRC matches it. The chunk layer then has
// nothing to object to, and the outcome depends on the zlib and image data checks.
Bytes idat_variant(Bytes zlib) {
    return with([&](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("IDAT", zlib).iend(); });
}

// The file is a function rather than bytes, so each case builds its input when its test runs.
struct StructureCase {
    const char* name;
    std::function<Bytes()> file;
    const char* error;  // part of the expected message; nullptr: must decode
};

// A case with a null error must still show the red, green, blue and white pixels of kRows, because
// the test compares them for every accepted file. New accepted cases have to keep that picture.
const StructureCase kCases[] = {
    {"valid", valid, nullptr},
    {"first_chunk_not_IHDR",
     [] {
         // IHDR is present but second, so the case is about its position and not its absence.
         return with([](PngBuilder& b) {
             b.chunk("gAMA", be32(45455)).chunk("IHDR", kIhdr).chunk("IDAT", compressed()).iend();
         });
     },
     "IHDR missing"},
    {"duplicate_IHDR",
     [] {
         return with(
             [](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("IHDR", kIhdr).chunk("IDAT", compressed()).iend(); });
     },
     "IHDR: duplicate"},
    {"IHDR_wrong_length",
     [] {
         // 14 bytes instead of the 13 that IHDR requires. The first 13 are still valid, so the
         // length is the sole fault.
         Bytes longer = kIhdr;
         longer.push_back(0);
         return with([&](PngBuilder& b) { b.chunk("IHDR", longer).chunk("IDAT", compressed()).iend(); });
     },
     "IHDR: wrong length"},
    {"unknown_critical_chunk",
     [] {
         // Bit 0x20 of the first type letter separates the two kinds: 'A' (0x41) has it clear and
         // is critical, while 'a' (0x61) in the next case has it set and may be skipped.
         return with(
             [](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("ABCD", Bytes{1}).chunk("IDAT", compressed()).iend(); });
     },
     "unknown critical chunk ABCD"},
    {"unknown_ancillary_chunk",
     [] {
         return with(
             [](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("abCd", Bytes{1}).chunk("IDAT", compressed()).iend(); });
     },
     nullptr},
    {"chunk_type_not_letters",
     [] {
         // The lower-case first letter would make this a skippable chunk, so the digit has to be
         // rejected before the critical or ancillary decision.
         return with(
             [](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("a1cd", Bytes{1}).chunk("IDAT", compressed()).iend(); });
     },
     "invalid chunk type"},
    {"no_IEND", [] { return with([](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("IDAT", compressed()); }); },
     "file ends before IEND"},
    {"IEND_before_IDAT",
     [] { return with([](PngBuilder& b) { b.chunk("IHDR", kIhdr).iend().chunk("IDAT", compressed()); }); },
     "IEND before any IDAT"},
    {"bytes_after_IEND",
     [] {
         Bytes f = valid();
         f.insert(f.end(), {1, 2, 3, 4, 5});
         return f;
     },
     nullptr},
    {"IHDR_bad_CRC",
     [] { return with([](PngBuilder& b) { b.chunk_with_bad_crc("IHDR", kIhdr).chunk("IDAT", compressed()).iend(); }); },
     "IHDR: CRC mismatch"},
    {"IDAT_bad_CRC",
     [] { return with([](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk_with_bad_crc("IDAT", compressed()).iend(); }); },
     "IDAT: CRC mismatch"},
    {"IEND_bad_CRC",
     [] {
         // The picture is already complete here, yet a bad CRC on the closing chunk still refuses
         // the file.
         return with(
             [](PngBuilder& b) { b.chunk("IHDR", kIhdr).chunk("IDAT", compressed()).chunk_with_bad_crc("IEND", {}); });
     },
     "IEND: CRC mismatch"},
    {"ancillary_bad_CRC_is_dropped",
     [] {
         return with([](PngBuilder& b) {
             b.chunk("IHDR", kIhdr).chunk_with_bad_crc("tEXt", Bytes{'a', 0, 'b'}).chunk("IDAT", compressed()).iend();
         });
     },
     nullptr},
    {"chunk_longer_than_file",
     [] {
         Bytes f = valid();
         f.resize(f.size() - 12);  // cut IEND, then claim a long chunk
         // The length field reads 0x00000100, 256 bytes, but a single data byte follows.
         const Bytes head = {0, 0, 1, 0, 't', 'E', 'X', 't', 0};
         f.insert(f.end(), head.begin(), head.end());
         return f;
     },
     "past the end of the file"},
    {"chunk_length_above_31_bits",
     [] {
         Bytes f = valid();
         f.resize(f.size() - 12);
         // The length is 0x80000000, one more than the largest PNG allows (2^31 - 1). The expected
         // words differ from the previous case: the value itself is refused, before it is compared
         // with the file size.
         const Bytes head = {0x80, 0, 0, 0, 't', 'E', 'X', 't', 0, 0, 0, 0};
         f.insert(f.end(), head.begin(), head.end());
         return f;
     },
     "out of range"},
    {"IDAT_split_then_interrupted",
     [] {
         const Bytes z = compressed();
         // Five bytes are the 2-byte zlib header and the first 3 of the deflate data. The tEXt
         // chunk ends the run of IDATs, so the rest is not joined on and the stream counts as cut
         // short.
         const Bytes first(z.begin(), z.begin() + 5), rest(z.begin() + 5, z.end());
         return with([&](PngBuilder& b) {
             b.chunk("IHDR", kIhdr).chunk("IDAT", first).chunk("tEXt", Bytes{'a', 0}).chunk("IDAT", rest).iend();
         });
     },
     "ends early"},
    {"stray_IDAT_after_complete_data",
     [] {
         // The counterpart of the case above: the first IDAT run already holds the whole stream,
         // so the later IDAT is ignored although its bytes are no valid continuation.
         return with([](PngBuilder& b) {
             b.chunk("IHDR", kIhdr)
                 .chunk("IDAT", compressed())
                 .chunk("tEXt", Bytes{'a', 0})
                 .chunk("IDAT", Bytes{1, 2, 3})
                 .iend();
         });
     },
     nullptr},
    {"empty_IDAT_chunks_around_data",
     [] {
         return with([](PngBuilder& b) {
             b.chunk("IHDR", kIhdr).chunk("IDAT", {}).chunk("IDAT", compressed()).chunk("IDAT", {}).iend();
         });
     },
     nullptr},
    {"unknown_filter_type",
     [] {
         Bytes rows = kRows;
         // Filter types run from 0 to 4, so 5 is the first unknown one. The change comes before
         // compression, which keeps the Adler-32 correct.
         rows[7] = 5;
         return idat_variant(zlib_compress(rows));
     },
     "unknown filter type 5"},
    {"bad_Adler32",
     [] {
         Bytes z = compressed();
         // The stream ends with its Adler-32, so this alters the stored checksum and leaves the
         // compressed data intact.
         z.back() ^= 0x40;
         return idat_variant(z);
     },
     "zlib: bad Adler-32 checksum"},
    // The checksum is compared while rows are unfiltered: damaged data that
    // also yields an odd filter byte is still reported as damaged.
    {"unknown_filter_type_with_bad_Adler32",
     [] {
         Bytes rows = kRows;
         rows[7] = 5;
         Bytes z = zlib_compress(rows);
         z.back() ^= 0x40;
         return idat_variant(z);
     },
     "zlib: bad Adler-32 checksum"},
    {"bad_Adler32_gray",
     [] {
         // Two rows of 3 bytes: filter 0 with 10, 20, then filter 1 (Sub) with 30, 40, which
         // unfilters to 30, 70. This checks the checksum for one-channel pictures too.
         const Bytes gray_rows = {0, 10, 20, 1, 30, 40};
         Bytes z = zlib_compress(gray_rows);
         z.back() ^= 0x01;
         return with([&](PngBuilder& b) { b.chunk("IHDR", ihdr_data(2, 2, 8, 0)).chunk("IDAT", z).iend(); });
     },
     "zlib: bad Adler-32 checksum"},
    {"zlib_header_bad_check_bits",
     [] {
         Bytes z = compressed();
         // The two header bytes, read as a big-endian number, must be a multiple of 31. Flipping
         // the lowest bit moves the number by one and breaks that: 0x789C is 31 * 996, 0x789D
         // leaves remainder 1.
         z[1] ^= 0x01;
         return idat_variant(z);
     },
     "zlib: bad header check bits"},
    {"zlib_preset_dictionary",
     [] {
         Bytes z = compressed();
         // Sets the preset dictionary flag (0x20) and clears the five check bits, which the next
         // line fills in again.
         z[1] = static_cast<std::uint8_t>((z[1] | 0x20) & 0xE0);
         // Restores divisibility by 31 so that the dictionary flag is the reason for refusal. For
         // a header of 78 9C the second byte is now A0; 0x78A0 leaves remainder 4, so 27 is added,
         // giving BB, and 0x78BB is 31 * 997. The outer % 31 turns 31 into 0 when the remainder is
         // already 0.
         z[1] = static_cast<std::uint8_t>(z[1] + (31 - (z[0] * 256 + z[1]) % 31) % 31);
         return idat_variant(z);
     },
     "preset dictionary"},
    {"zlib_not_deflate",
     [] {
         Bytes z = compressed();
         // The low four bits hold the method, and deflate is 8. If the byte was 0x78, the header
         // number drops by 256, no multiple of 31, so the check bits are wrong as well and the
         // method must be tested first to give this message.
         z[0] = 0x77;  // method 7
         return idat_variant(z);
     },
     "zlib: unknown compression method"},
    {"deflate_data_cut_short",
     [] {
         Bytes z = compressed();
         // Removes the 4 checksum bytes and the last 3 bytes of deflate data.
         z.resize(z.size() - 7);
         return idat_variant(z);
     },
     "ends early"},
    {"Adler32_missing",
     [] {
         Bytes z = compressed();
         // Removes just the checksum: all 14 picture bytes can be inflated, but a stream without
         // its Adler-32 is still refused.
         z.resize(z.size() - 4);
         return idat_variant(z);
     },
     "ends early"},
    {"too_little_image_data", [] { return idat_variant(zlib_compress(Bytes(kRows.begin(), kRows.end() - 1))); },
     "image data ends early"},
    {"too_much_image_data",
     [] {
         Bytes rows = kRows;
         // 15 bytes where the picture needs 14, in a stream that is otherwise valid.
         rows.push_back(0);
         return idat_variant(zlib_compress(rows));
     },
     "longer than the picture"},
    {"bytes_after_zlib_stream",
     [] {
         Bytes z = compressed();
         // These bytes lie inside the IDAT but behind the Adler-32, so they belong to no stream
         // and are tolerated, unlike surplus bytes within the compressed data.
         z.insert(z.end(), {9, 9, 9});
         return idat_variant(z);
     },
     nullptr},
    {"palette_image_without_PLTE",
     [] { return with([](PngBuilder& b) {
              // One row: a filter byte and two palette indices.
              b.ihdr(2, 1, 8, 3).idat_of_scanlines(Bytes{0, 0, 0}).iend();
          }); },
     "PLTE missing before IDAT for a palette image"},
    {"duplicate_PLTE",
     [] {
         return with([](PngBuilder& b) {
             b.ihdr(2, 1, 8, 3)
                 .chunk("PLTE", Bytes{1, 2, 3})
                 .chunk("PLTE", Bytes{1, 2, 3})
                 .idat_of_scanlines(Bytes{0, 0, 0})
                 .iend();
         });
     },
     "PLTE: duplicate"},
    {"PLTE_length_not_multiple_of_3",
     [] {
         return with([](PngBuilder& b) {
             b.ihdr(2, 1, 8, 3).chunk("PLTE", Bytes{1, 2, 3, 4}).idat_of_scanlines(Bytes{0, 0, 0}).iend();
         });
     },
     "PLTE: invalid length"},
    {"PLTE_too_long_ignored_for_RGB",
     [] {
         return with([](PngBuilder& b) {
             // 257 entries, one above the limit of 256. An RGB picture does not need its palette,
             // so an unusable one does not refuse the file.
             b.chunk("IHDR", kIhdr).chunk("PLTE", Bytes(3 * 257, 7)).chunk("IDAT", compressed()).iend();
         });
     },
     nullptr},
    {"PLTE_after_IDAT_ignored_for_RGB",
     [] {
         return with([](PngBuilder& b) {
             b.chunk("IHDR", kIhdr).chunk("IDAT", compressed()).chunk("PLTE", Bytes{1, 2, 3}).iend();
         });
     },
     nullptr},
    {"empty_file", [] { return Bytes{}; }, "not a PNG file"},
    {"bad_signature",
     [] {
         Bytes f = valid();
         f[0] = 'G';
         return f;
     },
     "not a PNG file (bad signature)"},
    {"signature_damaged_by_text_mode",
     [] {
         Bytes f = valid();
         // Index 4 is the CR (13) of the signature 137 80 78 71 13 10 26 10. This damage has its
         // own message, apart from the general bad signature.
         f.erase(f.begin() + 4);  // CR LF became LF
         return f;
     },
     "text-mode"},
    {"signature_only", [] { return Bytes{137, 80, 78, 71, 13, 10, 26, 10}; }, "IHDR missing"},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.name; }

class Structure : public testing::TestWithParam<StructureCase> {};

TEST_P(Structure, DecodesOrRefusesAsTheRulesSay) {
    const StructureCase& c = GetParam();
    // The input bytes are a temporary that is gone after this statement, so the result read below
    // must not refer to them.
    const auto image = png::decode(c.file());
    if (c.error == nullptr) {
        ASSERT_TRUE(image.ok()) << image.error().message;
        // Every accepted variant still shows the same four pixels.
        EXPECT_EQ(pixel_at(image.value(), 0, 0), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(pixel_at(image.value(), 1, 0), (std::vector<int>{0, 255, 0, 255}));
        EXPECT_EQ(pixel_at(image.value(), 0, 1), (std::vector<int>{0, 0, 255, 255}));
        EXPECT_EQ(pixel_at(image.value(), 1, 1), (std::vector<int>{255, 255, 255, 255}));
    } else {
        ASSERT_FALSE(image.ok()) << "should fail with: " << c.error;
        // Looks for the expected words anywhere in the message, so a case need not repeat its full
        // text.
        EXPECT_NE(image.error().message.find(c.error), std::string::npos) << image.error().message;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Structure, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StructureCase>& info) {
                             // The case name becomes part of the test name, so names must be
                             // unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(Structure, ImageDataSplitOverManyChunksDecodesTheSame) {
    const Bytes z = compressed();
    PngBuilder b;
    b.chunk("IHDR", kIhdr);
    // Steps of 3 bytes, with the last piece clamped to the end of the stream. The 4-byte Adler-32
    // cannot fit in one piece, so it is certain to cross a chunk boundary.
    for (std::size_t i = 0; i < z.size(); i += 3)
        b.chunk("IDAT", Bytes(z.begin() + i, z.begin() + std::min(z.size(), i + 3)));
    b.iend();
    const auto split = png::decode(b.bytes());
    const auto whole = png::decode(valid());
    ASSERT_TRUE(split.ok()) << split.error().message;
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(to_rgba8(split.value()), to_rgba8(whole.value()));
}

}  // namespace
}  // namespace png_test
