#include "png/decode_with.h"

#include <cstring>
#include <optional>

#include "png/chunk_reader.h"
#include "png/gamma_table.h"
#include "png/png_structure.h"
#include "png/row_converter.h"
#include "png/unfilter.h"
#include "png/zlib_header.h"

namespace png {
namespace {

// Inflates the image data into `scanlines` and returns the Adler-32 the
// stream ends with, still to be compared. When the data is split over
// several IDAT chunks it is first joined into one temporary buffer; the
// compressed data is small next to the picture.
base::Result<std::uint32_t> inflate_image_data(std::span<const std::uint8_t> file, const PngStructure& png,
                                               const ZlibBackend& backend, std::span<std::uint8_t> scanlines) {
    ChunkReader reader(file, nullptr);  // the CRCs were checked when the structure was read
    reader.seek(png.idat_offset);
    if (png.idat_chunks == 1) {
        auto chunk = reader.next();
        if (!chunk || !chunk.value()) return base::make_error("IDAT: cannot be read again");
        return backend.inflate(chunk.value()->data, scanlines);
    }
    // Mapped memory on its own, given back to the system as soon as the
    // data is inflated: a block from the C heap could stay with the thread's
    // arena after the decode, when the program is at its largest.
    auto joined = PixelBuffer::allocate(png.idat_bytes);
    if (!joined) return joined.error();
    std::size_t filled = 0;
    for (std::size_t i = 0; i < png.idat_chunks; ++i) {
        auto chunk = reader.next();
        if (!chunk || !chunk.value()) return base::make_error("IDAT: cannot be read again");
        const std::span<const std::uint8_t> data = chunk.value()->data;
        if (data.size() > png.idat_bytes - filled) return base::make_error("IDAT: chunks changed size");
        if (!data.empty()) std::memcpy(joined->data() + filled, data.data(), data.size());
        filled += data.size();
    }
    return backend.inflate(joined->span().first(filled), scanlines);
}

std::optional<GammaTable> gamma_for(const PngStructure& png, const DecodeOptions& options) {
    if (!options.apply_gamma || png.gamma == 0) return std::nullopt;
    GammaTable table = make_gamma_table(png.gamma);
    if (is_identity(table)) return std::nullopt;
    return table;
}

// Lets `buffer` show `size` bytes: its own memory when that is large enough
// (contents left as they are: the decoder writes every byte it hands back),
// otherwise new memory, the old given back first.
base::Result<void> make_room(PixelBuffer& buffer, std::size_t size) {
    if (buffer.reuse(size)) return {};
    buffer = PixelBuffer{};
    auto fresh = PixelBuffer::allocate(size);
    if (!fresh) return fresh.error();
    buffer = std::move(fresh.value());
    return {};
}

base::Error bad_filter(std::uint8_t filter) {
    return base::make_error("IDAT: unknown filter type " + std::to_string(filter) + " on a scanline");
}

// A scanline with an unknown filter type stops the decode. The rest of the
// image data is still summed, so that damaged data is reported as such
// rather than as the odd filter byte it happened to produce.
base::Error bad_filter_or_checksum(std::uint8_t filter, const ZlibBackend& backend, std::uint32_t adler,
                                   std::span<const std::uint8_t> rest, std::uint32_t expected_adler) {
    if (backend.adler32(adler, rest) != expected_adler) return bad_adler32();
    return bad_filter(filter);
}

// 8-bit RGB, not interlaced: the scanlines are inflated into the RGB plane
// itself (sized one filter byte per row larger), and each row is unfiltered
// into its final place, sliding left by one byte per row above it. No second
// full-size buffer, no copy.
base::Result<void> decode_into_rgb_plane(const PngStructure& png, std::span<const std::uint8_t> file,
                                         const ZlibBackend& backend, const RowConverter& converter,
                                         const PixelBuffer& zero_row, Image& image) {
    const ImageHeader& header = png.header;
    const std::size_t stride = std::size_t{header.width} * 3;
    PixelBuffer& plane = image.rgb;
    if (auto room = make_room(plane, static_cast<std::size_t>(scanline_bytes(header))); !room) return room.error();
    const auto expected_adler = inflate_image_data(file, png, backend, plane.span());
    if (!expected_adler) return expected_adler.error();

    // Each scanline is summed just before it is unfiltered: the sum brings it
    // into the cache for the unfilter, and nothing has overwritten it yet
    // (the rows above slide only into the bytes before it). Runs of four
    // Average rows and pairs of Paeth rows are unfiltered together; all but
    // the last row's sources are copied aside first, as the rows below
    // slide over their ends.
    auto aside = PixelBuffer::allocate(3 * stride);
    if (!aside) return aside.error();
    std::uint8_t* base = plane.data();
    const auto filtered_row = [&](std::uint32_t y) { return base + y * (stride + 1); };
    const auto row_at = [&](std::uint32_t y) { return base + y * stride; };
    const auto finish = [&](std::uint32_t y) {
        converter.finish_in_place(row_at(y), header.width,
                                  image.has_alpha() ? image.alpha.data() + std::size_t{y} * header.width : nullptr);
    };
    const auto run_of = [&](std::uint32_t y, FilterType filter, std::uint32_t rows) {
        if (header.height - y < rows) return false;
        for (std::uint32_t k = 0; k < rows; ++k)
            if (filtered_row(y + k)[0] != static_cast<std::uint8_t>(filter)) return false;
        return true;
    };
    // Sources and results of `rows` rows from y, the sources of all but the
    // last one copied aside.
    const std::uint8_t* src[4];
    std::uint8_t* dst[4];
    const auto gather_rows = [&](std::uint32_t y, std::uint32_t rows) {
        for (std::uint32_t k = 0; k < rows; ++k) {
            src[k] = filtered_row(y + k) + 1;
            dst[k] = row_at(y + k);
            if (k + 1 < rows) {
                std::memcpy(aside->data() + k * stride, src[k], stride);
                src[k] = aside->data() + k * stride;
            }
        }
    };
    std::uint32_t adler = kAdlerStart;
    for (std::uint32_t y = 0; y < header.height;) {
        const std::uint8_t filter = filtered_row(y)[0];
        if (!is_filter_type(filter))
            return bad_filter_or_checksum(filter, backend, adler, plane.span().subspan(y * (stride + 1)),
                                          expected_adler.value());
        const std::uint8_t* prior = y == 0 ? zero_row.data() : row_at(y - 1);
        std::uint32_t rows = 1;
        if (run_of(y, FilterType::average, 4)) rows = 4;
        else if (run_of(y, FilterType::paeth, 2)) rows = 2;
        adler = backend.adler32(adler, {filtered_row(y), rows * (stride + 1)});
        if (rows == 1) {
            unfilter_row(static_cast<FilterType>(filter), filtered_row(y) + 1, row_at(y), prior, stride, 3);
        } else {
            gather_rows(y, rows);
            if (rows == 4) unfilter_average_rows4(src, dst, prior, stride, 3);
            else unfilter_paeth_rows2(src, dst, prior, stride, 3);
        }
        // Gamma is applied to a row once the row below has used it as prior.
        for (std::uint32_t r = y == 0 ? 0 : y - 1; r + 1 < y + rows; ++r) finish(r);
        y += rows;
    }
    if (adler != expected_adler.value()) return bad_adler32();
    finish(header.height - 1);
    plane.shrink(stride * header.height);
    return {};
}

// Every other format: inflate into a scanline buffer, unfilter each scanline
// in place and convert it into the output planes.
base::Result<void> decode_via_scanlines(const PngStructure& png, std::span<const std::uint8_t> file,
                                        const ZlibBackend& backend, const RowConverter& converter,
                                        const PixelBuffer& zero_row, Image& image) {
    const ImageHeader& header = png.header;
    auto scanlines = PixelBuffer::allocate(static_cast<std::size_t>(scanline_bytes(header)));
    if (!scanlines) return scanlines.error();
    const auto expected_adler = inflate_image_data(file, png, backend, scanlines->span());
    if (!expected_adler) return expected_adler.error();
    if (backend.adler32(kAdlerStart, scanlines->span()) != expected_adler.value()) return bad_adler32();
    if (auto room = make_room(image.rgb, std::size_t{header.width} * header.height * 3); !room) return room.error();

    const unsigned stride = header.filter_stride();
    std::uint8_t* cursor = scanlines->data();
    const PassList passes = passes_of(header);
    for (const Pass& pass : passes.view()) {
        if (pass.empty()) continue;
        const std::size_t row_bytes = header.row_bytes(pass.width);
        const std::uint8_t* prior = zero_row.data();
        for (std::uint32_t j = 0; j < pass.height; ++j) {
            const std::uint8_t filter = cursor[0];
            if (!is_filter_type(filter)) return bad_filter(filter);
            std::uint8_t* row = cursor + 1;
            unfilter_row(static_cast<FilterType>(filter), row, row, prior, row_bytes, stride);
            converter.convert({row, row_bytes}, pass.width, pass.x0, pass.dx, pass.y0 + j * pass.dy, image);
            prior = row;
            cursor += row_bytes + 1;
        }
    }
    return {};
}

// No picture, the memory kept for the next one.
void make_empty(Image& image) {
    image.width = 0;
    image.height = 0;
    image.rgb.shrink(0);
    image.alpha.shrink(0);
}

}  // namespace

base::Result<void> decode_into_with(std::span<const std::uint8_t> file, const DecodeOptions& options,
                                    const ZlibBackend& backend, Image& image) {
    make_empty(image);
    auto structure = read_structure(file, backend.crc32);
    if (!structure) return structure.error();
    const PngStructure& png = structure.value();
    const ImageHeader& header = png.header;

    // The header check keeps every size here within the documented bound, so
    // none of this arithmetic can overflow, even with a 32-bit size_t.
    const RowConverter converter(png, gamma_for(png, options));
    if (converter.has_alpha()) {
        if (auto room = make_room(image.alpha, std::size_t{header.width} * header.height); !room) return room.error();
    }
    // The scanline above the first one of each pass counts as zeros.
    auto zero_row = PixelBuffer::allocate(header.row_bytes(header.width));
    if (!zero_row) return zero_row.error();

    image.width = header.width;
    image.height = header.height;
    const auto decoded = RowConverter::scanlines_are_rgb8(header)
                             ? decode_into_rgb_plane(png, file, backend, converter, zero_row.value(), image)
                             : decode_via_scanlines(png, file, backend, converter, zero_row.value(), image);
    if (!decoded) {
        make_empty(image);
        return decoded.error();
    }
    return {};
}

base::Result<Image> decode_with(std::span<const std::uint8_t> file, const DecodeOptions& options,
                                const ZlibBackend& backend) {
    Image image;
    if (auto decoded = decode_into_with(file, options, backend, image); !decoded) return decoded.error();
    return image;
}

}  // namespace png
