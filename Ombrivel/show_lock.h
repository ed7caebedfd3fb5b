// One show at a time on a display. An idle tool starts the show again at
// its next timeout when input that does not end the show (Tab, a move
// inside the zone) has reset its timer; the second show sees the lock of
// the first and ends at once.
//
// The lock is a file in XDG_RUNTIME_DIR (the user's own folder), named
// after the display, held with flock: the kernel lets it go when the
// process ends however it ends, so a crash leaves nothing stale. Without
// XDG_RUNTIME_DIR, or where the file cannot be made, there is no lock and
// the show runs as it would have.
#pragma once

#include <optional>
#include <string>

namespace ombrivel {

class ShowLock {
public:
    enum class State {
        Taken,          // this show holds it
        HeldElsewhere,  // another show on this display holds it
        Unavailable,    // no lock could be had here; the show runs unlocked
    };

    // The lock for `display` (see DisplayKey) in `runtime_dir`.
    static ShowLock Take(const std::optional<std::string>& runtime_dir, const std::string& display);
    ShowLock(ShowLock&& other) noexcept;
    ShowLock& operator=(ShowLock&& other) noexcept;
    ShowLock(const ShowLock&) = delete;
    ShowLock& operator=(const ShowLock&) = delete;
    ~ShowLock();

    State state() const { return state_; }
    // The lock file's path ("" when there is none).
    const std::string& path() const { return path_; }

private:
    ShowLock(State state, int fd, std::string path) : state_(state), fd_(fd), path_(std::move(path)) {}

    State state_;
    int fd_;
    std::string path_;
};

// The display a show runs on, as a name for its lock: the Wayland
// compositor's socket (WAYLAND_DISPLAY, libwayland's "wayland-0" when
// unset) when Wayland is tried first, the X display (DISPLAY) otherwise.
std::string DisplayKey(bool wayland_first, const std::optional<std::string>& wayland_display,
                       const std::optional<std::string>& x_display);

}  // namespace ombrivel
