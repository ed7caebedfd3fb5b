// A matrix of PNG files written by the tests themselves: every colour type
// with every bit depth it allows, interlaced and not, every filter type at
// every row position, palettes with and without transparency, transparency
// keys for grey and truecolour, gamma chunks, image data split in several
// ways, odd sizes; and damaged variants of a few of them (truncations,
// flipped bits with and without a fixed CRC, wrong lengths, missing or
// repeated critical chunks, wrong methods, too little or too much image
// data). Deterministic: the same names and bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_builder.h"

namespace png_test {

struct MatrixFile {
    std::string name;  // says what the file is: "c2-d16-i1-13x11-f3", "damaged/...", ...
    Bytes bytes;
};

// What one picture of the matrix is made of.
struct MatrixPicture {
    std::uint32_t width = 1, height = 1;
    std::uint8_t bit_depth = 8;
    std::uint8_t color_type = 0;  // 0 gray, 2 rgb, 3 palette, 4 gray+alpha, 6 rgba
    bool interlaced = false;
    int first_filter = 0;                 // row k of each pass uses filter (first_filter + k) % 5
    std::uint32_t seed = 1;               // the samples are pseudo-random from this
    int palette_entries = 0;              // palette pictures: how many entries (indices stay below)
    int palette_alpha_entries = 0;        // palette pictures: tRNS entries (0: no tRNS)
    bool color_key = false;               // gray / rgb: a tRNS key that some pixels match
    std::uint32_t gamma = 0;              // gAMA value, 0: no gAMA chunk
    std::vector<std::size_t> idat_split;  // sizes of the first IDAT chunks; the rest goes in one more
    bool empty_idat_between = false;      // a zero-length IDAT between the pieces
    bool text_chunk = false;              // a tEXt chunk before the image data
};

// A plain picture of the matrix (a palette of 2^depth entries, at most 128).
MatrixPicture matrix_picture(std::uint32_t width, std::uint32_t height, int bit_depth, int color_type, bool interlaced,
                             int first_filter = 0);
// The file for one picture.
Bytes write_matrix_png(const MatrixPicture& picture);
// The picture's scanlines before compression (filter bytes included).
Bytes matrix_scanlines(const MatrixPicture& picture);

// The undamaged files of the matrix.
std::vector<MatrixFile> good_matrix_files();
// Damaged variants, named "damaged/<base>/<what>".
std::vector<MatrixFile> damaged_matrix_files();

}  // namespace png_test
