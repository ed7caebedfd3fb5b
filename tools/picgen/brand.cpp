/*
 * Places the emblem and the wordmark in pixel coordinates and hands the renderer a function that
 * shades one sample point at a time. The logo and the preview each lay out the name first,
 * returning the error if that fails, then fill a Lockup and share shade_lockup. The icon has no
 * lettering and calls shade_emblem directly.
 */
#include "brand.h"

#include "emblem.h"
#include "render.h"
#include "wordmark.h"

namespace picgen {
namespace {

constexpr const char* kName = "Ombrivel";
constexpr double kPenWidth = 0.165;
constexpr double kLetterSpacing = 0.2;

// Where things go, in pixels from the top-left corner of the picture.
struct Lockup {
    double canvas_height = 0.0;
    Vec2 emblem_centre;
    double emblem_radius = 0.0;
    EmblemStyle emblem_style;
    double wordmark_centre_x = 0.0;
    double wordmark_width = 0.0;  // ink width in pixels
    double baseline = 0.0;
};

Color ink_color(double across) {
    // Deep indigo ink that warms slightly toward the end of the word.
    return mix(hex(0x221f4d), hex(0x3d2462), smoothstep(0.2, 1.0, across));
}

Premultiplied shade_lockup(const Lockup& lockup, const Wordmark& mark, Vec2 p, double pixel) {
    // Picture units to pixels from the top-left.
    const double scale = lockup.canvas_height;
    // Sample points are in picture heights with y upward, while the layout counts pixels downward.
    // With a canvas height of 168, p.y = 1 maps to row 0 and p.y = 0 to row 168.
    const Vec2 at{p.x * scale, (1.0 - p.y) * scale};
    const double pixel_px = pixel * scale;

    Premultiplied result{};
    const double em = lockup.emblem_radius;
    // Subtracting at.y from the centre turns y upward again, as the emblem and the glyphs expect.
    const Vec2 q{(at.x - lockup.emblem_centre.x) / em, (lockup.emblem_centre.y - at.y) / em};
    // Beyond the halo the result stays transparent. For the logo that is 1 + 0.085 * 3.5 = 1.2975
    // radii, about 366 pixels.
    if (length(q) < emblem_extent(lockup.emblem_style)) result = shade_emblem(q, pixel_px / em, lockup.emblem_style);

    if (lockup.wordmark_width > 0.0) {
        // Dividing the wanted ink width by the width in x-heights gives pixels per x-height, so
        // the wordmark's height follows from its width and the letters are never stretched.
        const double x_height = lockup.wordmark_width / mark.width();
        const Vec2 w{(at.x - (lockup.wordmark_centre_x - lockup.wordmark_width / 2.0)) / x_height,
                     (lockup.baseline - at.y) / x_height};
        // Ink lies close to 0..kAscender, so rows outside this band skip the costly distance
        // search; the 0.3 margin leaves room for overshoot and soft edges.
        if (w.y > -0.3 && w.y < kAscender + 0.3) {
            const double cover = coverage(mark.signed_distance(w), pixel_px / x_height);
            if (cover > 0.0) result = over(paint(ink_color(w.x / mark.width()), cover), result);
        }
    }
    return result;
}

}  // namespace

base::Result<RasterImage> render_logo(unsigned threads) {
    auto mark = Wordmark::layout(kName, kPenWidth, kLetterSpacing);
    if (!mark) return mark.error();
    Lockup lockup;
    lockup.canvas_height = 1073;
    lockup.emblem_centre = {544, 385};
    lockup.emblem_radius = 282;
    lockup.emblem_style = {0.9, 0.085};
    lockup.wordmark_centre_x = 544;
    lockup.wordmark_width = 880;
    lockup.baseline = 968;
    const Wordmark& m = mark.value();
    return render_transparent(
        {1088, 1073, 4}, [&](Vec2 p, double px) { return shade_lockup(lockup, m, p, px); }, Color{1.0, 1.0, 1.0},
        threads);
}

base::Result<RasterImage> render_preview(unsigned threads) {
    auto mark = Wordmark::layout(kName, kPenWidth * 1.12, kLetterSpacing);
    if (!mark) return mark.error();
    // The window shows the picture from its eighth column on; centre the art in what is seen.
    constexpr double kHiddenColumns = 7;
    // 7 + 221 / 2 = 117.5, the middle of columns 7 to 228.
    const double centre_x = kHiddenColumns + (228 - kHiddenColumns) / 2.0;
    Lockup lockup;
    lockup.canvas_height = 168;
    lockup.emblem_centre = {centre_x, 60};
    lockup.emblem_radius = 44;
    lockup.emblem_style = {0.9, 0.07};
    lockup.wordmark_centre_x = centre_x;
    lockup.wordmark_width = 170;
    lockup.baseline = 150;
    const Wordmark& m = mark.value();
    // In develop_pixel these settings round to the nearest step and leave white at 255. With
    // roll-off on, 1.0 would drop to about 0.908 before encoding.
    const FilmFinish clean{
        .grain = 0.0, .grain_floor = 0.0, .dither = 0.0, .ordered_dither = false, .seed = 1, .roll_off = false};
    return render_opaque(
        {228, 168, 4},
        [&](Vec2 p, double px) {
            // The margin stays pure white whatever the art does.
            if (p.x * lockup.canvas_height < kHiddenColumns) return Color{1.0, 1.0, 1.0};
            return over(shade_lockup(lockup, m, p, px), Color{1.0, 1.0, 1.0});
        },
        clean, threads);
}

RasterImage render_icon(unsigned threads) {
    const double radius = 114;
    const EmblemStyle style{0.8, 0.035};
    return render_transparent(
        {256, 256, 4},
        [&](Vec2 p, double px) {
            // Both spaces have y upward, so no flip is needed here. The halo ends at 1 + 0.035 *
            // 3.5 = 1.1225 radii, just under 128 pixels, so a larger radius or reach would cut it
            // off at the picture's edge.
            const Vec2 q{(p.x * 256 - 128) / radius, (p.y * 256 - 128) / radius};
            return shade_emblem(q, px * 256 / radius, style);
        },
        hex(0x2a2152), threads);
}

}  // namespace picgen
