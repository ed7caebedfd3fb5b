// Every picture the screensaver ships, with its file name and PNG format.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "png_encoder.h"

namespace picgen {

struct RenderRequest {
    unsigned threads = 1;
    // Slides only: fraction of the full 3840 x 2160 size, for quick drafts.
    double slide_scale = 1.0;
};

struct PictureJob {
    std::string file_name;
    std::function<base::Result<RasterImage>(const RenderRequest&)> render;
    PngOptions png;
};

std::vector<PictureJob> picture_set();

}  // namespace picgen
