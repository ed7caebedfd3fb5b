// How the core's screen lies on the stage's surface: the one place that
// turns device pixels (the core's screen coordinates) into the surface
// units the compositor measures in, and back. The windows' places, their
// buffers' scale and the pointer's positions all derive from it, so they
// agree at every moment.
//
//   screen    the core's screen in device pixels, fixed when the show
//             starts: the stage's configured size times its scale then
//   logical   the stage's configured size now, in surface units
//   scale     the scale of the output the stage is on, in 120ths (the
//             fractional-scale protocol's unit: 180 is 1.5)
//
// While screen == logical x scale (the usual case), a buffer pixel is a
// device pixel: with a whole scale through the buffer scale (`buffer_scale`
// k, places divided by k), with a fractional one through a viewport whose
// destination is the window's size in surface units (buffer scale 1).
// When a later change leaves the screen another size than logical x scale
// (an output's mode or scale changed during the show), the windows keep
// their frames and a viewport has the compositor scale them over the same
// part of the output; without a viewporter the nearest whole buffer scale
// stands in.
#pragma once

#include "ui/geometry.h"

namespace ui::wayland {

constexpr int kScaleUnit = 120;  // a scale of 1

// A size in surface units times a scale in 120ths, rounded halfway away
// from zero, as the fractional-scale protocol asks.
int ScaledLength(int length, int scale120);

class StageMapping {
public:
    StageMapping() = default;
    StageMapping(Size screen, Size logical, int scale120, bool has_viewporter);

    // The mapping of a show starting now: its screen is `logical` at `scale120`.
    static StageMapping AtStart(Size logical, int scale120, bool has_viewporter);

    Size screen() const { return screen_; }
    Size logical() const { return logical_; }
    int scale120() const { return scale120_; }

    // How a window's surface shows its buffer: with a viewport (then
    // destination is its size in surface units, and buffer_scale 1), or
    // with buffer_scale alone.
    bool UsesViewport() const { return uses_viewport_; }
    int BufferScale() const { return buffer_scale_; }
    // Where a window of `bounds` (screen coordinates) lies on the stage,
    // in surface units; its size is the viewport's destination.
    Rect ToSurface(const Rect& bounds) const;
    // A position in surface units on the stage to screen coordinates.
    Point ToScreen(double x, double y) const;
    // The buffer size for a frame of `frame` pixels: the frame itself,
    // rounded up to whole multiples of the buffer scale.
    Size BufferSize(Size frame) const;

    bool operator==(const StageMapping&) const = default;

private:
    Size screen_;
    Size logical_;
    int scale120_ = kScaleUnit;
    bool uses_viewport_ = false;
    int buffer_scale_ = 1;
};

}  // namespace ui::wayland
