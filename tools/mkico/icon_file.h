// Builds an icon file (.ico) that holds one image stored as a PNG file.
//
// Windows (Vista and later) reads an icon image that is a whole PNG file,
// byte for byte, which is how large 32-bit icons are kept small. The icon
// file is a six-byte header, one sixteen-byte directory entry describing
// the image, and the PNG file itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"

namespace mkico {

// What the directory entry says about the image, read from the PNG header.
struct IconImageInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};

// Reads the image header of `png`. Only 8-bit RGBA images (32 bits per
// pixel, what Windows expects of a PNG icon image) of 1 to 256 pixels a
// side are accepted.
base::Result<IconImageInfo> ReadIconImageInfo(std::span<const std::uint8_t> png);

// The bytes of an icon file with `png` as its only image.
base::Result<std::vector<std::uint8_t>> IconFromPng(std::span<const std::uint8_t> png);

}  // namespace mkico
