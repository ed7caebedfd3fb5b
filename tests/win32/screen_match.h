// Compares a captured screen with the expected one, pixel by pixel.
#pragma once

#include <span>
#include <string>

#include "base/result.h"
#include "ui/bitmap.h"

namespace screen_match {

// A PNG file as a frame of 0x00RRGGBB pixels (no gamma applied).
base::Result<ui::Bitmap> LoadPicture(const char* path);

struct Report {
    bool same_size = false;
    long mismatches = 0;    // pixels (outside the ignored areas) that differ by more than the tolerance
    ui::Rect mismatch_box;  // the smallest rectangle holding them
    std::string first;      // the first mismatch, described, for the log

    bool Matches() const { return same_size && mismatches == 0; }
};

// Pixels are 0x00RRGGBB; a pixel matches when no channel differs by more
// than `tolerance`. Pixels inside any of `ignore` are not compared.
Report Compare(const ui::Bitmap& actual, const ui::Bitmap& expected, std::span<const ui::Rect> ignore, int tolerance);

}  // namespace screen_match
