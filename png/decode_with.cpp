#include "png/decode_with.h"

#include <cstring>
#include <optional>

#include "png/chunk_reader.h"
#include "png/gamma_table.h"
#include "png/png_structure.h"
#include "png/row_converter.h"
#include "png/unfilter.h"

namespace png {
namespace {

// Inflates the image data into `scanlines`. When the data is split over
// several IDAT chunks it is first joined into one temporary buffer; the
// compressed data is small next to the picture.
base::Result<void> inflate_image_data(std::span<const std::uint8_t> file, const PngStructure& png,
                                      Inflater inflater, std::span<std::uint8_t> scanlines) {
    ChunkReader reader(file);
    reader.seek(png.idat_offset);
    if (png.idat_chunks == 1) {
        auto chunk = reader.next();
        if (!chunk || !chunk.value()) return base::make_error("IDAT: cannot be read again");
        return inflater(chunk.value()->data, scanlines);
    }
    auto joined = PixelBuffer::allocate(png.idat_bytes);
    if (!joined) return joined.error();
    std::size_t filled = 0;
    for (std::size_t i = 0; i < png.idat_chunks; ++i) {
        auto chunk = reader.next();
        if (!chunk || !chunk.value()) return base::make_error("IDAT: cannot be read again");
        const std::span<const std::uint8_t> data = chunk.value()->data;
        if (data.size() > joined->size() - filled) return base::make_error("IDAT: chunks changed size");
        if (!data.empty()) std::memcpy(joined->data() + filled, data.data(), data.size());
        filled += data.size();
    }
    return inflater(joined->span().first(filled), scanlines);
}

std::optional<GammaTable> gamma_for(const PngStructure& png, const DecodeOptions& options) {
    if (!options.apply_gamma || png.gamma == 0) return std::nullopt;
    GammaTable table = make_gamma_table(png.gamma);
    if (is_identity(table)) return std::nullopt;
    return table;
}

}  // namespace

base::Result<Image> decode_with(std::span<const std::uint8_t> file, const DecodeOptions& options, Inflater inflater) {
    auto structure = read_structure(file);
    if (!structure) return structure.error();
    const PngStructure& png = structure.value();
    const ImageHeader& header = png.header;

    // The header check keeps every size below within the documented bound,
    // so none of this arithmetic can overflow, even with a 32-bit size_t.
    auto scanlines = PixelBuffer::allocate(static_cast<std::size_t>(scanline_bytes(header)));
    if (!scanlines) return scanlines.error();
    if (auto inflated = inflate_image_data(file, png, inflater, scanlines->span()); !inflated)
        return inflated.error();

    const RowConverter converter(png, gamma_for(png, options));
    const std::size_t pixels = std::size_t{header.width} * header.height;
    Image image;
    image.width = header.width;
    image.height = header.height;
    auto rgb = PixelBuffer::allocate(pixels * 3);
    if (!rgb) return rgb.error();
    image.rgb = std::move(rgb.value());
    if (converter.has_alpha()) {
        auto alpha = PixelBuffer::allocate(pixels);
        if (!alpha) return alpha.error();
        image.alpha = std::move(alpha.value());
    }

    // The scanline above the first one of each pass counts as zeros.
    auto zero_row = PixelBuffer::allocate(header.row_bytes(header.width));
    if (!zero_row) return zero_row.error();

    const unsigned stride = header.filter_stride();
    std::uint8_t* cursor = scanlines->data();
    const PassList passes = passes_of(header);
    for (const Pass& pass : passes.view()) {
        if (pass.empty()) continue;
        const std::size_t row_bytes = header.row_bytes(pass.width);
        std::span<const std::uint8_t> prior = zero_row->span().first(row_bytes);
        for (std::uint32_t j = 0; j < pass.height; ++j) {
            const std::uint8_t filter = cursor[0];
            if (!is_filter_type(filter))
                return base::make_error("IDAT: unknown filter type " + std::to_string(filter) + " on a scanline");
            const std::span<std::uint8_t> row(cursor + 1, row_bytes);
            unfilter_row(static_cast<FilterType>(filter), row, prior, stride);
            converter.convert(row, pass.width, pass.x0, pass.dx, pass.y0 + j * pass.dy, image);
            prior = row;
            cursor += row_bytes + 1;
        }
    }
    return image;
}

}  // namespace png
