/*
 * Spawns the show as a child process and follows it until it is reaped. pid_ is positive from a
 * successful Start until Reap clears it, and Running() rests on that alone. FinishWait leaves the
 * poll's answer in ended_now_, and Dispatch uses it up and reaps without blocking; End signals the
 * child and waits for it. Both go through Reap, which closes the pidfd and reports how the show
 * ended.
 */
#include "idle/show_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ui/backends/posix/clock.h"

extern char** environ;

namespace idle {
namespace {

// How long a show asked to end may take before it is killed.
constexpr int kEndLimitMs = 3000;

// Gives -1 where the kernel has no such call; NextDue then sets the pace.
int OpenPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// si_status is the exit status only after CLD_EXITED, otherwise the signal's number: exit(3) gives
// {false, 3}, SIGKILL gives {true, 9}.
ShowExit ExitOf(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED) return {false, info.si_status};
    return {true, info.si_status};
}

}  // namespace

ShowProcess::ShowProcess(std::string program, std::function<void(const ShowExit&)> ended)
    : program_(std::move(program)), ended_(std::move(ended)) {}

// A show still running ends with the watcher; nobody is told any more.
ShowProcess::~ShowProcess() {
    // Cleared first, since End reaches Reap, which would call it.
    ended_ = nullptr;
    End();
}

std::string ShowProcess::Beside(const std::string& self) {
    const auto slash = self.find_last_of('/');
    if (slash != std::string::npos) {
        std::string beside = self.substr(0, slash + 1) + "ombrivel";
        if (access(beside.c_str(), X_OK) == 0) return beside;
    }
    return "ombrivel";
}

base::Result<int> ShowProcess::Start() {
    if (Running()) return base::make_error("a show runs already");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals and the blocked mask outlive an exec; without this reset End's SIGTERM might
    // never take effect in the show.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char name[] = "ombrivel";
    char* const arguments[] = {name, nullptr};
    pid_t pid = -1;
    const bool bare = program_.find('/') == std::string::npos;
    const int failed = bare ? posix_spawnp(&pid, program_.c_str(), nullptr, &attributes, arguments, environ)
                            : posix_spawn(&pid, program_.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        if (failed == ENOENT && bare) return base::make_error("no ombrivel beside ombrivel-idle nor on PATH");
        return base::make_error(program_ + ": " + std::strerror(failed));
    }
    pid_ = pid;
    pidfd_ = OpenPidfd(pid);
    return static_cast<int>(pid);
}

std::optional<ui::TimeMs> ShowProcess::NextDue() const {
    if (!Running() || pidfd_ >= 0) return std::nullopt;
    return ui::posix::MonotonicNow() + 250;
}

void ShowProcess::Dispatch() {
    if (!Running() || (!ended_now_ && pidfd_ >= 0)) return;
    ended_now_ = false;
    Reap(false);
}

bool ShowProcess::Reap(bool block) {
    siginfo_t info{};
    // With WNOHANG waitid also returns 0 for a child still running; si_pid, zeroed above, tells
    // the two apart.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | (block ? 0 : WNOHANG)) != 0 || info.si_pid == 0)
        return false;
    // Cleared before the callback, so that it finds Running() false and may call Start.
    pid_ = -1;
    if (pidfd_ >= 0) close(pidfd_);
    pidfd_ = -1;
    if (ended_) ended_(ExitOf(info));
    return true;
}

void ShowProcess::End() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    if (pidfd_ >= 0) {
        pollfd watched{pidfd_, POLLIN, 0};
        // An interrupted poll begins the full limit again.
        while (poll(&watched, 1, kEndLimitMs) < 0 && errno == EINTR) {}
        if (watched.revents == 0) kill(pid_, SIGKILL);
    } else {
        // 60 looks, 50 ms apart, make up the 3000 ms.
        for (int waited = 0; waited < kEndLimitMs && !Reap(false); waited += 50) usleep(50 * 1000);
        if (Running()) kill(pid_, SIGKILL);
    }
    if (Running()) Reap(true);
}

}  // namespace idle
