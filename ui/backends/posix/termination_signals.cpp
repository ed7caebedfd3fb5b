#include "ui/backends/posix/termination_signals.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ui::posix {
namespace {

constexpr int kSignalCount = 3;
constexpr int kSlots = 8;

// The signal handler can reach nothing but these: the writing ends of the
// pipes of the live instances (-1 for a free slot).
volatile sig_atomic_t signal_pipes[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};

// Touched only by the thread that makes and destroys instances.
int live_instances = 0;
bool installed[kSignalCount] = {};
struct sigaction replaced[kSignalCount] {};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    for (int i = 0; i < kSlots; ++i) {
        const int fd = signal_pipes[i];
        if (fd < 0) continue;
        const ssize_t written = write(fd, &byte, 1);  // a full pipe already says enough
        (void)written;
    }
    errno = saved;
}

// Takes over each signal that still has its default action.
void Install() {
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction current {};
        if (sigaction(TerminationSignals::kSignals[i], nullptr, &current) != 0) continue;
        if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) continue;  // someone else's choice
        installed[i] = sigaction(TerminationSignals::kSignals[i], &action, &replaced[i]) == 0;
    }
}

// Gives back what Install replaced, where our handler is still the one in place.
void Uninstall() {
    for (int i = 0; i < kSignalCount; ++i) {
        if (!installed[i]) continue;
        installed[i] = false;
        struct sigaction current {};
        if (sigaction(TerminationSignals::kSignals[i], nullptr, &current) == 0 && current.sa_handler == &OnSignal)
            sigaction(TerminationSignals::kSignals[i], &replaced[i], nullptr);
    }
}

// Moves each end of the pipe `ends` that took the number of a closed
// standard descriptor above them. False, with errno set and the pipe
// closed, when no number is left there.
bool AboveStandardDescriptors(int (&ends)[2]) {
    int error = 0;
    for (int& end : ends) {
        if (end > STDERR_FILENO) continue;
        const int moved = fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) error = errno;
        close(end);
        end = moved;
    }
    if (error == 0) return true;
    for (const int end : ends)
        if (end >= 0) close(end);
    errno = error;
    return false;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    for (int i = 0; i < kSlots && slot_ < 0; ++i)
        if (signal_pipes[i] < 0) slot_ = i;
    if (slot_ < 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0 || !AboveStandardDescriptors(ends)) {
        error_ = errno;
        slot_ = -1;
        return;
    }
    read_end_ = ends[0];
    write_end_ = ends[1];
    signal_pipes[slot_] = write_end_;
    if (live_instances++ == 0) Install();
}

TerminationSignals::~TerminationSignals() {
    if (slot_ < 0) return;
    signal_pipes[slot_] = -1;
    if (--live_instances == 0) Uninstall();
    close(read_end_);
    close(write_end_);
}

std::string TerminationSignals::Problem() const {
    if (Armed()) return "";
    if (error_ == 0) return "more than " + std::to_string(kSlots) + " watchers at once";
    if (error_ == EMFILE) {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            return "no file descriptor left (ulimit -n is " + std::to_string(limit.rlim_cur) + ")";
        return "no file descriptor left";
    }
    if (error_ == ENFILE) return "the system has no file descriptor left";
    return std::strerror(error_);
}

bool TerminationSignals::Came() {
    if (read_end_ < 0) return false;
    char buffer[16];
    while (read(read_end_, buffer, sizeof buffer) > 0) came_ = true;
    return came_;
}

}  // namespace ui::posix
