#include "Ombrivel/show_lock.h"

namespace ombrivel {

RuntimeLock TakeShowLock(const std::optional<std::string>& runtime_dir, const std::string& display) {
    return RuntimeLock::Take(runtime_dir, "ombrivel-show-" + FileNamePart(display) + ".lock");
}

std::string DisplayKey(bool wayland_first, const std::optional<std::string>& wayland_display,
                       const std::optional<std::string>& x_display) {
    if (wayland_first) return wayland_display && !wayland_display->empty() ? *wayland_display : "wayland-0";
    return "x11-" + x_display.value_or("");
}

}  // namespace ombrivel
