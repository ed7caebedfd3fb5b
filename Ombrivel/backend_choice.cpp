/*
 * Turns the forced value, the Wayland display and the arguments into a list of window systems in
 * the order to try, or an error for an unknown forced value. It keeps no state and reads
 * everything from its parameters.
 */
#include "Ombrivel/backend_choice.h"

namespace ombrivel {

base::Result<BackendPlan> ChooseBackend(const std::optional<std::string>& forced,
                                        const std::optional<std::string>& wayland_display,
                                        const std::vector<std::string>& arguments) {
    BackendPlan plan;
    // The same test as the slideshow window's: the first argument exactly.
    plan.preview = !arguments.empty() && arguments.front() == "/p";
    if (forced && !forced->empty() && *forced != "x11" && *forced != "wayland")
        return base::make_error("OMBRIVEL_BACKEND must be wayland or x11, not '" + *forced + "'");
    const bool wayland_named = wayland_display && !wayland_display->empty();
    // Preview is tested first, so /p gives X11 alone even with wayland forced.
    if (plan.preview || (forced && *forced == "x11")) plan.tries = {WindowSystem::X11};
    else if (forced && *forced == "wayland") plan.tries = {WindowSystem::Wayland};
    else
        plan.tries =
            wayland_named ? std::vector{WindowSystem::Wayland, WindowSystem::X11} : std::vector{WindowSystem::X11};
    return plan;
}

}  // namespace ombrivel
