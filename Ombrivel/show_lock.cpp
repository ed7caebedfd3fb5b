/*
 * Keeps a second show off a display by a non-blocking flock on a file named after it. DisplayKey
 * gives the name, Take turns it into a path and tries the lock, and the returned object owns the
 * open descriptor. The lock lasts as long as that object, so the caller has to keep it until the
 * show ends.
 */
#include "Ombrivel/show_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ombrivel {
namespace {

// A display name as part of a file name: letters, digits, '.', '-' kept,
// anything else (a path's slashes, X's colon) as '_'.
std::string FileNamePart(const std::string& display) {
    std::string part = display;
    for (char& c : part) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!kept) c = '_';
    }
    return part;
}

}  // namespace

ShowLock ShowLock::Take(const std::optional<std::string>& runtime_dir, const std::string& display) {
    if (!runtime_dir || runtime_dir->empty() || runtime_dir->front() != '/') return {State::Unavailable, -1, {}};
    std::string path = *runtime_dir + "/ombrivel-show-" + FileNamePart(display) + ".lock";
    // Close-on-exec keeps the descriptor, and with it the lock, out of programs started later by
    // exec.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {State::Unavailable, -1, {}};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {State::Taken, fd, std::move(path)};
    // Read before close, which may change errno.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return {held ? State::HeldElsewhere : State::Unavailable, -1, held ? std::move(path) : std::string()};
}

// The source is left with -1, so its destructor cannot close the file and drop the lock.
ShowLock::ShowLock(ShowLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

ShowLock& ShowLock::operator=(ShowLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

// Closing the file lets the lock go; the file stays, for the next show.
ShowLock::~ShowLock() {
    if (fd_ >= 0) close(fd_);
}

std::string DisplayKey(bool wayland_first, const std::optional<std::string>& wayland_display,
                       const std::optional<std::string>& x_display) {
    if (wayland_first) return wayland_display && !wayland_display->empty() ? *wayland_display : "wayland-0";
    // A DISPLAY of ":0" gives "x11-:0", which FileNamePart makes "x11-_0".
    return "x11-" + x_display.value_or("");
}

}  // namespace ombrivel
