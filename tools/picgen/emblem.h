// The emblem: a round eclipse of dusk. A disc in shadow rises over layered
// ridges, a warm crescent of light on its upper-left edge, a glowing rim and
// a soft halo around it.
#pragma once

#include "color.h"
#include "math2d.h"

namespace picgen {

struct EmblemStyle {
    // Strength of the soft halo around the disc (0 = none).
    double halo = 1.0;
    // How far the halo reaches beyond the rim, in disc radii.
    double halo_reach = 0.16;
};

// The emblem at `q`, in units where the disc has radius 1 and its centre is
// the origin (y up). `pixel` is the sample size in the same units.
Premultiplied shade_emblem(Vec2 q, double pixel, const EmblemStyle& style);

// Radius, in disc radii, beyond which the emblem is fully transparent.
double emblem_extent(const EmblemStyle& style);

}  // namespace picgen
