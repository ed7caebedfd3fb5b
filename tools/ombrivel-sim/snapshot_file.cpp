/*
 * Writes frames as PNG files and tiles several frames into one sheet. Both functions work on
 * ui::Bitmap, so a sheet can be passed to WritePng like any other frame.
 */
#include "snapshot_file.h"

#include "png_encoder.h"

namespace sim {

base::Result<void> WritePng(const std::string& path, const ui::Bitmap& frame) {
    picgen::RasterImage image;
    image.width = static_cast<std::uint32_t>(frame.width);
    image.height = static_cast<std::uint32_t>(frame.height);
    image.layout = picgen::PixelLayout::Rgb8;
    image.pixels.reserve(frame.pixels.size() * 3);
    // Three bytes a pixel in R, G, B order, matching the Rgb8 layout set above; no alpha is
    // written.
    for (std::uint32_t p : frame.pixels) {
        image.pixels.push_back(ui::RedOf(p));
        image.pixels.push_back(ui::GreenOf(p));
        image.pixels.push_back(ui::BlueOf(p));
    }
    picgen::PngOptions options;
    options.compression_level = 6;
    auto bytes = picgen::encode_png(image, options);
    if (!bytes) return bytes.error();
    return picgen::write_binary_file(path, *bytes);
}

ui::Bitmap ContactSheet(const std::vector<ui::Bitmap>& frames, int columns, int cell_width) {
    if (frames.empty() || frames[0].Empty()) return {};
    constexpr int gap = 8;
    // The first frame sets the shape of every cell: 1920 x 1080 at width 480 gives height 270. A
    // frame of another shape is stretched to fit.
    const int cell_height = cell_width * frames[0].height / frames[0].width;
    // Rounds up, so 9 frames in 3 columns take 3 rows and 10 take 4.
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    ui::Bitmap sheet(gap + columns * (cell_width + gap), gap + rows * (cell_height + gap), ui::Rgb(24, 22, 32));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const ui::Bitmap& f = frames[i];
        const int ox = gap + static_cast<int>(i % static_cast<std::size_t>(columns)) * (cell_width + gap);
        const int oy = gap + static_cast<int>(i / static_cast<std::size_t>(columns)) * (cell_height + gap);
        // Each cell pixel copies the one source pixel its position scales to, without blending.
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < cell_width; ++x)
                sheet.Row(oy + y)[ox + x] = f.At(x * f.width / cell_width, y * f.height / cell_height);
    }
    return sheet;
}

}  // namespace sim
