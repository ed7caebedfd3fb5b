/*
 * Gives each item kind a printable name, and puts a PNG file into its stored form and takes it out
 * again. png_bytes_of accepts just the prefix that store_picture writes.
 */
#include "layout/layout.h"

namespace layout {

const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::Window: return "window";
    case Kind::Picture: return "picture";
    case Kind::Label: return "label";
    case Kind::Timer: return "timer";
    }
    return "?";
}

std::vector<std::uint8_t> store_picture(std::span<const std::uint8_t> png) {
    std::vector<std::uint8_t> stored;
    stored.reserve(1 + kPictureClass.size() + png.size());
    stored.push_back(static_cast<std::uint8_t>(kPictureClass.size()));
    stored.insert(stored.end(), kPictureClass.begin(), kPictureClass.end());
    stored.insert(stored.end(), png.begin(), png.end());
    return stored;
}

std::span<const std::uint8_t> png_bytes_of(std::span<const std::uint8_t> stored) {
    const std::size_t prefix = 1 + kPictureClass.size();
    // The size test comes first, so stored[0] and the name bytes exist when they are read.
    if (stored.size() < prefix || stored[0] != kPictureClass.size()) return {};
    for (std::size_t i = 0; i < kPictureClass.size(); ++i)
        if (stored[1 + i] != static_cast<std::uint8_t>(kPictureClass[i])) return {};
    // A view into stored, valid only as long as those bytes; it is empty when nothing follows the
    // prefix.
    return stored.subspan(prefix);
}

}  // namespace layout
