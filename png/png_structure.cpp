/*
 * Walks the chunks of a PNG file once, enforces their order and collects the header, palette,
 * transparency, gamma and the place of the image data. read_structure drives the loop and hands
 * PLTE, tRNS and gAMA to the take_ functions, which consult the order flags in Progress. Image
 * data is only located and counted here, not inflated or copied. An error ends the walk at once,
 * while misplaced or malformed tRNS and gAMA chunks are skipped.
 */
#include "png/png_structure.h"

#include <algorithm>
#include <optional>

#include "png/byte_order.h"
#include "png/chunk_reader.h"

namespace png {
namespace {

constexpr std::uint32_t kIHDR = chunk_type("IHDR");
constexpr std::uint32_t kPLTE = chunk_type("PLTE");
constexpr std::uint32_t kIDAT = chunk_type("IDAT");
constexpr std::uint32_t kIEND = chunk_type("IEND");
constexpr std::uint32_t kTRNS = chunk_type("tRNS");
constexpr std::uint32_t kGAMA = chunk_type("gAMA");

// What has been seen so far, for the order rules.
struct Progress {
    // Set only for a PLTE that was accepted, not for one that was skipped.
    bool have_palette_chunk = false;
    bool in_idat_run = false;  // the previous chunk was IDAT
    bool have_idat = false;    // the first IDAT run has started
    bool have_gamma_chunk = false;
};

base::Result<void> take_palette(const Chunk& chunk, PngStructure& png, Progress& progress) {
    const bool palette_image = png.header.color_type == ColorType::palette;
    // Tested before the IDAT rule, so a second PLTE is an error even after the image data, while a
    // first one there is skipped.
    if (progress.have_palette_chunk) return base::make_error("PLTE: duplicate chunk");
    if (progress.have_idat) return {};  // after IDAT: too late to matter (palette images failed earlier)
    const ColorType type = png.header.color_type;
    if (type == ColorType::gray || type == ColorType::gray_alpha) return {};  // meaningless for gray
    const std::size_t length = chunk.data.size();
    if (length == 0) return base::make_error("PLTE: empty palette");
    if (length % 3 != 0 || length > std::size_t{3} * 256) {
        // Outside palette images the palette is not needed for the pixels, so a bad length only
        // drops the chunk.
        if (palette_image) return base::make_error("PLTE: invalid length " + std::to_string(length));
        return {};
    }
    progress.have_palette_chunk = true;
    unsigned entries = static_cast<unsigned>(length / 3);
    // A pixel cannot index beyond its bit depth: at depth 2 only the first 4 entries of a longer
    // palette are kept.
    if (palette_image) entries = std::min(entries, 1u << png.header.bit_depth);
    for (unsigned i = 0; i < entries; ++i) {
        const std::uint8_t* p = chunk.data.data() + std::size_t{3} * i;
        png.palette[i] = Rgb8{p[0], p[1], p[2]};
    }
    png.palette_size = entries;
    return {};
}

void take_transparency(const Chunk& chunk, PngStructure& png, const Progress& progress) {
    if (progress.have_idat || png.has_transparency) return;  // out of place or duplicate
    const std::span<const std::uint8_t> d = chunk.data;
    switch (png.header.color_type) {
    case ColorType::palette:
        // A list shorter than the palette is fine: with 3 bytes for 16 colours, entries 3 to 15
        // keep the 255 that read_structure filled in.
        if (d.empty() || d.size() > png.palette_size) return;
        std::copy(d.begin(), d.end(), png.palette_alpha.begin());
        break;
    case ColorType::gray:
        if (d.size() != 2) return;
        png.transparent_color.gray = read_be16(d.data());
        break;
    case ColorType::rgb:
        if (d.size() != 6) return;
        png.transparent_color.red = read_be16(d.data());
        png.transparent_color.green = read_be16(d.data() + 2);
        png.transparent_color.blue = read_be16(d.data() + 4);
        break;
    case ColorType::gray_alpha:
    case ColorType::rgba: return;  // these already carry alpha
    }
    png.has_transparency = true;
}

void take_gamma(const Chunk& chunk, PngStructure& png, Progress& progress) {
    if (progress.have_idat || progress.have_palette_chunk || progress.have_gamma_chunk) return;
    // Leaves the flag unset, so a gAMA of the wrong length does not block a later good one.
    if (chunk.data.size() != 4) return;
    progress.have_gamma_chunk = true;
    png.gamma = read_be32(chunk.data.data());  // 0 means "no gamma"
}

}  // namespace

base::Result<PngStructure> read_structure(std::span<const std::uint8_t> file, Crc32Function crc32) {
    if (auto sig = check_signature(file); !sig) return sig.error();
    PngStructure png;
    png.palette_alpha.fill(255);
    Progress progress;
    ChunkReader reader(file, crc32);
    bool first = true;
    for (;;) {
        // Taken before next() moves on, so that idat_offset marks the start of the first IDAT
        // chunk.
        const std::size_t chunk_offset = reader.offset();
        auto next = reader.next();
        if (!next) return next.error();
        if (!next.value()) {
            if (first) return base::make_error("file has no chunks (IHDR missing)");
            return base::make_error("file ends before IEND");
        }
        const Chunk& chunk = *next.value();
        if (!chunk.crc_ok) {
            if (chunk.critical()) return base::make_error(chunk.name() + ": CRC mismatch");
            // A dropped chunk still interrupts a run of IDAT, as an intact one would: IDAT chunks
            // after the break are ignored.
            progress.in_idat_run = false;
            continue;  // a damaged ancillary chunk is dropped
        }
        if (first) {
            if (chunk.type != kIHDR) return base::make_error("IHDR missing: first chunk is " + chunk.name());
            auto header = parse_image_header(chunk.data);
            if (!header) return header.error();
            png.header = header.value();
            first = false;
            continue;
        }

        // The run ends with each chunk unless the IDAT case sets the flag again. In the order
        // IDAT, IDAT, tEXt, IDAT the first two are counted and the last is ignored.
        const bool was_in_idat_run = progress.in_idat_run;
        progress.in_idat_run = false;
        switch (chunk.type) {
        case kIHDR: return base::make_error("IHDR: duplicate chunk");
        case kPLTE:
            if (auto r = take_palette(chunk, png, progress); !r) return r.error();
            break;
        case kIDAT:
            if (png.header.color_type == ColorType::palette && !progress.have_palette_chunk)
                return base::make_error("PLTE missing before IDAT for a palette image");
            if (!progress.have_idat) {
                progress.have_idat = true;
                png.idat_offset = chunk_offset;
            } else if (!was_in_idat_run) {
                break;  // a later, separate run of IDAT: ignored
            }
            progress.in_idat_run = true;
            ++png.idat_chunks;
            png.idat_bytes += chunk.data.size();
            break;
        case kIEND:
            if (!progress.have_idat) return base::make_error("IEND before any IDAT (no image data)");
            // The only successful way out; whatever follows IEND is not read.
            return png;
        case kTRNS: take_transparency(chunk, png, progress); break;
        case kGAMA: take_gamma(chunk, png, progress); break;
        default:
            if (chunk.critical()) return base::make_error("unknown critical chunk " + chunk.name());
            break;  // ancillary chunks that do not change the picture
        }
    }
}

}  // namespace png
