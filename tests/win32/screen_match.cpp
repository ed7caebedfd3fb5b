/*
 * Loads a PNG into a bitmap and compares two bitmaps pixel by pixel within a tolerance. Pixels
 * inside the ignored rectangles are passed over; for the rest the report gathers the number of
 * differences, a text on the first one and the box around them. Bitmaps of different size are
 * reported at once, with no pixel looked at.
 */
#include "screen_match.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "png/png_decoder.h"

namespace screen_match {
namespace {

// The limit holds for each channel alone and includes its end: with tolerance 2, 100 matches 102
// but not 103.
bool Close(std::uint32_t a, std::uint32_t b, int tolerance) {
    return std::abs(ui::RedOf(a) - ui::RedOf(b)) <= tolerance &&
           std::abs(ui::GreenOf(a) - ui::GreenOf(b)) <= tolerance &&
           std::abs(ui::BlueOf(a) - ui::BlueOf(b)) <= tolerance;
}

}  // namespace

base::Result<ui::Bitmap> LoadPicture(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return base::make_error(std::string("cannot read ") + path);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without gamma correction, the colour values stored in the file are what is compared.
    auto image = png::decode(file, {.apply_gamma = false});
    if (!image) return image.error();
    ui::Bitmap bitmap(static_cast<int>(image->width), static_cast<int>(image->height));
    const std::uint8_t* rgb = image->rgb.data();
    for (std::uint32_t& pixel : bitmap.pixels) {
        pixel = ui::Rgb(rgb[0], rgb[1], rgb[2]);
        rgb += 3;
    }
    return bitmap;
}

Report Compare(const ui::Bitmap& actual, const ui::Bitmap& expected, std::span<const ui::Rect> ignore, int tolerance) {
    Report report;
    report.same_size = actual.width == expected.width && actual.height == expected.height;
    // Returning here keeps the loops, which run over the size of `expected`, from reading outside
    // `actual`.
    if (!report.same_size) {
        report.first = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
                       std::to_string(expected.width) + "x" + std::to_string(expected.height);
        return report;
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const ui::Point p{x, y};
            if (std::any_of(ignore.begin(), ignore.end(), [&](const ui::Rect& r) { return r.Contains(p); })) continue;
            const std::uint32_t got = actual.At(x, y), want = expected.At(x, y);
            if (Close(got, want, tolerance)) continue;
            if (report.mismatches++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %06X, expected %06X", x, y, got & 0xFFFFFFu,
                              want & 0xFFFFFFu);
                report.first = text;
            }
            // Right and bottom lie one past the pixel: a lone difference at 5,7 gives 5,7 to 6,8.
            report.mismatch_box = report.mismatch_box.Union(ui::Rect{x, y, x + 1, y + 1});
        }
    }
    return report;
}

}  // namespace screen_match
