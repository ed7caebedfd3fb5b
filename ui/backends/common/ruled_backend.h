// The half of the backend contract that the window rules answer: showing,
// hiding, placing and activating windows and the leave reports, shared by
// the backends whose windows no window manager manages (X11, Wayland).
// A backend derives from it, gives it the primitives of its window system
// and says when that system can no longer be reached.
#pragma once

#include <functional>

#include "ui/backend.h"
#include "ui/backends/common/window_rules.h"

namespace ui::common {

class RuledBackend : public Backend {
public:
    void set_window_bounds(WindowHandle window, const Rect& bounds) override;
    void show_window(WindowHandle window, bool activate) override;
    void show_window_state(WindowHandle window, TWindowState state) override;
    void hide_window(WindowHandle window) override;
    void activate_window(WindowHandle window) override;
    void track_pointer_leave(WindowHandle window) override;
    // The stock colours: these window systems have no table of their own.
    TColor system_color(int index) override;

protected:
    // `primitives` and `post` are the derived backend's; they are only kept
    // here, and used once the derived backend is made.
    RuledBackend(WindowPrimitives& primitives, const StageArea& stage, bool takes_input,
                 std::function<void(const NativeEvent&)> post)
        : rules_(primitives, stage, takes_input, std::move(post)) {}

    // Whether the window system can still be asked anything.
    virtual bool Reachable() const = 0;
    // A live window of ours while the window system can be reached; null otherwise.
    WindowRecord* Ours(WindowHandle window) { return Reachable() ? rules_.Live(window) : nullptr; }

    WindowRules rules_;
};

}  // namespace ui::common
