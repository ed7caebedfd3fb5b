// A 32-bit frame: one uint32 per pixel, 0x00RRGGBB (bytes B, G, R, X in
// memory), rows top to bottom without padding. This is what each window
// composes into and what the backends put on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "base/large_block.h"
#include "ui/geometry.h"

namespace ui {

// The memory of pixel rows: a window's frame (8 MiB at 1920 x 1080) is a
// large block (base/large_block.h), smaller ones come from the heap; and an
// element made without a value is left as it is, so a frame that will be
// painted over whole is not filled with zeros first.
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        if (!base::IsLargeBlock(n * sizeof(T))) return static_cast<T*>(::operator new(n * sizeof(T)));
        if (std::uint8_t* block = base::MapLargeBlock(n * sizeof(T))) return reinterpret_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) {
        if (base::IsLargeBlock(n * sizeof(T))) base::UnmapLargeBlock(p, n * sizeof(T));
        else ::operator delete(p);
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;
        else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    // Pixels of no particular value, for a frame that is painted over whole.
    static Bitmap Uninitialized(int w, int h) {
        Bitmap b;
        b.width = w;
        b.height = h;
        b.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        return b;
    }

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
