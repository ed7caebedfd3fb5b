/*
 * Encodes a raster as PNG bytes in memory and, separately, writes bytes to a file. encode_png
 * checks the size, buffer and options first, because compressed_scanlines reads rows by computed
 * offset without checking bounds. The pixels are then filtered and deflated row by row into one
 * stream, which is cut into chunks between the header and the end marker. Detected failures come
 * back as error results.
 */
#include "png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <string>

#include "row_filter.h"

namespace picgen {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The format stores width and height as 31-bit numbers.
constexpr std::uint32_t kMaxDimension = 0x7fffffffu;

// PNG stores integers with the highest byte first, whatever the host order: 3840 becomes 00 00 0F
// 00.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The array of five accepts a four-letter literal with its terminator, which the insert below
// leaves out.
void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // An index rather than a pointer, since the inserts may reallocate the vector.
    const std::size_t type_start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + type_start, static_cast<uInt>(out.size() - type_start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// Filters every row and deflates the result into one zlib stream.
base::Result<std::vector<std::uint8_t>> compressed_scanlines(const RasterImage& image, int level) {
    const std::size_t bpp = bytes_per_pixel(image.layout);
    const std::size_t row_bytes = static_cast<std::size_t>(image.width) * bpp;

    // Zeroed allocator fields make zlib use its own default allocation functions.
    z_stream stream{};
    // 15 window bits select a 32 KB window with the zlib wrapper that PNG requires; 9 is the
    // highest memory level.
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return base::make_error("zlib could not start a deflate stream");
    }
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(1u << 16);
    // One extra byte in front holds the filter number that a decoder reads before each row.
    std::vector<std::uint8_t> filtered(row_bytes + 1);
    std::vector<std::uint8_t> scratch(row_bytes);
    const std::vector<std::uint8_t> zero_row(row_bytes, 0);

    // A completely filled buffer means deflate may have more to deliver, so the loop runs until
    // some space is left. By then the input is used up, which lets the next row overwrite
    // filtered. A buffer error is not a failure here: it only means that no progress was possible,
    // as when the last call filled the buffer exactly.
    auto pump = [&](int flush) -> bool {
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            const int status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) return false;
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        return true;
    };

    bool ok = true;
    for (std::uint32_t y = 0; y < image.height && ok; ++y) {
        const std::span<const std::uint8_t> row(image.pixels.data() + y * row_bytes, row_bytes);
        const std::span<const std::uint8_t> previous =
            y == 0 ? std::span<const std::uint8_t>(zero_row)
                   : std::span<const std::uint8_t>(image.pixels.data() + (y - 1) * row_bytes, row_bytes);
        const RowFilter filter = choose_row_filter(previous, row, bpp, scratch);
        filtered[0] = static_cast<std::uint8_t>(filter);
        apply_row_filter(filter, previous, row, bpp, std::span<std::uint8_t>(filtered).subspan(1));
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(filtered.size());
        ok = pump(Z_NO_FLUSH);
    }
    // Adds no input, but writes out what deflate still holds along with the stream's checksum.
    ok = ok && pump(Z_FINISH);
    // Reached after a failed pump as well, so zlib's state is released either way.
    deflateEnd(&stream);
    if (!ok) return base::make_error("zlib failed while compressing the scanlines");
    return out;
}

}  // namespace

base::Result<std::vector<std::uint8_t>> encode_png(const RasterImage& image, const PngOptions& options) {
    if (image.width == 0 || image.height == 0 || image.width > kMaxDimension || image.height > kMaxDimension) {
        return base::make_error("picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                                " cannot be stored in a PNG");
    }
    // Widening before multiplying matters where size_t has 64 bits: 65536 x 65536 would wrap to 0
    // in 32 bits.
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * bytes_per_pixel(image.layout);
    if (image.pixels.size() != expected) {
        return base::make_error("pixel buffer holds " + std::to_string(image.pixels.size()) + " bytes, expected " +
                                std::to_string(expected));
    }
    // A zero chunk limit would keep the IDAT loop from ever advancing.
    if (options.max_idat_bytes == 0 || options.compression_level < 0 || options.compression_level > 9) {
        return base::make_error("PNG options out of range");
    }

    auto stream = compressed_scanlines(image, options.compression_level);
    if (!stream) return stream.error();

    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());

    std::vector<std::uint8_t> header;
    put_u32(header, image.width);
    put_u32(header, image.height);
    header.push_back(8);                                          // bits per channel
    header.push_back(image.layout == PixelLayout::Rgb8 ? 2 : 6);  // colour type: RGB or RGBA
    header.push_back(0);                                          // compression: deflate
    header.push_back(0);                                          // filtering: adaptive
    header.push_back(0);                                          // not interlaced
    put_chunk(png, "IHDR", header);

    if (options.gamma) {
        std::vector<std::uint8_t> gamma;
        put_u32(gamma, *options.gamma);
        put_chunk(png, "gAMA", gamma);
    }

    const std::vector<std::uint8_t>& data = stream.value();
    std::size_t offset = 0;
    // Cuts may fall anywhere, as decoders join the payloads. With the default limit, 2500000 bytes
    // become chunks of 1048576, 1048576 and 402848.
    do {
        const std::size_t take = std::min(options.max_idat_bytes, data.size() - offset);
        put_chunk(png, "IDAT", std::span<const std::uint8_t>(data.data() + offset, take));
        offset += take;
    } while (offset < data.size());

    put_chunk(png, "IEND", {});
    return png;
}

base::Result<void> write_binary_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return base::make_error("cannot open " + path.string() + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered data, so a late write error shows up only in the check after it.
    file.close();
    if (!file) return base::make_error("failed writing " + path.string());
    return {};
}

}  // namespace picgen
