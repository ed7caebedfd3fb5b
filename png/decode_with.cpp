// The decode, step by step:
//   1. read_structure() walks the chunks and keeps the header, palette,
//      transparency, gamma and where the image data lies;
//   2. the output planes are made ready (make_room) and a RowConverter set
//      up for the pixel format and gamma;
//   3. the image data is inflated (inflate_image_data), into the RGB plane
//      itself for 8-bit RGB (decode_into_rgb_plane), into a scanline buffer
//      for every other format (decode_via_scanlines);
//   4. each scanline is unfiltered and turned into the output's pixels; the
//      scanlines' sum is held against the Adler-32 the stream ends with.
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

base::Error idat_unreadable() { return base::make_error("IDAT: cannot be read again"); }

// Joins the data of the `png.idat_chunks` IDAT chunks at `reader` into one
// buffer. Mapped memory on its own, given back to the system as soon as the
// data is inflated: a block from the C heap could stay with the thread's
// arena after the decode, when the program is at its largest.
base::Result<PixelBuffer> join_idat_chunks(ChunkReader& reader, const PngStructure& png) {
    auto joined = PixelBuffer::allocate(png.idat_bytes);
    if (!joined) return joined.error();
    std::size_t filled = 0;
    for (std::size_t i = 0; i < png.idat_chunks; ++i) {
        auto chunk = reader.next();
        if (!chunk || !chunk.value()) return idat_unreadable();
        const std::span<const std::uint8_t> data = chunk.value()->data;
        if (data.size() > png.idat_bytes - filled) return base::make_error("IDAT: chunks changed size");
        if (!data.empty()) std::memcpy(joined->data() + filled, data.data(), data.size());
        filled += data.size();
    }
    joined->shrink(filled);
    return joined;
}

// Inflates the image data into `scanlines` and returns the Adler-32 the
// stream ends with, still to be compared. Data split over several IDAT
// chunks is first joined into one temporary buffer; the compressed data is
// small next to the picture.
base::Result<std::uint32_t> inflate_image_data(std::span<const std::uint8_t> file, const PngStructure& png,
                                               const ZlibBackend& backend, std::span<std::uint8_t> scanlines) {
    ChunkReader reader(file, nullptr);  // the CRCs were checked when the structure was read
    reader.seek(png.idat_offset);
    if (png.idat_chunks == 1) {
        auto chunk = reader.next();
        if (!chunk || !chunk.value()) return idat_unreadable();
        return backend.inflate(chunk.value()->data, scanlines);
    }
    const auto joined = join_idat_chunks(reader, png);
    if (!joined) return joined.error();
    return backend.inflate(joined->span(), scanlines);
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

// The RGB plane of an 8-bit RGB picture that is not interlaced, holding its
// inflated scanlines, which are unfiltered one after the other into their
// final places. Filtered scanline y (its filter byte, then `stride` bytes)
// lies where the inflater put it, at y * (stride + 1); finished row y goes
// to y * stride, sliding left by one byte per row above it.
//
// Each scanline is summed just before it is unfiltered: the sum brings it
// into the cache for the unfilter, and nothing has overwritten it yet (the
// rows above slide only into the bytes before it).
class RgbPlaneRows {
public:
    // `aside` holds three rows: the sources copied out of the way of a run.
    RgbPlaneRows(const ImageHeader& header, const RowConverter& converter, const ZlibBackend& backend,
                 const PixelBuffer& zero_row, std::uint8_t* aside, Image& image)
        : converter_(converter),
          backend_(backend),
          scanlines_(image.rgb.span()),
          zero_row_(zero_row.data()),
          aside_(aside),
          alpha_(image.has_alpha() ? image.alpha.data() : nullptr),
          width_(header.width),
          height_(header.height),
          stride_(std::size_t{header.width} * 3) {}

    // Unfilters and finishes every row, and checks the sum of the scanlines
    // against `expected_adler`, the one the stream ended with.
    base::Result<void> unfilter_all(std::uint32_t expected_adler) {
        std::uint32_t adler = kAdlerStart;
        for (std::uint32_t y = 0; y < height_;) {
            const std::uint8_t filter = filtered_row(y)[0];
            if (!is_filter_type(filter))
                return bad_filter_or_checksum(filter, backend_, adler, scanlines_from(y), expected_adler);
            const std::uint32_t rows = rows_unfiltered_together(y);
            adler = backend_.adler32(adler, {filtered_row(y), rows * (stride_ + 1)});
            if (rows == 1) unfilter_one(y, static_cast<FilterType>(filter));
            else unfilter_run(y, rows);
            // Gamma is applied to a row once the row below has used it as prior.
            finish_rows(y == 0 ? 0 : y - 1, y + rows - 1);
            y += rows;
        }
        if (adler != expected_adler) return bad_adler32();
        finish_rows(height_ - 1, height_);
        return {};
    }

private:
    std::uint8_t* filtered_row(std::uint32_t y) const { return scanlines_.data() + y * (stride_ + 1); }
    std::uint8_t* finished_row(std::uint32_t y) const { return scanlines_.data() + y * stride_; }
    std::span<const std::uint8_t> scanlines_from(std::uint32_t y) const {
        return scanlines_.subspan(y * (stride_ + 1));
    }
    // The scanline above the first one counts as zeros.
    const std::uint8_t* prior_of(std::uint32_t y) const { return y == 0 ? zero_row_ : finished_row(y - 1); }

    // Runs of four Average rows and pairs of Paeth rows are unfiltered
    // together; any other row on its own.
    std::uint32_t rows_unfiltered_together(std::uint32_t y) const {
        if (starts_run(y, FilterType::average, 4)) return 4;
        if (starts_run(y, FilterType::paeth, 2)) return 2;
        return 1;
    }

    // True when the `rows` scanlines from y exist and all have `filter`.
    bool starts_run(std::uint32_t y, FilterType filter, std::uint32_t rows) const {
        if (height_ - y < rows) return false;
        for (std::uint32_t k = 0; k < rows; ++k)
            if (filtered_row(y + k)[0] != static_cast<std::uint8_t>(filter)) return false;
        return true;
    }

    void unfilter_one(std::uint32_t y, FilterType filter) {
        unfilter_row(filter, filtered_row(y) + 1, finished_row(y), prior_of(y), stride_, 3);
    }

    // A run of four Average rows or two Paeth rows from y. Each row below
    // the first slides over the end of the source of the row above it, so
    // the sources of all but the last row are copied aside first.
    void unfilter_run(std::uint32_t y, std::uint32_t rows) {
        const std::uint8_t* src[4];
        std::uint8_t* dst[4];
        for (std::uint32_t k = 0; k < rows; ++k) {
            src[k] = filtered_row(y + k) + 1;
            dst[k] = finished_row(y + k);
            if (k + 1 < rows) {
                std::memcpy(aside_ + k * stride_, src[k], stride_);
                src[k] = aside_ + k * stride_;
            }
        }
        if (rows == 4) unfilter_average_rows4(src, dst, prior_of(y), stride_, 3);
        else unfilter_paeth_rows2(src, dst, prior_of(y), stride_, 3);
    }

    // Rows first .. end - 1, unfiltered and no longer needed as a prior:
    // their alpha rows set from tRNS and their samples mapped through gamma.
    void finish_rows(std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y)
            converter_.finish_in_place(finished_row(y), width_, alpha_ ? alpha_ + std::size_t{y} * width_ : nullptr);
    }

    const RowConverter& converter_;
    const ZlibBackend& backend_;
    std::span<std::uint8_t> scanlines_;
    const std::uint8_t* zero_row_;
    std::uint8_t* aside_;
    std::uint8_t* alpha_;  // nullptr when the picture has no alpha
    std::uint32_t width_;
    std::uint32_t height_;
    std::size_t stride_;  // bytes of a finished row
};

// 8-bit RGB, not interlaced: the scanlines are inflated into the RGB plane
// itself (sized one filter byte per row larger) and unfiltered into their
// final places (RgbPlaneRows). No second full-size buffer, no copy.
base::Result<void> decode_into_rgb_plane(const PngStructure& png, std::span<const std::uint8_t> file,
                                         const ZlibBackend& backend, const RowConverter& converter,
                                         const PixelBuffer& zero_row, Image& image) {
    const ImageHeader& header = png.header;
    const std::size_t stride = std::size_t{header.width} * 3;
    if (auto room = make_room(image.rgb, static_cast<std::size_t>(scanline_bytes(header))); !room) return room.error();
    const auto expected_adler = inflate_image_data(file, png, backend, image.rgb.span());
    if (!expected_adler) return expected_adler.error();
    auto aside = PixelBuffer::allocate(3 * stride);
    if (!aside) return aside.error();
    RgbPlaneRows rows(header, converter, backend, zero_row, aside->data(), image);
    if (auto unfiltered = rows.unfilter_all(expected_adler.value()); !unfiltered) return unfiltered.error();
    image.rgb.shrink(stride * header.height);
    return {};
}

// Unfilters the `pass.height` scanlines of one pass at `scanlines` in place
// and converts each into the output planes.
base::Result<void> unfilter_and_convert_pass(const ImageHeader& header, const Pass& pass, std::uint8_t* scanlines,
                                             const RowConverter& converter, const PixelBuffer& zero_row, Image& image) {
    const unsigned stride = header.filter_stride();
    const std::size_t row_bytes = header.row_bytes(pass.width);
    const std::uint8_t* prior = zero_row.data();  // the scanline above the first one counts as zeros
    std::uint8_t* cursor = scanlines;
    for (std::uint32_t j = 0; j < pass.height; ++j) {
        const std::uint8_t filter = cursor[0];
        if (!is_filter_type(filter)) return bad_filter(filter);
        std::uint8_t* row = cursor + 1;
        unfilter_row(static_cast<FilterType>(filter), row, row, prior, row_bytes, stride);
        converter.convert({row, row_bytes}, pass.width, pass.x0, pass.dx, pass.y0 + j * pass.dy, image);
        prior = row;
        cursor += row_bytes + 1;
    }
    return {};
}

// Every other format: inflate into a scanline buffer, check its sum, then
// unfilter and convert it pass by pass.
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

    std::uint8_t* cursor = scanlines->data();
    const PassList passes = passes_of(header);
    for (const Pass& pass : passes.view()) {
        if (pass.empty()) continue;  // an empty pass has no scanlines at all
        if (auto done = unfilter_and_convert_pass(header, pass, cursor, converter, zero_row, image); !done)
            return done.error();
        cursor += pass.height * (header.row_bytes(pass.width) + 1);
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
    if (!zero_row) {
        make_empty(image);  // nor the alpha plane made above
        return zero_row.error();
    }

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
