// Whether this session runs XDG autostart entries, and where not (sway,
// Hyprland, river, Wayfire, labwc), the line to add to the compositor's
// own configuration instead. Told by the
// variables the compositors set (SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE)
// and XDG_CURRENT_DESKTOP.
#pragma once

#include <optional>
#include <string>

namespace idle {

struct NoAutostart {
    std::string compositor;  // "sway"
    std::string config;      // "~/.config/sway/config"
    std::string line;        // the line that starts `command` there
};

struct SessionEnvironment {
    std::optional<std::string> current_desktop, swaysock, hyprland;
    static SessionEnvironment FromProcess();
};

// Nothing where the session runs autostart entries (or may: an unknown one).
std::optional<NoAutostart> SessionWithoutAutostart(const SessionEnvironment& session, const std::string& command);

}  // namespace idle
