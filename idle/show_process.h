// The real show: `ombrivel` with no arguments, as an idle tool starts it,
// in a process of its own; the one beside this program (build/bin, the
// package's bin) first, else the one on PATH. Its end is seen through a
// pidfd in the watcher's poll; ending it is SIGTERM, and SIGKILL when it
// has not ended within a few seconds. It inherits the environment and the
// standard streams (its own error lines go where the watcher's go), with
// the termination signals at their defaults and none blocked.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "idle/channel.h"
#include "idle/show.h"

namespace idle {

class ShowProcess final : public Show, public Channel {
public:
    // `program`: a path, or a bare name looked up on PATH.
    ShowProcess(std::string program, std::function<void(const ShowExit&)> ended);
    ~ShowProcess() override;
    ShowProcess(const ShowProcess&) = delete;
    ShowProcess& operator=(const ShowProcess&) = delete;

    base::Result<int> Start() override;
    bool Running() const override { return pid_ > 0; }
    void End() override;

    // --- Channel: the running show's pidfd (only while Running) ---
    int fd() const override { return pidfd_; }
    bool Lost() const override { return false; }
    Prepared PrepareToWait() override { return Prepared::Wait; }
    void FinishWait(bool readable) override { ended_now_ = readable; }
    // Without pidfds (kernels before 5.3) the show is looked at four times a second.
    std::optional<ui::TimeMs> NextDue() const override;
    void Dispatch() override;

    // The program the show is: `ombrivel` beside `self` (this program's
    // path) when it is there and may be run, else "ombrivel" (PATH).
    static std::string Beside(const std::string& self);

private:
    // Reaps the show if it has ended (`block`: waits for it); true once reaped.
    bool Reap(bool block);

    std::string program_;
    std::function<void(const ShowExit&)> ended_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    bool ended_now_ = false;
};

}  // namespace idle
