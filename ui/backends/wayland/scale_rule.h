// The one rule for the scale the show is drawn at, from what the
// compositor offers for the stage, in this order:
//   1. the fractional scale it prefers (wp_fractional_scale_v1), where the
//      stage has one;
//   2. the whole buffer scale it prefers for the surface
//      (wl_surface.preferred_buffer_scale, wl_surface version 6);
//   3. the scale of the outputs the stage is on (wl_output.scale), the
//      finest of them, or of the likeliest output while it is on none.
// And whether that is known yet or only a guess: the start waits (for a
// time) until it is known.
#pragma once

namespace ui::wayland {

struct ScaleOffer {
    bool fractional = false;            // the stage has a wp_fractional_scale_v1
    int fractional120 = 0;              // its preferred scale, in 120ths; 0 until said
    bool fractional_on_output = false;  // said since the stage entered an output
    int buffer_scale = 0;               // wl_surface.preferred_buffer_scale; 0 until said
    int entered_scale = 0;              // the finest scale of the outputs entered; 0 while on none
    int home_scale = 1;                 // the scale of the output it is on, or the likeliest one
    bool single_output = false;         // the compositor has one output
};

struct ScaleChoice {
    int scale120 = 120;
    bool known = false;
    bool operator==(const ScaleChoice&) const = default;
};

ScaleChoice DecideScale(const ScaleOffer& offer);

}  // namespace ui::wayland
