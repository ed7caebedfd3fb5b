/*
 * The constructor settles whatever depends only on the picture: the layout, the tRNS key and, for
 * palette and gray up to 8 bits, lookup tables with gamma already applied. The const methods then
 * only read that state, row after row. convert() finds the row's place in the planes and passes it
 * to convert_indexed, which looks samples up, or to convert_direct, which picks bytes and tests
 * the key per pixel. Rows already lying in the RGB plane take the other path, finish_in_place,
 * which applies the same key and gamma without a copy.
 */
#include "png/row_converter.h"

#include <cstring>

#include "png/byte_order.h"

namespace png {

RowConverter::RowConverter(const PngStructure& png, const std::optional<GammaTable>& gamma)
    : bit_depth_(png.header.bit_depth), gamma_(gamma) {
    const ColorType type = png.header.color_type;
    has_alpha_ = type == ColorType::gray_alpha || type == ColorType::rgba || png.has_transparency;
    // Palette images are left out because their tRNS is an alpha per entry, which goes into
    // lookup_alpha_ instead of a key.
    keyed_ = png.has_transparency && (type == ColorType::gray || type == ColorType::rgb);
    key_ = png.transparent_color;
    if (bit_depth_ < 16) {
        // Only the bits a sample can hold take part in the comparison.
        const std::uint16_t mask = static_cast<std::uint16_t>((1u << bit_depth_) - 1);
        // At depth 4 the mask is 15, so a key of 0x0013 becomes 3; unmasked it could equal no
        // sample.
        key_.gray &= mask;
        key_.red &= mask;
        key_.green &= mask;
        key_.blue &= mask;
    }

    const bool sixteen = bit_depth_ == 16;
    switch (type) {
    case ColorType::palette:
        layout_ = Layout::indexed;
        // All 256 entries are filled, so an index past the palette gives opaque black, passed
        // through gamma like any colour, and needs no check per pixel.
        for (unsigned i = 0; i < 256; ++i) {
            const Rgb8 c = i < png.palette_size ? png.palette[i] : Rgb8{0, 0, 0};
            lookup_rgb_[i] = Rgb8{map(c.r), map(c.g), map(c.b)};
            lookup_alpha_[i] = i < png.palette_size ? png.palette_alpha[i] : 255;
        }
        break;
    case ColorType::gray:
        if (sixteen) {
            layout_ = Layout::gray16;
            break;
        }
        layout_ = Layout::indexed;
        for (unsigned s = 0; s < (1u << bit_depth_); ++s) {
            // 255 divides evenly for depths 1, 2, 4 and 8, so the largest sample becomes exactly
            // 255. At depth 4 the factor is 17 and sample 9 becomes 153.
            const std::uint8_t v = map(static_cast<std::uint8_t>(s * (255u / ((1u << bit_depth_) - 1))));
            lookup_rgb_[s] = Rgb8{v, v, v};
            // The key is compared with the raw sample s, not with the scaled and gamma-mapped v.
            lookup_alpha_[s] = keyed_ && s == key_.gray ? 0 : 255;
        }
        break;
    case ColorType::gray_alpha: layout_ = sixteen ? Layout::gray_alpha16 : Layout::gray_alpha8; break;
    case ColorType::rgb: layout_ = sixteen ? Layout::rgb16 : Layout::rgb8; break;
    case ColorType::rgba: layout_ = sixteen ? Layout::rgba16 : Layout::rgba8; break;
    }
}

void RowConverter::convert(std::span<const std::uint8_t> scanline, std::uint32_t count, std::uint32_t x0,
                           std::uint32_t dx, std::uint32_t y, Image& out) const {
    // Widened before multiplying, so the product is not cut to 32 bits where size_t is larger.
    // With width 100, y 2 and x0 4, the first pixel is 204 and its RGB bytes start at 612.
    const std::size_t first = std::size_t{y} * out.width + x0;
    std::uint8_t* rgb = out.rgb.data() + first * 3;
    std::uint8_t* alpha = has_alpha_ ? out.alpha.data() + first : nullptr;
    if (layout_ == Layout::indexed) convert_indexed(scanline.data(), count, rgb, alpha, dx);
    else convert_direct(scanline.data(), count, rgb, alpha, dx);
}

bool RowConverter::scanlines_are_rgb8(const ImageHeader& header) {
    return header.color_type == ColorType::rgb && header.bit_depth == 8 && !header.interlaced;
}

void RowConverter::finish_in_place(std::uint8_t* rgb_row, std::uint32_t count, std::uint8_t* alpha_row) const {
    // The key must be tested before the gamma loop, which overwrites the samples the key is
    // compared with.
    if (keyed_ && alpha_row) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* p = rgb_row + std::size_t{i} * 3;
            alpha_row[i] = p[0] == key_.red && p[1] == key_.green && p[2] == key_.blue ? 0 : 255;
        }
    }
    if (gamma_) {
        const GammaTable& table = *gamma_;
        // Replaces samples where they lie, so a second call on the same row would map them twice.
        for (std::size_t i = 0, n = std::size_t{count} * 3; i < n; ++i) rgb_row[i] = table[rgb_row[i]];
    }
}

void RowConverter::convert_indexed(const std::uint8_t* src, std::uint32_t count, std::uint8_t* rgb, std::uint8_t* alpha,
                                   std::size_t step) const {
    const unsigned depth = bit_depth_;
    const unsigned mask = (1u << depth) - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned index;
        if (depth == 8) {
            index = src[i];
        } else {
            const std::size_t bit = std::size_t{i} * depth;
            // Samples are packed from the high bits down and never straddle a byte, as depths 1, 2
            // and 4 divide 8. At depth 2, pixel 5 starts at bit 10: byte 1, shifted right by 4.
            index = (src[bit / 8] >> (8 - depth - bit % 8)) & mask;
        }
        const Rgb8 c = lookup_rgb_[index];
        std::uint8_t* p = rgb + i * step * 3;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        if (alpha) alpha[i * step] = lookup_alpha_[index];
    }
}

void RowConverter::convert_direct(const std::uint8_t* src, std::uint32_t count, std::uint8_t* rgb, std::uint8_t* alpha,
                                  std::size_t step) const {
    // The common case first: 8-bit RGB, whole scanlines, nothing to change.
    if (layout_ == Layout::rgb8 && step == 1 && !gamma_ && !keyed_) {
        // No alpha is lost by returning here: an RGB picture has an alpha plane only when it is
        // keyed.
        std::memcpy(rgb, src, std::size_t{count} * 3);
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t r, g, b, a = 255;
        switch (layout_) {
        case Layout::gray16: {
            const std::uint8_t* s = src + std::size_t{i} * 2;
            r = g = b = s[0];
            // Both bytes take part, although only the high one is kept: 0x1234 and 0x1235 both
            // come out as 0x12, yet only one can match the key.
            if (keyed_ && read_be16(s) == key_.gray) a = 0;
            break;
        }
        case Layout::gray_alpha8: {
            const std::uint8_t* s = src + std::size_t{i} * 2;
            r = g = b = s[0];
            a = s[1];
            break;
        }
        case Layout::gray_alpha16: {
            const std::uint8_t* s = src + std::size_t{i} * 4;
            r = g = b = s[0];
            a = s[2];
            break;
        }
        case Layout::rgb8: {
            const std::uint8_t* s = src + std::size_t{i} * 3;
            r = s[0];
            g = s[1];
            b = s[2];
            if (keyed_ && r == key_.red && g == key_.green && b == key_.blue) a = 0;
            break;
        }
        case Layout::rgb16: {
            const std::uint8_t* s = src + std::size_t{i} * 6;
            r = s[0];
            g = s[2];
            b = s[4];
            if (keyed_ && read_be16(s) == key_.red && read_be16(s + 2) == key_.green && read_be16(s + 4) == key_.blue)
                a = 0;
            break;
        }
        case Layout::rgba8: {
            const std::uint8_t* s = src + std::size_t{i} * 4;
            r = s[0];
            g = s[1];
            b = s[2];
            a = s[3];
            break;
        }
        case Layout::rgba16: {
            const std::uint8_t* s = src + std::size_t{i} * 8;
            r = s[0];
            g = s[2];
            b = s[4];
            a = s[6];
            break;
        }
        case Layout::indexed:
        default: return;  // handled by convert_indexed
        }
        std::uint8_t* p = rgb + i * step * 3;
        // Gamma comes last, after the key tests on the file's own samples; alpha is stored
        // unmapped.
        p[0] = map(r);
        p[1] = map(g);
        p[2] = map(b);
        if (alpha) alpha[i * step] = a;
    }
}

}  // namespace png
