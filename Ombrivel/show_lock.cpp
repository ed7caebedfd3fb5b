/*
 * Names the show's lock after its display, so that two shows on one display meet at the same file.
 * The key functions reduce different spellings of a display to one text, and TakeShowLock makes
 * that text fit for a file name and tries the lock. An X display name that does not parse is kept
 * whole in its key.
 */
#include "Ombrivel/show_lock.h"

#include <unistd.h>

#include <charconv>
#include <string_view>

namespace ombrivel {
namespace {

bool ThisMachine(std::string_view host, const std::string& this_host) {
    return host.empty() || host == "unix" || host == "localhost" || host == "127.0.0.1" || host == "::1" ||
           (!this_host.empty() && host == this_host);
}

}  // namespace

RuntimeLock TakeShowLock(const std::optional<std::string>& runtime_dir, const std::string& display) {
    return RuntimeLock::Take(runtime_dir, "ombrivel-show-" + FileNamePart(display) + ".lock");
}

std::string X11DisplayKey(const std::optional<std::string>& x_display, const std::string& this_host) {
    // [PROTOCOL/][HOST]:NUMBER[.SCREEN]; a path (a server's socket) is its own name.
    const std::string name = x_display.value_or("");
    if (name.empty() || name.front() == '/') return "x11-" + name;
    std::string_view rest = name;
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) rest.remove_prefix(slash + 1);
    // The last colon, since an IPv6 host has its own: "[::1]:0.1" splits into "[::1]" and "0.1",
    // then loses screen and brackets and becomes "x11-0".
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return "x11-" + name;
    std::string_view host = rest.substr(0, colon);
    if (host.ends_with(':')) return "x11-" + name;  // DECnet's HOST::NUMBER: left as it is
    std::string_view number = rest.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    unsigned display = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), display);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) return "x11-" + name;
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    // Printing the parsed number drops leading zeros, so ":00" and ":0" share a key.
    const std::string displayed = std::to_string(display);
    if (ThisMachine(host, this_host)) return "x11-" + displayed;
    return "x11-" + std::string(host) + "-" + displayed;
}

std::string WaylandDisplayKey(const std::optional<std::string>& wayland_display,
                              const std::optional<std::string>& runtime_dir) {
    std::string name = wayland_display && !wayland_display->empty() ? *wayland_display : "wayland-0";
    if (name.front() != '/') return name;
    if (runtime_dir && !runtime_dir->empty()) {
        std::string folder = *runtime_dir;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        // Only a socket directly in the folder is shortened: with "/run/user/1000", the path
        // "/run/user/1000/wayland-1" becomes "wayland-1", while one with a further slash stays
        // whole.
        if (name.starts_with(folder + "/") && name.find('/', folder.size() + 1) == std::string::npos)
            return name.substr(folder.size() + 1);
    }
    return name;
}

std::string ThisHost() {
    // Zeroed, with the last byte withheld from gethostname, so that a cut name still ends in a
    // null byte.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

}  // namespace ombrivel
