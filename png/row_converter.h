// Turns unfiltered scanlines of any PNG pixel format into the 8-bit RGB and
// alpha planes of an Image: palette lookup, gray expansion, 16-bit to 8-bit
// reduction (high byte), tRNS transparency and the gamma mapping.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "png/gamma_table.h"
#include "png/png_decoder.h"
#include "png/png_structure.h"

namespace png {

class RowConverter {
public:
    // `gamma` maps colour samples; nothing when they stay as they are.
    RowConverter(const PngStructure& png, const std::optional<GammaTable>& gamma);

    // True when pictures of this format get an alpha plane.
    bool has_alpha() const { return has_alpha_; }

    // Writes the `count` pixels of one unfiltered scanline to row `y` of
    // `out`, pixel i at column x0 + i * dx (dx > 1 for Adam7 passes). The
    // caller guarantees that the scanline holds `count` pixels and that
    // they fall inside the picture.
    void convert(std::span<const std::uint8_t> scanline, std::uint32_t count, std::uint32_t x0, std::uint32_t dx,
                 std::uint32_t y, Image& out) const;

    // True when unfiltered scanlines are already in the RGB plane's format
    // (8-bit RGB, not interlaced), so they can be unfiltered straight into
    // place and only need finish_in_place().
    static bool scanlines_are_rgb8(const ImageHeader& header);
    // For such a scanline, already in place: sets its alpha row from tRNS
    // (when the picture has alpha) and maps its samples through gamma.
    void finish_in_place(std::uint8_t* rgb_row, std::uint32_t count, std::uint8_t* alpha_row) const;

private:
    enum class Layout { indexed, gray16, gray_alpha8, gray_alpha16, rgb8, rgb16, rgba8, rgba16 };

    void convert_indexed(const std::uint8_t* src, std::uint32_t count, std::uint8_t* rgb, std::uint8_t* alpha,
                         std::size_t step) const;
    void convert_direct(const std::uint8_t* src, std::uint32_t count, std::uint8_t* rgb, std::uint8_t* alpha,
                        std::size_t step) const;
    std::uint8_t map(std::uint8_t v) const { return gamma_ ? (*gamma_)[v] : v; }

    Layout layout_ = Layout::indexed;
    unsigned bit_depth_ = 8;
    bool has_alpha_ = false;
    bool keyed_ = false;  // gray or RGB with a tRNS colour
    TransparentColor key_;
    std::optional<GammaTable> gamma_;
    // For palette images and gray of at most 8 bits: colour and alpha of each
    // possible sample value, with gamma already applied.
    std::array<Rgb8, 256> lookup_rgb_{};
    std::array<std::uint8_t, 256> lookup_alpha_{};
};

}  // namespace png
