/*
 * Turns the bytes of a PNG file back into pixels with plain per-byte code. split_chunks checks the
 * signature and cuts the file into chunks whose CRCs hold. decode builds on that: it reads the
 * dimensions from IHDR, joins and inflates the IDAT data, then rebuilds the rows from top to
 * bottom, because a filter may refer to the row above. Failures come back as error results, and
 * decode passes on those of split_chunks unchanged.
 */
#include "png_reader.h"

#include <zlib.h>

#include <cstdlib>

namespace picgen_test {
namespace {

std::uint32_t read_u32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Reference reconstruction straight from the PNG filter definitions.
int paeth(int a, int b, int c) {
    // Ties go to a, then b, then c. With a = 10, b = 20, c = 12, p is 18 and the distances are 8,
    // 2 and 6, so b is returned.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

base::Result<std::vector<Chunk>> split_chunks(const std::vector<std::uint8_t>& file) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin()))
        return base::make_error("bad signature");
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at < file.size()) {
        // Length, type and CRC take 12 bytes even when a chunk has no data. Passing this check
        // also keeps the subtraction in the data check from wrapping around.
        if (file.size() - at < 12) return base::make_error("truncated chunk header");
        const std::uint32_t length = read_u32(&file[at]);
        if (file.size() - at - 12 < length) return base::make_error("truncated chunk data");
        const std::uint8_t* type = &file[at + 4];
        const std::uint32_t stored_crc = read_u32(&file[at + 8 + length]);
        const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), type, length + 4));
        if (crc != stored_crc) return base::make_error("CRC mismatch in chunk " + std::string(type, type + 4));
        chunks.push_back({std::string(type, type + 4), std::vector<std::uint8_t>(type + 4, type + 4 + length)});
        at += 12 + length;
    }
    return chunks;
}

base::Result<DecodedPng> decode(const std::vector<std::uint8_t>& file) {
    auto chunks = split_chunks(file);
    if (!chunks) return chunks.error();
    DecodedPng png;
    png.chunks = chunks.value();
    if (png.chunks.empty() || png.chunks.front().type != "IHDR" || png.chunks.front().data.size() != 13) {
        return base::make_error("IHDR missing");
    }
    const auto& header = png.chunks.front().data;
    png.width = read_u32(&header[0]);
    png.height = read_u32(&header[4]);
    png.bit_depth = header[8];
    png.color_type = header[9];
    png.interlace = header[12];
    const std::size_t bpp = png.color_type == 6 ? 4 : 3;
    const std::size_t row_bytes = png.width * bpp;

    std::vector<std::uint8_t> stream;
    // The IDAT chunks carry one zlib stream that may be cut at any byte, so they are joined before
    // inflating.
    for (const Chunk& c : png.chunks)
        if (c.type == "IDAT") stream.insert(stream.end(), c.data.begin(), c.data.end());
    std::vector<std::uint8_t> raw((row_bytes + 1) * png.height);
    // Goes in as the buffer's capacity and comes out as the bytes written: surplus data fails in
    // the call, missing data in the size comparison.
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK ||
        raw_size != raw.size()) {
        return base::make_error("IDAT does not inflate to the expected size");
    }

    png.pixels.assign(row_bytes * png.height, 0);
    for (std::size_t y = 0; y < png.height; ++y) {
        const std::uint8_t filter = raw[y * (row_bytes + 1)];
        png.filter_types.push_back(filter);
        const std::uint8_t* in = &raw[y * (row_bytes + 1) + 1];
        std::uint8_t* out = &png.pixels[y * row_bytes];
        const std::uint8_t* up_row = y > 0 ? &png.pixels[(y - 1) * row_bytes] : nullptr;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            // Neighbours come from rebuilt bytes, not filtered ones; outside the picture they
            // count as zero.
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = up_row ? up_row[i] : 0;
            const int c = up_row && i >= bpp ? up_row[i - bpp] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = paeth(a, b, c); break;
            default: return base::make_error("unknown filter type");
            }
            // The sum wraps modulo 256: 10 + 250 is stored as 4.
            out[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return png;
}

}  // namespace picgen_test
