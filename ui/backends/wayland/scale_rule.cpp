#include "ui/backends/wayland/scale_rule.h"

#include "ui/backends/wayland/stage_mapping.h"

namespace ui::wayland {

ScaleChoice DecideScale(const ScaleOffer& offer) {
    if (offer.fractional && offer.fractional120 > 0) {
        // Said for an output the stage is on, it is the scale there. A
        // compositor says it once, and not again when it is the same on the
        // output entered (KWin at 100 % says 1 for a surface on no output
        // yet, and nothing more): the one said is the output's when it
        // rounds up to the output's whole scale.
        const bool agrees =
            offer.entered_scale > 0 && (offer.fractional120 + kScaleUnit - 1) / kScaleUnit == offer.home_scale;
        return {offer.fractional120, offer.fractional_on_output || agrees};
    }
    // With a fractional scale to come, what follows is only a guess.
    const bool final = !offer.fractional;
    if (offer.buffer_scale > 0) return {offer.buffer_scale * kScaleUnit, final};
    if (offer.entered_scale > 0) return {offer.entered_scale * kScaleUnit, final};
    return {offer.home_scale * kScaleUnit, final && offer.single_output};
}

}  // namespace ui::wayland
