/*
 * Sets up one watcher and runs it until a signal, the loss of its session or a failed wait ends
 * it. Watch takes the session's lock, opens the buses, chooses the idle source, and builds the
 * inhibitors and the show before the Watcher that uses them. Each turn of its loop then looks for
 * a reason to end, dispatches the channels, lets the rules look at the time, updates the record
 * and sleeps in the poll. ReadyPipe reports the outcome of the start once, on whichever path Watch
 * leaves.
 */
#include "idle/watch_loop.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "Ombrivel/runtime_lock.h"
#include "idle/bus.h"
#include "idle/inhibitors/gnome_session.h"
#include "idle/inhibitors/logind.h"
#include "idle/inhibitors/power_management.h"
#include "idle/inhibitors/powerdevil.h"
#include "idle/inhibitors/screensaver_service.h"
#include "idle/show_process.h"
#include "idle/sources/choose_source.h"
#include "idle/sources/x11_idle.h"
#include "idle/watcher.h"
#include "idle/watcher_record.h"
#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/wait_once.h"

namespace idle {
namespace {

// The pipe --enable reads the start's outcome from, once.
class ReadyPipe {
public:
    // Takes the descriptor only when the whole value is a number above 2 that names an open
    // descriptor. "7x" stops short of the end, while an empty or overflowing value leaves fd at
    // -1, so all of these are refused.
    ReadyPipe() {
        const char* value = std::getenv(kReadyFdVariable);
        if (!value) return;
        int fd = -1;
        const char* end = value + std::char_traits<char>::length(value);
        if (std::from_chars(value, end, fd).ptr == end && fd > 2 && fcntl(fd, F_GETFD) >= 0) fd_ = fd;
        unsetenv(kReadyFdVariable);  // not the show's
        // Close-on-exec keeps the show from inheriting the pipe, which would otherwise stay open
        // after Say has closed it here.
        if (fd_ >= 0) fcntl(fd_, F_SETFD, FD_CLOEXEC);
    }
    // Has an effect only when nothing was said before, as when a signal comes while the source is
    // being chosen; after a first Say, fd_ is -1.
    ~ReadyPipe() { Say("failed the watcher ended as it started"); }
    void Say(const std::string& line) {
        if (fd_ < 0) return;
        const std::string text = line + "\n";
        if (write(fd_, text.data(), text.size()) < 0) {}  // --enable gave up waiting: nothing to tell
        close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The pointers are borrowed: the vector of owners must outlive whoever gets them.
std::vector<Inhibitor*> Raw(const std::vector<std::unique_ptr<Inhibitor>>& inhibitors) {
    std::vector<Inhibitor*> raw;
    raw.reserve(inhibitors.size());
    for (const auto& inhibitor : inhibitors) raw.push_back(inhibitor.get());
    return raw;
}

}  // namespace

std::string SelfPath() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length; a
    // failure (-1) gives "".
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

int Watch(const Options& options, ui::posix::TerminationSignals& signals) {
    ReadyPipe ready;
    EventLog log(options.verbose, std::cout, std::cerr, &EventLog::LocalTime);

    ombrivel::RuntimeLock lock = ombrivel::RuntimeLock::Take(RuntimeDir(), WatcherLockName());
    if (lock.state() == ombrivel::RuntimeLock::State::HeldElsewhere) {
        // The record can be absent (the other watcher has ended since) or have pid 0 (it is still
        // starting); both are reported as "unknown".
        const auto record = RunningWatcher();
        const std::string pid = record && record->pid > 0 ? std::to_string(record->pid) : "unknown";
        std::cout << "ombrivel-idle: a watcher runs in this session already (process " << pid << ")" << std::endl;
        ready.Say("running " + pid);
        return 0;
    }
    if (lock.state() == ombrivel::RuntimeLock::State::Unavailable)
        log.Event("no lock: XDG_RUNTIME_DIR is not set or not usable; a second watcher would not know of this one");

    auto session = Bus::Open(Bus::Kind::Session);
    if (!session) log.Event(session.error().message);
    auto system = Bus::Open(Bus::Kind::System);
    if (!system) log.Event(system.error().message + ": logind's inhibitors and lock are not asked");
    // From here on a null pointer stands for a bus that could not be opened, and each later use
    // tests for it.
    Bus* session_bus = session ? session->get() : nullptr;
    Bus* system_bus = system ? system->get() : nullptr;

    auto chosen = ChooseIdleSource(session_bus, &signals);
    // Tested before the error, because a signal can itself make the choice fail, and being asked
    // to end is not a failure: the status is 0.
    if (signals.Came()) return 0;
    if (!chosen) {
        log.Error(chosen.error().message);
        ready.Say("failed " + chosen.error().message);
        return 1;
    }
    IdleSource& source = **chosen;

    // The inhibitors and the show need their callbacks before the Watcher exists, so the callbacks
    // reach it through this pointer. A change reported while it is null is dropped without loss,
    // since Start asks every inhibitor afresh.
    Watcher* watcher = nullptr;
    const InhibitorChanged changed = [&watcher] {
        if (watcher) watcher->OnInhibitorsChanged();
    };
    std::vector<std::unique_ptr<Inhibitor>> inhibitors;
    if (session_bus) {
        inhibitors.push_back(std::make_unique<ScreenSaverService>(*session_bus, changed));
        inhibitors.push_back(GnomeSessionInhibitor(*session_bus, changed));
        inhibitors.push_back(PowerDevilInhibitor(*session_bus, changed));
        inhibitors.push_back(PowerManagementInhibitor(*session_bus, changed));
    }
    if (system_bus) inhibitors.push_back(std::make_unique<LogindInhibitor>(*system_bus, changed));

    ShowProcess show(ShowProcess::Beside(SelfPath()), [&watcher](const ShowExit& exit) {
        if (watcher) watcher->OnShowEnded(exit);
    });
    // Declared after the source, inhibitors, show and log, so that it is destroyed before the
    // things it refers to.
    Watcher running(options.after, {source, Raw(inhibitors), show, log, &ui::posix::MonotonicNow});
    watcher = &running;
    running.Start();
    // Said only after Start has armed the source.
    ready.Say("ready " + source.Name());

    WatcherRecord record{static_cast<int>(getpid()), options.after, source.Name(), {}, -1};
    // Other sources leave the field at -1, which Text leaves out of the record; 0 is kept, as it
    // means the user's timer was off.
    if (const auto* x11 = dynamic_cast<const X11Idle*>(&source)) record.users_screen_saver = x11->users_timeout();
    std::string written;
    // Losing the system bus does not end the watcher, unlike losing the session bus. The
    // connection only leaves the poll; the Bus object stays, as the logind inhibitor was made with
    // a reference to it.
    bool system_bus_polled = system_bus != nullptr;
    const auto live_channels = [&] {
        std::vector<Channel*> channels;
        if (Channel* own = source.channel()) channels.push_back(own);
        if (session_bus) channels.push_back(session_bus);
        if (system_bus_polled) channels.push_back(system_bus);
        if (show.Running()) channels.push_back(&show);
        return channels;
    };
    for (;;) {
        if (signals.Came()) {
            running.End("asked to by a signal");
            return 0;
        }
        if (source.Lost()) {
            running.End("the session ended (" + source.Name() + " is gone)");
            return 0;
        }
        if (session_bus && session_bus->Lost()) {
            running.End("the session ended (the session bus is gone)");
            return 0;
        }
        if (system_bus_polled && system_bus->Lost()) {
            log.Event("the system bus went away: logind is not asked any more");
            system_bus_polled = false;
        }

        // The list is fixed before the first call, so a show that one of these calls starts is
        // first dispatched on the next turn.
        for (Channel* channel : live_channels()) channel->Dispatch();
        // Comes after the dispatch, so that input read in this turn reaches the rules before they
        // judge whether a start is due.
        running.OnTime();

        record.holders = running.holders();
        // `written` changes only when the write succeeds: an unchanged record is not written
        // again, and a failed write is retried on the next turn.
        if (std::string text = record.Text(); text != written && lock.Write(text)) written = std::move(text);

        // Taken again: the show may have started (or ended) meanwhile.
        const std::vector<Channel*> channels = live_channels();
        // The range constructor converts each Channel pointer to its Pollable base; the vectors
        // themselves do not convert.
        const std::vector<ui::posix::Pollable*> polled(channels.begin(), channels.end());
        if (ui::posix::WaitOnce(polled, &signals, running.NextDue()) == ui::posix::WaitEnd::Failed) {
            log.Error("cannot wait for events any more");
            running.End("the wait failed");
            return 1;
        }
    }
}

}  // namespace idle
