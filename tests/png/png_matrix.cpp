/*
 * Generates the PNG files that the matrix tests feed to both decoders. A MatrixPicture describes a
 * file; from it come repeatable samples, then packed and filtered scanlines, then a zlib stream
 * that write_matrix_png() wraps in chunks. The good files go through combinations of format, size,
 * interlacing, filter and optional chunks. The damaged ones take a few such files apart into
 * chunks, change one thing at a time and put them together again. No state is kept between calls,
 * so a picture gives the same bytes each time.
 */
#include "png_matrix.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace png_test {
namespace {

int channels_of(std::uint8_t color_type) {
    switch (color_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;  // gray, palette
    }
}

// xorshift32: samples that look random to the filters and the compressor.
struct Random {
    // Must not be zero, since shifts and xors would keep it at zero for good. The constants added
    // to the seeds below make a picture seed of 0 start at a nonzero state.
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

struct Samples {
    // Row by row, with the channels of a pixel side by side; palette pictures hold indices here.
    std::vector<std::uint16_t> values;  // width * height * channels
    std::uint16_t key[3] = {0, 0, 0};   // the tRNS key, when there is one
};

// Depends on nothing but the picture, so write_matrix_png() and matrix_scanlines() get the same
// samples from separate calls.
Samples make_samples(const MatrixPicture& p) {
    const int channels = channels_of(p.color_type);
    // Palette indices stay below the number of entries, even where the bit depth could hold larger
    // ones. At 16 bits the limit is 65536, which is why it needs more than 16 bits itself.
    const std::uint32_t limit = p.color_type == 3 ? static_cast<std::uint32_t>(p.palette_entries) : (1u << p.bit_depth);
    Random random{p.seed * 2654435761u + 1};
    Samples s;
    s.values.resize(std::size_t{p.width} * p.height * channels);
    for (auto& v : s.values) v = static_cast<std::uint16_t>(random.next() % limit);
    if (p.color_key && s.values.size() >= static_cast<std::size_t>(channels)) {
        // The key is the first pixel; every third pixel is made to match it,
        // and for 16 bits the pixel after each match differs only in its low
        // byte, which must not match.
        for (int c = 0; c < channels; ++c) s.key[c] = s.values[c];
        const std::size_t pixels = std::size_t{p.width} * p.height;
        for (std::size_t i = 0; i < pixels; i += 3) {
            // Pixels 0, 3, 6 and so on get the key; at 16 bits pixels 1, 4, 7 become near misses,
            // and 2, 5, 8 keep their random values.
            for (int c = 0; c < channels; ++c) s.values[i * channels + c] = s.key[c];
            if (p.bit_depth == 16 && i + 1 < pixels)
                for (int c = 0; c < channels; ++c)
                    s.values[(i + 1) * channels + c] = static_cast<std::uint16_t>(s.key[c] ^ 0x0001);
        }
    }
    return s;
}

// One row of pixels x0, x0 + dx, ... of row y, packed as the file holds it.
Bytes pack_row(const MatrixPicture& p, const Samples& s, std::uint32_t y, std::uint32_t x0, std::uint32_t dx) {
    const int channels = channels_of(p.color_type);
    Bytes row;
    // `acc` collects samples of less than 8 bits and `bits` counts how many bits it holds.
    unsigned bits = 0, acc = 0;
    for (std::uint32_t x = x0; x < p.width; x += dx) {
        for (int c = 0; c < channels; ++c) {
            const std::uint16_t v = s.values[(std::size_t{y} * p.width + x) * channels + c];
            if (p.bit_depth == 16) {
                row.push_back(static_cast<std::uint8_t>(v >> 8));
                row.push_back(static_cast<std::uint8_t>(v));
            } else if (p.bit_depth == 8) {
                row.push_back(static_cast<std::uint8_t>(v));
            } else {
                // Earlier samples move up, so the leftmost pixel ends in the high bits: 0, 1, 2, 3
                // at 2 bits become 0x1B. The depths 1, 2 and 4 divide 8, so `bits` meets 8 exactly
                // and no sample straddles two bytes.
                acc = (acc << p.bit_depth) | v;
                bits += p.bit_depth;
                if (bits == 8) {
                    row.push_back(static_cast<std::uint8_t>(acc));
                    bits = acc = 0;
                }
            }
        }
    }
    // A row that ends inside a byte is padded with zero bits at the low end: the 1-bit samples 1,
    // 0, 1 give 5, shifted by 5 to 0xA0. The next row then starts on a new byte.
    if (bits) row.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
    return row;
}

// Picks the neighbour nearest to a + b - c, and on a tie prefers a, then b, then c. A decoder must
// use the same order: for a = 6, b = 3, c = 4 the estimate is 5, a and c are both 1 away, and the
// answer is 6.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Appends filter byte and filtered row; `prior` is the previous row of the
// same pass (empty for the first).
void append_filtered(Bytes& out, int type, const Bytes& row, const Bytes& prior, std::size_t bpp) {
    out.push_back(static_cast<std::uint8_t>(type));
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The byte at the same place in the pixel to the left; the first pixel has none and counts
        // as 0.
        const int a = i >= bpp ? row[i - bpp] : 0;
        // Rows of one pass have the same length, so `prior` can be indexed by any position in
        // `row`.
        const int b = prior.empty() ? 0 : prior[i];
        const int c = i >= bpp && !prior.empty() ? prior[i - bpp] : 0;
        int predicted = 0;
        switch (type) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        // The sum is made in int, so it does not wrap at 256: 200 and 100 average to 150.
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: break;
        }
        // The difference is kept modulo 256: 5 with a prediction of 10 is stored as 251, and the
        // decoder's 251 + 10 wraps back to 5.
        out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
    }
}

Bytes scanlines_of(const MatrixPicture& p, const Samples& s) {
    // The distance in bytes to the left neighbour, for the filters. It is 6 for 16-bit RGB, and
    // for pixels smaller than a byte the division gives 0, which is raised to 1.
    const std::size_t bpp = std::max<std::size_t>(1, channels_of(p.color_type) * p.bit_depth / 8);
    struct Pass {
        std::uint32_t x0, y0, dx, dy;
    };
    // First column and row, then the steps between columns and rows, in the order the passes stand
    // in the file. An image without interlacing is handled as one pass that takes every pixel.
    static const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const Pass whole[] = {{0, 0, 1, 1}};
    Bytes out;
    for (const Pass& pass : p.interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(whole)) {
        // A pass without pixels adds nothing, not even filter bytes. A 3 x 2 picture skips passes
        // 2, 3 and 5, which start at column 4, row 4 and row 2.
        if (pass.x0 >= p.width || pass.y0 >= p.height) continue;
        // Starts empty for each pass, because filters must not look back into the pass before.
        Bytes prior;
        int k = 0;
        for (std::uint32_t y = pass.y0; y < p.height; y += pass.dy, ++k) {
            const Bytes row = pack_row(p, s, y, pass.x0, pass.dx);
            // The filter type moves on with each row and starts afresh in each pass: a first
            // filter of 3 gives 3, 4, 0, 1, 2, 3 and so on.
            append_filtered(out, (p.first_filter + k) % 5, row, prior, bpp);
            prior = row;
        }
    }
    return out;
}

Bytes palette_of(const MatrixPicture& p) {
    Bytes plte;
    Random random{p.seed * 7919u + 3};
    for (int i = 0; i < p.palette_entries * 3; ++i) plte.push_back(static_cast<std::uint8_t>(random.next()));
    return plte;
}

Bytes transparency_of(const MatrixPicture& p, const Samples& s) {
    if (p.color_type == 3) {
        Bytes alpha;
        // The values run 1, 38, 75 and wrap at 256, so entry 7 gets 260 - 256 = 4. As 37 is odd,
        // no two of up to 256 entries share an alpha value, and a lookup that is off by one shows.
        for (int i = 0; i < p.palette_alpha_entries; ++i) alpha.push_back(static_cast<std::uint8_t>(i * 37 + 1));
        return alpha;
    }
    // Key samples take 16 bits each in the file, whatever the bit depth: one for gray, three for
    // truecolour.
    return p.color_type == 0 ? be16s({s.key[0]}) : be16s({s.key[0], s.key[1], s.key[2]});
}

// Optional features add to the name only when they are set, so a failing test tells how its file
// was made.
std::string picture_name(const MatrixPicture& p) {
    std::string name = "c" + std::to_string(p.color_type) + "-d" + std::to_string(p.bit_depth) + "-i" +
                       (p.interlaced ? "1" : "0") + "-" + std::to_string(p.width) + "x" + std::to_string(p.height) +
                       "-f" + std::to_string(p.first_filter);
    if (p.color_type == 3) name += "-plte" + std::to_string(p.palette_entries);
    if (p.palette_alpha_entries) name += "-trns" + std::to_string(p.palette_alpha_entries);
    if (p.color_key) name += "-key";
    if (p.gamma) name += "-gama" + std::to_string(p.gamma);
    if (!p.idat_split.empty()) {
        // These are the sizes asked for; write_matrix_png() cuts a size that goes past the end of
        // the stream.
        name += "-split";
        for (std::size_t n : p.idat_split) name += "_" + std::to_string(n);
    }
    if (p.empty_idat_between) name += "-emptyidat";
    if (p.text_chunk) name += "-text";
    return name;
}

// ---- Chunk surgery for the damaged variants ----

struct Chunk {
    // Length and CRC are not stored, because file_of() works both out again from type and data.
    std::string type;
    Bytes data;
};

// Expects a well-formed file such as write_matrix_png() makes, since each length is used as it
// stands. It starts behind the 8 signature bytes, and 12 is what a chunk takes besides its data:
// length, type and CRC.
std::vector<Chunk> chunks_of(const Bytes& file) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) |
                                     (std::uint32_t{file[at + 2]} << 8) | file[at + 3];
        Chunk c;
        c.type.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        c.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    return chunks;
}

// Gives every chunk a right CRC, also one whose data was changed. A variant that needs a wrong CRC
// has to patch the bytes afterwards.
Bytes file_of(const std::vector<Chunk>& chunks) {
    PngBuilder b;
    for (const Chunk& c : chunks) b.chunk(c.type, c.data);
    return b.bytes();
}

// Where chunk `index` starts in the file written by file_of().
std::size_t offset_of(const std::vector<Chunk>& chunks, std::size_t index) {
    std::size_t at = 8;
    for (std::size_t i = 0; i < index; ++i) at += 12 + chunks[i].data.size();
    return at;
}

// Overwrites four bytes in place and leaves any CRC as it was.
void put_be32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    const Bytes b = be32(v);
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A zlib stream with a fixed header check for the given CMF/FLG bytes.
Bytes with_zlib_header(Bytes stream, std::uint8_t cmf, std::uint8_t flg_high_bits) {
    stream[0] = cmf;
    // The top three bits, the compression level and the dictionary flag, are kept; the low five
    // are the check, worked out next.
    std::uint8_t flg = flg_high_bits & 0xE0;
    // zlib wants CMF * 256 + FLG to be a multiple of 31. For 0x78 and 0x80 the remainder is 3, so
    // 28 is added and FLG becomes 0x9C. The outer % 31 adds 0, not 31, when the sum already fits.
    flg = static_cast<std::uint8_t>(flg + (31 - (cmf * 256u + flg) % 31) % 31);
    stream[1] = flg;
    return stream;
}

struct Damage {
    std::vector<MatrixFile>& out;
    std::string base;

    void add(const std::string& what, Bytes bytes) {
        // The patterns of the listed differences in matrix_test.cpp match these names, so a
        // variant renamed here may need its pattern changed there.
        out.push_back({"damaged/" + base + "/" + what, std::move(bytes)});
    }
};

// Relies on IHDR being the first chunk and IEND the last, as write_matrix_png() leaves them.
// Variants are made from fresh copies of `original` or `chunks`, so that one kind of damage does
// not leak into the next.
void add_damaged(std::vector<MatrixFile>& out, const std::string& base_name, const MatrixPicture& picture) {
    const Bytes original = write_matrix_png(picture);
    const std::vector<Chunk> chunks = chunks_of(original);
    Damage d{out, base_name};

    // Truncations: at every byte.
    for (std::size_t n = 0; n < original.size(); ++n)
        d.add("truncated-" + std::to_string(n),
              Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n)));

    // Trailing bytes after IEND.
    {
        Bytes extra = original;
        // Reads like the start of another chunk, with length 0 and type "junk", that breaks off
        // before its CRC.
        extra.insert(extra.end(), {0, 0, 0, 0, 'j', 'u', 'n', 'k'});
        d.add("bytes-after-iend", extra);
    }

    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Chunk& c = chunks[i];
        // The index keeps chunks of the same type apart, as in 3IDAT and 4IDAT.
        const std::string tag = std::to_string(i) + c.type;
        const std::size_t at = offset_of(chunks, i);

        // A flipped bit in the length, the type, the data (first, middle and
        // last byte; CRC left as it was and CRC fixed) and the CRC.
        for (std::size_t bit : {0, 7, 31}) {
            Bytes b = original;
            // Bits are counted from the file's first length byte, the most significant one. Bit 0
            // therefore changes the length by 2^24, bit 7 by 2^31, and bit 31 by only 128.
            b[at + bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            d.add(tag + "-length-bit" + std::to_string(bit), b);
        }
        for (std::size_t bit : {5, 12}) {  // bit 5 of a type byte: its letter's case
            Bytes b = original;
            // Bit 5 turns IHDR into iHDR, and a small first letter marks a chunk that a decoder
            // may skip. Bit 12 changes the second letter: IDAT becomes ITAT. The CRC covers the
            // type and is now stale.
            b[at + 4 + bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            d.add(tag + "-type-bit" + std::to_string(bit), b);
        }
        if (!c.data.empty()) {
            const std::size_t positions[] = {0, c.data.size() / 2, c.data.size() - 1};
            for (std::size_t pos : positions) {
                for (int fix = 0; fix < 2; ++fix) {
                    std::vector<Chunk> changed = chunks;
                    changed[i].data[pos] ^= 0x10;
                    Bytes b = file_of(changed);
                    // file_of() has just written a CRC that fits the changed data. The stale
                    // variant puts back the one from the original type and data, hence the 4 bytes
                    // more than the data.
                    if (!fix)
                        put_be32(b, at + 8 + c.data.size(),
                                 static_cast<std::uint32_t>(
                                     crc32(0, original.data() + at + 4, static_cast<uInt>(c.data.size() + 4))));
                    d.add(tag + "-data" + std::to_string(pos) + (fix ? "-crc-fixed" : "-crc-stale"), b);
                }
            }
        }
        {
            Bytes b = original;
            b[at + 8 + c.data.size() + 3] ^= 0x01;
            d.add(tag + "-crc-bit0", b);
        }

        // Wrong lengths (the bytes after it stay as they were).
        for (std::int64_t delta : {-1, 1}) {
            // For an empty chunk, length -1 would wrap to 0xFFFFFFFF, which is among the lengths
            // tried below.
            if (c.data.empty() && delta < 0) continue;
            Bytes b = original;
            // One too few makes a reader take the last data byte for the start of the CRC; one too
            // many makes it take the first CRC byte for data. Either way what follows is read one
            // byte out of step.
            put_be32(b, at, static_cast<std::uint32_t>(static_cast<std::int64_t>(c.data.size()) + delta));
            d.add(tag + "-length" + (delta < 0 ? "-minus1" : "-plus1"), b);
        }
        // The first is the largest length PNG allows; the other two are beyond the limit.
        for (std::uint32_t length : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            Bytes b = original;
            put_be32(b, at, length);
            d.add(tag + "-length-" + std::to_string(length), b);
        }

        // The chunk left out, and the chunk twice.
        {
            std::vector<Chunk> changed = chunks;
            changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
            d.add(tag + "-missing", file_of(changed));
        }
        {
            std::vector<Chunk> changed = chunks;
            changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(i), c);
            d.add(tag + "-twice", file_of(changed));
        }
    }

    // Gives the first chunk of the type, or -1 when the picture has none, which the order variants
    // below test for.
    auto index_of = [&](std::string_view type) {
        for (std::size_t i = 0; i < chunks.size(); ++i)
            if (chunks[i].type == type) return static_cast<std::ptrdiff_t>(i);
        return std::ptrdiff_t{-1};
    };
    // Byte positions in the IHDR data: width at 0, height at 4, then depth at 8, colour type 9,
    // compression 10, filter 11 and interlace 12. file_of() makes the CRC fit, so only the field
    // itself can be the reason to refuse.
    auto with_header = [&](std::size_t byte, std::uint8_t value) {
        std::vector<Chunk> changed = chunks;
        changed[0].data[byte] = value;
        return file_of(changed);
    };

    // Header fields: methods, sizes, depth and colour type (CRC fixed).
    d.add("ihdr-compression-1", with_header(10, 1));
    d.add("ihdr-filter-1", with_header(11, 1));
    d.add("ihdr-interlace-2", with_header(12, 2));
    d.add("ihdr-depth-3", with_header(8, 3));
    d.add("ihdr-depth-0", with_header(8, 0));
    d.add("ihdr-colour-1", with_header(9, 1));
    d.add("ihdr-colour-5", with_header(9, 5));
    d.add("ihdr-colour-7", with_header(9, 7));
    {
        std::vector<Chunk> changed = chunks;
        changed[0].data.push_back(0);
        d.add("ihdr-14-bytes", file_of(changed));
    }
    for (std::uint32_t width : {0u, 0x80000000u}) {
        std::vector<Chunk> changed = chunks;
        const Bytes w = be32(width);
        std::copy(w.begin(), w.end(), changed[0].data.begin());
        d.add("ihdr-width-" + std::to_string(width), file_of(changed));
        // `changed` still has the new width, so this variant has both width and height wrong.
        std::copy(w.begin(), w.end(), changed[0].data.begin() + 4);
        d.add("ihdr-size-" + std::to_string(width), file_of(changed));
    }
    {
        std::vector<Chunk> changed = chunks;
        changed[0].data[3] ^= 1;  // one column more or less: the image data no longer fits
        d.add("ihdr-width-off-by-one", file_of(changed));
        changed = chunks;
        // The pictures damaged here have odd widths and heights, so flipping the lowest bit takes
        // one away: 11 rows become 10.
        changed[0].data[7] ^= 1;
        d.add("ihdr-height-off-by-one", file_of(changed));
    }

    // Chunk order.
    const std::ptrdiff_t plte = index_of("PLTE"), trns = index_of("tRNS"), idat = index_of("IDAT"),
                         gama = index_of("gAMA");
    if (plte >= 0 && idat >= 0) {
        std::vector<Chunk> changed = chunks;
        // Copied first, because the erase destroys the element and shifts those behind it.
        const Chunk moved = changed[static_cast<std::size_t>(plte)];
        changed.erase(changed.begin() + plte);
        changed.insert(changed.end() - 1, moved);  // after the image data
        d.add("plte-after-idat", file_of(changed));
    }
    // Also false when there is no tRNS, whose index is then -1. write_matrix_png() puts tRNS right
    // behind PLTE, so the swap moves no other chunk.
    if (plte >= 0 && trns > plte) {
        std::vector<Chunk> changed = chunks;
        std::swap(changed[static_cast<std::size_t>(plte)], changed[static_cast<std::size_t>(trns)]);
        d.add("trns-before-plte", file_of(changed));
    }
    if (gama >= 0 && idat >= 0) {
        std::vector<Chunk> changed = chunks;
        const Chunk moved = changed[static_cast<std::size_t>(gama)];
        changed.erase(changed.begin() + gama);
        changed.insert(changed.end() - 1, moved);
        d.add("gama-after-idat", file_of(changed));
    }
    {
        std::vector<Chunk> changed = chunks;
        // A copy goes to the front while the IEND at the end stays, so the complete picture
        // follows the early end mark.
        changed.insert(changed.begin(), chunks[static_cast<std::size_t>(index_of("IEND"))]);
        d.add("iend-first", file_of(changed));
        changed = chunks;
        std::rotate(changed.begin(), changed.begin() + 1, changed.end() - 1);  // IHDR moved just before IEND
        d.add("ihdr-not-first", file_of(changed));
    }

    // The image data itself: one IDAT with a stream made here.
    const Bytes scanlines = matrix_scanlines(picture);
    // Puts the stream in one IDAT where the first one stood and drops the other IDAT chunks. The
    // CRC is right, so damage shows only inside the stream.
    auto with_stream = [&](const Bytes& stream) {
        std::vector<Chunk> changed;
        bool placed = false;
        for (const Chunk& c : chunks) {
            if (c.type == "IDAT") {
                if (!placed) changed.push_back({"IDAT", stream});
                placed = true;
            } else {
                changed.push_back(c);
            }
        }
        return file_of(changed);
    };
    const Bytes stream = zlib_compress(scanlines);
    d.add("zlib-one-idat", with_stream(stream));  // sound: the control for the rest
    // The low four bits of the first byte are the method, 8 for deflate, and the high four the
    // window size. 0x77 names method 7, 0x88 a window of 64K where zlib stops at 32K, and 0x08 one
    // of 256 bytes. The check bits are made to fit, so that only the field under test is unusual.
    d.add("zlib-method-7", with_stream(with_zlib_header(stream, 0x77, stream[1])));
    d.add("zlib-window-64k", with_stream(with_zlib_header(stream, 0x88, stream[1])));
    d.add("zlib-window-256", with_stream(with_zlib_header(stream, 0x08, stream[1])));
    d.add("zlib-dictionary",
          with_stream(with_zlib_header(stream, stream[0], static_cast<std::uint8_t>(stream[1] | 0x20))));
    {
        Bytes s = stream;
        // Changes the header sum by one, so it is no longer a multiple of 31.
        s[1] ^= 0x01;
        d.add("zlib-check-wrong", with_stream(s));
        s = stream;
        s.back() ^= 0x01;
        d.add("zlib-adler-wrong", with_stream(s));
        s = stream;
        // The last four bytes of a zlib stream are its Adler-32 checksum; the compressed data
        // before them stays whole.
        s.resize(s.size() - 4);
        d.add("zlib-adler-missing", with_stream(s));
        s = stream;
        s.resize(s.size() / 2);
        d.add("zlib-stream-cut", with_stream(s));
        s = stream;
        s.insert(s.end(), {1, 2, 3, 4});
        d.add("zlib-bytes-after-stream", with_stream(s));
    }
    {
        Bytes shorter(scanlines.begin(), scanlines.end() - 1);
        d.add("scanlines-one-byte-short", with_stream(zlib_compress(shorter)));
        Bytes longer = scanlines;
        longer.push_back(0);
        d.add("scanlines-one-byte-long", with_stream(zlib_compress(longer)));
        // `longer` already ends in the extra zero, so this stream holds twice the scanlines plus
        // one byte.
        longer.insert(longer.end(), scanlines.begin(), scanlines.end());
        d.add("scanlines-twice", with_stream(zlib_compress(longer)));
        // A complete zlib stream that inflates to no bytes, unlike a missing or empty IDAT.
        d.add("scanlines-none", with_stream(zlib_compress(Bytes{})));
        Bytes bad_filter = scanlines;
        // Byte 0 is the filter type of the first row, and PNG defines only 0 to 4.
        bad_filter[0] = 5;
        d.add("filter-type-5", with_stream(zlib_compress(bad_filter)));
        bad_filter[0] = 255;
        d.add("filter-type-255", with_stream(zlib_compress(bad_filter)));
    }
}

}  // namespace

MatrixPicture matrix_picture(std::uint32_t w, std::uint32_t h, int depth, int color, bool interlaced,
                             int first_filter) {
    MatrixPicture p;
    p.width = w;
    p.height = h;
    p.bit_depth = static_cast<std::uint8_t>(depth);
    p.color_type = static_cast<std::uint8_t>(color);
    p.interlaced = interlaced;
    p.first_filter = first_filter;
    // Mixes in every parameter, so that pictures of different shape tend to get different samples.
    // Fields the caller sets afterwards, such as color_key, do not alter the seed.
    p.seed = w * 131 + h * 17 + static_cast<std::uint32_t>(depth * 7 + color * 3 + interlaced + first_filter * 1000);
    // Depth 1 gives 2 entries, depth 4 gives 16.
    if (color == 3) p.palette_entries = 1 << std::min(depth, 7);  // 8-bit: 128 entries, not all 256
    return p;
}

Bytes matrix_scanlines(const MatrixPicture& p) { return scanlines_of(p, make_samples(p)); }

// The chunk order follows PNG's rules: gAMA before PLTE, tRNS after PLTE, and all of them before
// the image data. A gamma of 0 means no gAMA chunk.
Bytes write_matrix_png(const MatrixPicture& p) {
    const Samples s = make_samples(p);
    PngBuilder b;
    b.ihdr(p.width, p.height, p.bit_depth, p.color_type, p.interlaced ? 1 : 0);
    if (p.gamma) b.chunk("gAMA", be32(p.gamma));
    if (p.text_chunk) {
        const std::string_view text = "Comment\0written by the decoder's tests";
        b.chunk("tEXt", Bytes(text.begin(), text.end()));
    }
    if (p.color_type == 3) b.chunk("PLTE", palette_of(p));
    if (p.palette_alpha_entries || p.color_key) b.chunk("tRNS", transparency_of(p, s));
    const Bytes stream = zlib_compress(scanlines_of(p, s));
    std::size_t at = 0;
    for (std::size_t n : p.idat_split) {
        // A size larger than what is left takes just the rest, so `at` never passes the end and
        // later sizes become 0.
        n = std::min(n, stream.size() - at);
        b.chunk("IDAT", std::span<const std::uint8_t>(stream.data() + at, n));
        at += n;
        if (p.empty_idat_between) b.chunk("IDAT", {});
    }
    // The rest of the stream goes here. This chunk is written even when nothing is left, so a file
    // has at least one IDAT.
    b.chunk("IDAT", std::span<const std::uint8_t>(stream.data() + at, stream.size() - at));
    return b.iend().bytes();
}

std::vector<MatrixFile> good_matrix_files() {
    std::vector<MatrixFile> out;
    auto add = [&](const MatrixPicture& p) { out.push_back({picture_name(p), write_matrix_png(p)}); };

    struct Format {
        int color, depth;
    };
    // 15 formats with 7 sizes, interlacing on and off, and 5 first filters make 1050 files. The
    // matrix test asks for more than 1000 in total, which limits how far these lists can shrink.
    const Format formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                              {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    struct Size {
        std::uint32_t w, h;
    };
    // 1 x 1, a single column and a single row, sizes that leave Adam7 passes
    // empty, widths whose rows end inside a byte or a pixel's bytes.
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 2}, {5, 3}, {13, 11}, {37, 7}};

    // Every format, size and interlacing, with each filter type starting
    // the rows (so every filter type is met at every row position).
    for (const Format& f : formats)
        for (const Size& s : sizes)
            for (bool interlaced : {false, true})
                for (int first = 0; first < 5; ++first)
                    add(matrix_picture(s.w, s.h, f.depth, f.color, interlaced, first));

    // Palettes: transparency for some entries, for all, a short palette.
    for (int depth : {1, 2, 4, 8}) {
        // One entry, just over half, and all: 1, 9 and 16 at depth 4, or 1, 65 and 128 at depth 8.
        // At depth 1 the last two are both 2.
        for (int alpha_entries : {1, (1 << std::min(depth, 7)) / 2 + 1, 1 << std::min(depth, 7)}) {
            // The depth serves as the first filter too; 8 is no filter type, but scanlines_of()
            // takes it modulo 5 and starts with 3.
            MatrixPicture p = matrix_picture(13, 11, depth, 3, depth % 2 == 0, depth);
            p.palette_alpha_entries = alpha_entries;
            add(p);
        }
        MatrixPicture shortp = matrix_picture(13, 11, depth, 3, false, 2);
        // Set before the samples are made, so the indices are only 0 and 1, whatever the depth
        // could hold.
        shortp.palette_entries = 2;
        add(shortp);
    }
    // Transparency keys for gray and truecolour, every depth.
    for (const Format& f : formats) {
        if (f.color != 0 && f.color != 2) continue;
        for (bool interlaced : {false, true}) {
            MatrixPicture p = matrix_picture(13, 11, f.depth, f.color, interlaced, 3);
            p.color_key = true;
            add(p);
        }
    }
    // Gamma chunks (not applied when comparing: they leave the samples alone).
    for (std::uint32_t gamma : {45455u, 100000u, 1u}) {
        MatrixPicture p = matrix_picture(13, 11, 8, 2, false, 1);
        p.gamma = gamma;
        add(p);
        MatrixPicture q = matrix_picture(13, 11, 4, 3, true, 2);
        q.gamma = gamma;
        q.palette_alpha_entries = 5;
        add(q);
    }
    // Image data split over several chunks: byte by byte at the start, in
    // two, with empty chunks in between, and a tEXt chunk before it.
    const std::vector<std::vector<std::size_t>> splits = {{1}, {1, 1, 1, 1, 1, 1}, {2}, {40}, {100, 100}};
    for (const auto& split : splits) {
        for (bool empty : {false, true}) {
            MatrixPicture p = matrix_picture(37, 7, 16, 6, true, 4);
            p.idat_split = split;
            p.empty_idat_between = empty;
            p.text_chunk = empty;
            add(p);
        }
    }
    return out;
}

// Four pictures, chosen so that the damage meets different chunks. Three go through add_damaged(),
// whose truncation at each byte makes the number of variants grow with the file size, so small
// pictures are used.
std::vector<MatrixFile> damaged_matrix_files() {
    std::vector<MatrixFile> out;
    {
        MatrixPicture p = matrix_picture(9, 9, 2, 3, true, 0);  // palette, tRNS, gAMA, tEXt, split image data
        p.palette_alpha_entries = 3;
        p.gamma = 45455;
        p.text_chunk = true;
        p.idat_split = {20};
        add_damaged(out, "palette", p);
    }
    {
        MatrixPicture p = matrix_picture(5, 3, 16, 2, false, 1);  // 16-bit truecolour with a key
        p.color_key = true;
        add_damaged(out, "rgb16", p);
    }
    {
        MatrixPicture p = matrix_picture(13, 11, 8, 4, false, 2);  // gray + alpha in three chunks
        p.idat_split = {30, 30};
        add_damaged(out, "gray-alpha", p);
    }
    {
        MatrixPicture p = matrix_picture(13, 11, 8, 3, false, 2);  // indices past the palette's end
        p.palette_entries = 128;
        Bytes file = write_matrix_png(p);
        // The samples are made for 128 entries, and only then is PLTE cut to 5, so indices from 5
        // up have no colour. Setting palette_entries to 5 would have kept the indices below 5 as
        // well.
        std::vector<Chunk> chunks = chunks_of(file);
        for (Chunk& c : chunks)
            if (c.type == "PLTE") c.data.resize(3 * 5);
        out.push_back({"damaged/palette-index-past-end", file_of(chunks)});
    }
    return out;
}

}  // namespace png_test
