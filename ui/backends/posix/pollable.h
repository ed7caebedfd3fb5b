// What one poll() waits on besides the termination signals: a connection
// behind one file descriptor (a window system, a message bus, a child
// process). The wait asks it, in this order: is it gone (Lost)? then,
// about to block, to send what it has buffered (PrepareToWait), and after
// the poll to read what came (FinishWait). FinishWait follows every
// PrepareToWait that said Wait or WaitToWrite, also when the poll did not
// happen because another connection had events already.
#pragma once

#include <optional>

#include "ui/types.h"

namespace ui::posix {

class Pollable {
public:
    virtual ~Pollable() = default;

    virtual int fd() const = 0;
    // The other end is gone; nothing more will come from it.
    virtual bool Lost() const = 0;

    enum class Prepared {
        EventsCame,   // events were read meanwhile: take them instead of waiting (FinishWait is not called)
        Wait,         // wait until the fd is readable
        WaitToWrite,  // the same, and until it can take what could not be sent yet
    };
    // About to block: sends what is buffered.
    virtual Prepared PrepareToWait() = 0;
    // After a PrepareToWait that said Wait or WaitToWrite: `readable` says
    // whether the fd has data, read in now.
    virtual void FinishWait(bool readable) = 0;

    // When the connection has something of its own coming due (a held
    // key's repeat, a reply's time limit), on the MonotonicNow clock: the
    // wait wakes by then.
    virtual std::optional<TimeMs> NextDue() const { return std::nullopt; }
};

// A descriptor that is only looked at, for reading (a pipe's reading end,
// a socket another library reads): `readable` says how the last wait found
// it. It owns nothing.
struct ReadableFd final : Pollable {
    explicit ReadableFd(int watched) : watched_fd(watched) {}
    int fd() const override { return watched_fd; }
    bool Lost() const override { return false; }
    Prepared PrepareToWait() override { return Prepared::Wait; }
    void FinishWait(bool ready) override { readable = ready; }

    int watched_fd;
    bool readable = false;
};

}  // namespace ui::posix
