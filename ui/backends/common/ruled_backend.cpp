/*
 * Passes window requests on to the shared WindowRules. Each goes through Ours first, so a request
 * for an unknown or destroyed window, or one made while the window system is unreachable, is
 * dropped silently.
 */
#include "ui/backends/common/ruled_backend.h"

#include "ui/backends/common/system_colors.h"

namespace ui::common {

void RuledBackend::set_window_bounds(WindowHandle window, const Rect& bounds) {
    if (Ours(window)) rules_.SetBounds(window, bounds);
}

void RuledBackend::show_window(WindowHandle window, bool activate) {
    if (Ours(window)) rules_.Show(window, activate);
}

void RuledBackend::show_window_state(WindowHandle window, TWindowState state) {
    if (Ours(window)) rules_.ShowState(window, state);
}

void RuledBackend::hide_window(WindowHandle window) {
    if (Ours(window)) rules_.Hide(window);
}

void RuledBackend::activate_window(WindowHandle window) {
    if (Ours(window)) rules_.Activate(window);
}

void RuledBackend::track_pointer_leave(WindowHandle window) {
    if (Ours(window)) rules_.TrackPointerLeave(window);
}

// Needs no Ours check, as it only reads a fixed table; an index outside it gives clBlack.
TColor RuledBackend::system_color(int index) { return DefaultSystemColor(index); }

}  // namespace ui::common
