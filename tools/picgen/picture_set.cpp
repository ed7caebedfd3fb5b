/*
 * Lists the pictures as deferred jobs: each pairs a file name and PNG options with a function that
 * draws only when called with a RenderRequest. The slides share slide_job, which scales the size
 * and renders a recipe; the other pictures use only the thread count.
 */
#include "picture_set.h"

#include <cmath>

#include "brand.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr std::uint32_t kSlideWidth = 3840;
constexpr std::uint32_t kSlideHeight = 2160;
// gAMA value for pictures encoded for a 2.2 display: 100000 / 2.2.
constexpr std::uint32_t kGammaChunkValue = 45454;

// Takes the recipe function rather than its result, so building the list sets up no scene; that
// happens on each render call.
PictureJob slide_job(int number, SlideRecipe (*recipe)()) {
    auto render = [recipe](const RenderRequest& request) -> base::Result<RasterImage> {
        const SlideRecipe slide = recipe();
        // A scale of 0.25 gives 960 x 540. A scale of 0.0001 rounds both sides to 0, which
        // encode_png rejects.
        const auto width = static_cast<std::uint32_t>(std::lround(kSlideWidth * request.slide_scale));
        const auto height = static_cast<std::uint32_t>(std::lround(kSlideHeight * request.slide_scale));
        return render_opaque({width, height, slide.samples}, slide.shader, slide.finish, request.threads);
    };
    PngOptions png;
    png.gamma = kGammaChunkValue;
    return {"slide" + std::to_string(number) + ".png", render, png};
}

}  // namespace

std::vector<PictureJob> picture_set() {
    PngOptions with_gamma;
    with_gamma.gamma = kGammaChunkValue;
    return {
        {"logo.png", [](const RenderRequest& r) { return render_logo(r.threads); }, PngOptions{}},
        {"preview.png", [](const RenderRequest& r) { return render_preview(r.threads); }, with_gamma},
        {"icon.png", [](const RenderRequest& r) -> base::Result<RasterImage> { return render_icon(r.threads); },
         PngOptions{}},
        slide_job(1, lake_at_blue_hour),
        slide_job(2, ranges_in_haze),
        slide_job(3, fireflies_at_forest_edge),
        slide_job(4, dunes_in_afterglow),
        slide_job(5, aurora_over_ridge),
        slide_job(6, lighthouse_in_mist),
        slide_job(7, city_under_violet_sky),
        slide_job(8, candle_in_darkness),
    };
}

}  // namespace picgen
