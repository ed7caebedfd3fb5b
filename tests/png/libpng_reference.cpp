#include "libpng_reference.h"

#include <png.h>

#include <cstring>

namespace png_test {
namespace {

struct Session {
    std::span<const std::uint8_t> file;
    std::size_t offset = 0;
    std::string error;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    if (n > session->file.size() - session->offset) png_error(png, "end of file");
    std::memcpy(out, session->file.data() + session->offset, n);
    session->offset += n;
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    static_cast<Session*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // warnings do not change the outcome

}  // namespace

// Everything that changes after setjmp lives in the caller's objects, so the
// jump back leaves nothing indeterminate here.
bool read_image(png_structp png, png_infop info, LibpngResult& result, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    result.width = png_get_image_width(png, info);
    result.height = png_get_image_height(png, info);
    png_set_expand(png);    // palette to RGB, gray below 8 bits to 8 bits, tRNS to alpha
    png_set_strip_16(png);  // the high byte, as ours keeps it
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // alpha 255 where the file has none
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{result.width} * 4) png_error(png, "unexpected row size");
    result.rgba.resize(std::size_t{result.width} * result.height * 4);
    rows.resize(result.height);
    for (std::uint32_t y = 0; y < result.height; ++y) rows[y] = result.rgba.data() + std::size_t{y} * result.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

LibpngResult decode_with_libpng(std::span<const std::uint8_t> file) {
    Session session{file, 0, {}};
    LibpngResult result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, on_error, on_warning);
    if (!png) {
        result.error = "png_create_read_struct failed";
        return result;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    png_set_read_fn(png, &session, read_from_memory);
    // Text chunks do not change the pixels; skipped, because libpng allocates
    // and clears a text chunk's whole length (gigabytes, when the length is
    // damaged) before it finds that the file is shorter.
    static const png_byte text_chunks[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, text_chunks, 3);
    result.ok = info && read_image(png, info, result, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!result.ok) {
        result.error = session.error;
        result.rgba.clear();
    }
    return result;
}

}  // namespace png_test
