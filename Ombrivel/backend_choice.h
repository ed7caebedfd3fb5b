// Which window system the Linux program shows itself on, decided once at
// start from its environment and command line:
//
//   OMBRIVEL_BACKEND with another value   refused (status 2)
//   a preview (/p HANDLE)             X11 alone: the handle names an X window
//   OMBRIVEL_BACKEND=wayland or x11   that one, and only that one
//   WAYLAND_DISPLAY set               Wayland when the compositor answers,
//                                     X11 otherwise
//   else                              X11
//
// Nothing here opens a connection; the program tries what the plan says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace ombrivel {

enum class WindowSystem { X11, Wayland };

struct BackendPlan {
    // Tried in this order; the first that opens is used.
    std::vector<WindowSystem> tries;
    bool preview = false;  // a failure then says that a preview needs X11
};

// `forced` is OMBRIVEL_BACKEND, `wayland_display` WAYLAND_DISPLAY (nothing
// when unset); `arguments` the command line without the program name.
base::Result<BackendPlan> ChooseBackend(const std::optional<std::string>& forced,
                                        const std::optional<std::string>& wayland_display,
                                        const std::vector<std::string>& arguments);

}  // namespace ombrivel
