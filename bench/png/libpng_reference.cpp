/*
 * Decodes a PNG from memory with libpng, which fetches its bytes through a callback and writes the
 * rows straight into one packed RGB block. A failure inside libpng or the callback jumps back into
 * the decoding function, which frees libpng's structures and throws.
 */
#include "libpng_reference.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace png_bench {
namespace {

struct MemoryReader {
    std::span<const std::uint8_t> file;
    std::size_t offset = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that offset + n could have: at offset 96 of
    // 100 bytes, a request for 8 exceeds the remaining 4.
    if (n > reader->file.size() - reader->offset) png_error(png, "read past end");
    std::memcpy(out, reader->file.data() + reader->offset, n);
    reader->offset += n;
}

}  // namespace

LibpngImage decode_with_libpng(std::span<const std::uint8_t> file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{file};
    LibpngImage image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng refused the file");
    }
    png_set_read_fn(png, &reader, read_from_memory);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    // Whatever the format, end with 8-bit RGB, as our decoder's rgb plane.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Has to follow the conversions above, so that libpng's row layout becomes the three bytes per
    // pixel that stride assumes.
    png_read_update_info(png, info);
    const std::size_t stride = std::size_t{image.width} * 3;
    image.rgb.reset(new std::uint8_t[stride * image.height]);  // left uninitialised: libpng fills it
    rows.resize(image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) rows[y] = image.rgb.get() + stride * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace png_bench
