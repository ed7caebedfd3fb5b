// A 32-bit frame: one uint32 per pixel, 0x00RRGGBB (bytes B, G, R, X in
// memory), rows top to bottom without padding. This is what each window
// composes into and what the backends put on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/geometry.h"

namespace ui {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
    Rect Area() const { return {0, 0, width, height}; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}
constexpr std::uint8_t RedOf(std::uint32_t p) { return (p >> 16) & 0xFF; }
constexpr std::uint8_t GreenOf(std::uint32_t p) { return (p >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(std::uint32_t p) { return p & 0xFF; }

}  // namespace ui
