/*
 * Carries out --enable, --disable and --status, printing the outcome and returning the exit
 * status. The autostart entry and the running watcher are separate things that can exist without
 * each other: Enable brings about both, Disable removes both, and Status only reads them.
 * RunningWatcher tells of a watcher in this session, EndWatcher ends it by signal, and
 * StartDetached starts one and learns its fate through a pipe. Where no watcher runs, Status asks
 * the desktop's services itself. The waits in here have deadlines and give up early on a
 * termination signal.
 */
#include "idle/setup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idle/autostart.h"
#include "idle/bus.h"
#include "idle/desktop_blanking.h"
#include "idle/inhibitors/gnome_session.h"
#include "idle/inhibitors/logind.h"
#include "idle/inhibitors/power_management.h"
#include "idle/inhibitors/powerdevil.h"
#include "idle/session_kind.h"
#include "idle/sources/choose_source.h"
#include "idle/watch_loop.h"
#include "idle/watcher_record.h"
#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/wait_once.h"

namespace idle {
namespace {

// How long a watcher started now may take to say how its start went, and
// one asked to end to let its lock go.
constexpr ui::TimeMs kStartLimitMs = 15000;
constexpr ui::TimeMs kEndLimitMs = 5000;

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

int Failed(const std::string& line) {
    std::cerr << "ombrivel-idle: " << line << std::endl;
    return 1;
}

// The command that starts the watcher, as a shell reads it.
std::string ShellCommand(const std::string& program, ui::TimeMs after) {
    std::string quoted = program;
    if (program.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") !=
        std::string::npos) {
        quoted = "'";
        for (const char c : program) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
    }
    return quoted + " --after " + DurationArgument(after);
}

// Sleeps up to `ms`, ended early by a termination signal.
void Pause(ui::TimeMs ms, ui::posix::TerminationSignals& signals) {
    ui::posix::WaitOnce({}, &signals, ui::posix::MonotonicNow() + ms);
}

// Asks the running watcher to end, and waits until it has; false when it
// did not within the limit.
bool EndWatcher(const WatcherRecord& record, ui::posix::TerminationSignals& signals) {
    // A pid of 0 or below must not reach kill, which would signal a whole process group or more.
    // When no signal can be sent, the answer depends on whether a watcher is still found: one that
    // ended by itself in the meantime counts as success.
    if (record.pid <= 0 || kill(record.pid, SIGTERM) != 0) return !RunningWatcher();
    const ui::TimeMs deadline = ui::posix::MonotonicNow() + kEndLimitMs;
    // The watcher need not be a child of this process, so waitpid could not report its end; its
    // record is looked up again every 50 ms instead.
    while (RunningWatcher()) {
        if (signals.Came() || ui::posix::MonotonicNow() >= deadline) return false;
        Pause(50, signals);
    }
    return true;
}

struct Started {
    int pid = 0;
    std::string source;
};

// Starts `program --after WAIT` in a session of its own, its standard
// streams on /dev/null, and reads how its start went from the pipe it
// writes to (watch_loop.h).
base::Result<Started> StartDetached(const std::string& program, ui::TimeMs after,
                                    ui::posix::TerminationSignals& signals) {
    int ends[2];
    // Both ends close on exec, so the started program inherits neither of them, only the copy made
    // for it below.
    if (pipe2(ends, O_CLOEXEC) != 0) return base::make_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return base::make_error("cannot start a process");
    }
    if (child == 0) {
        // Out of the terminal's session, the watcher gets no SIGHUP when that terminal closes.
        setsid();
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
            // If standard streams were closed, open may itself have returned 0, 1 or 2, and
            // closing that would take a stream away again.
            if (null > 2) close(null);
        }
        // The writing end stays open across exec; it is the watcher's to close.
        const int ready = fcntl(ends[1], F_DUPFD, 3);
        // F_DUPFD does not carry over the close-on-exec flag, and its minimum of 3 keeps the copy
        // clear of the standard streams. The program learns the number from this variable, which
        // is set in the child only.
        setenv(kReadyFdVariable, std::to_string(ready).c_str(), 1);
        const std::string wait = DurationArgument(after);
        execl(program.c_str(), "ombrivel-idle", "--after", wait.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit skips the exit handlers and buffered output
        // inherited from the parent. The child's writing ends close with it, so the parent reads
        // the end of the pipe at once and need not wait out the limit.
        _exit(127);
    }
    // While the parent held a writing end of its own, read would never report the end of the pipe
    // after the child had gone.
    close(ends[1]);
    std::string said;
    const ui::TimeMs deadline = ui::posix::MonotonicNow() + kStartLimitMs;
    // The answer is one line, which may arrive in pieces; the size limit stops a program that
    // writes on without a line end.
    while (said.find('\n') == std::string::npos && said.size() < 4096) {
        if (signals.Came() || ui::posix::MonotonicNow() >= deadline) break;
        ui::posix::ReadableFd end(ends[0]);
        ui::posix::Pollable* const waited[] = {&end};
        ui::posix::WaitOnce(waited, &signals, deadline);
        // The wait also returns for a signal or at the deadline; the top of the loop tells which.
        if (!end.readable) continue;
        char buffer[512];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got <= 0) break;  // the watcher closed it, or ended
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (const auto end = said.find('\n'); end != std::string::npos) said.resize(end);
    // The rest of the line after the word is the value: "ready " is 6 characters long, so what
    // follows from there is the source's name.
    if (said.starts_with("ready ")) return Started{static_cast<int>(child), said.substr(6)};
    if (said.starts_with("running "))
        return base::make_error("a watcher runs in this session already (process " + said.substr(8) + ")");
    if (said.starts_with("failed ")) return base::make_error(said.substr(7));
    // Without a usable answer the child may still be starting, so it is told to end; otherwise a
    // watcher could go on running after a failure was reported.
    kill(child, SIGTERM);
    return base::make_error(signals.Came() ? "asked to end" : "the watcher did not start");
}

// The desktop's blanking that comes first, one "note:" line each.
void SayBlanking(ui::TimeMs after, std::optional<int> x11_timeout) {
    for (const std::string& note : BlankingNotes(SessionBlanking(x11_timeout), after))
        std::cout << "  note: " << note << std::endl;
}

std::string Home(const std::string& path) {
    // The added slash keeps a neighbour's folder whole: with HOME=/home/u, "/home/u/x" becomes
    // "~/x", but "/home/u2/x" stays as it is.
    const auto home = Variable("HOME");
    if (!home || !path.starts_with(*home + "/")) return path;
    std::string shown = "~";
    return shown.append(path, home->size());
}

}  // namespace

int Enable(const Options& options, ui::posix::TerminationSignals& signals) {
    const auto folder = AutostartFolder(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
    if (!folder) return Failed("cannot enable: " + folder.error().message);
    const std::string program = SelfPath();
    if (program.empty()) return Failed("cannot enable: this program's own path is unknown");
    const std::string command = ShellCommand(program, options.after);
    const auto no_autostart = SessionWithoutAutostart(SessionEnvironment::FromProcess(), command);
    // The watcher starts first (it finds the idle source, or says why
    // there is none), then the entry is written, whole; where the entry
    // cannot be written the watcher is ended again.
    const std::string entry = EntryText(program, options.after);
    // Tested before any watcher is ended or started, so this refusal leaves everything as it was.
    // Where no entry will be written, the path need not fit into one.
    if (!no_autostart && !ExecArgument(program))
        return Failed("cannot enable: the program's path has a control character");

    std::optional<int> x11_timeout = X11ScreenSaverSeconds();
    std::string already;
    if (const auto running = RunningWatcher()) {
        // Only a watcher with the same wait and a known pid is kept; any other has to end first.
        // One with pid 0 cannot be signalled, so enabling fails unless it has gone by then.
        if (running->after == options.after && running->pid > 0) {
            already =
                "the watcher runs already (process " + std::to_string(running->pid) + "), watching " + running->source;
            // The running watcher's record takes precedence over the value read above; a negative
            // number there means it has none.
            if (running->users_screen_saver >= 0) x11_timeout = running->users_screen_saver;
        } else if (!EndWatcher(*running, signals)) {
            return Failed("cannot enable: the watcher that runs (process " + std::to_string(running->pid) +
                          ") with another wait did not end");
        }
    }
    std::string started_line;
    std::optional<Started> started;
    if (already.empty()) {
        auto start = StartDetached(program, options.after, signals);
        if (!start) return Failed("cannot enable: " + start.error().message);
        started = *start;
    }
    std::string autostart_line;
    if (!no_autostart) {
        if (auto written = WriteEntry(*folder, entry); !written) {
            // Only a watcher started by this call is ended; one that ran before stays. EndWatcher
            // reads nothing but the pid, so the record's other fields merely fill it.
            if (started) EndWatcher(WatcherRecord{started->pid, options.after, started->source, {}, -1}, signals);
            return Failed("cannot enable: " + written.error().message);
        }
        autostart_line = "  starts with each session: " + Home(*folder + "/" + kEntryName);
    }
    std::cout << "ombrivel-idle: enabled: the show comes after " << DurationText(options.after) << " without input"
              << std::endl;
    if (started)
        std::cout << "  started now (process " << started->pid << "), watching " << started->source << std::endl;
    else std::cout << "  " << already << std::endl;
    if (no_autostart)
        std::cout << "  " << no_autostart->compositor << " runs no autostart entries: to start it with each session,"
                  << " add this line to " << no_autostart->config << ":\n    " << no_autostart->line << std::endl;
    else std::cout << autostart_line << std::endl;
    SayBlanking(options.after, x11_timeout);
    return 0;
}

int Disable(ui::posix::TerminationSignals& signals) {
    const auto folder = AutostartFolder(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
    if (!folder) return Failed("cannot disable: " + folder.error().message);
    // The result has three outcomes: an error, true for an entry removed, false for none there. As
    // the entry goes first, a watcher that then refuses to end leaves the session without
    // autostart, and a second --disable has only the watcher to deal with.
    const auto removed = RemoveEntry(*folder);
    if (!removed) return Failed("cannot disable: " + removed.error().message);
    std::string ended;
    if (const auto running = RunningWatcher()) {
        if (!EndWatcher(*running, signals))
            return Failed("cannot disable: the watcher (process " + std::to_string(running->pid) + ") did not end");
        ended = "ended the watcher (process " + std::to_string(running->pid) + ")";
    }
    // Only the name of the configuration file is used from this, so the bare program name will do
    // as the command.
    const auto no_autostart = SessionWithoutAutostart(SessionEnvironment::FromProcess(), "ombrivel-idle");
    if (!*removed && ended.empty()) {
        std::cout << "ombrivel-idle: nothing to disable: no autostart entry, and no watcher runs in this session"
                  << std::endl;
    } else {
        std::cout << "ombrivel-idle: disabled";
        if (*removed) std::cout << ": removed " << Home(*folder + "/" + kEntryName);
        // With both parts the line reads ": removed ...; ended ...", and with the second alone ":
        // ended ...".
        if (!ended.empty()) std::cout << (*removed ? "; " : ": ") << ended;
        std::cout << std::endl;
    }
    if (no_autostart)
        std::cout << "  remove the line that starts ombrivel-idle from " << no_autostart->config << ", if you added one"
                  << std::endl;
    return 0;
}

int Status(const Options& options, ui::posix::TerminationSignals& signals) {
    const auto folder = AutostartFolder(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
    std::optional<std::string> entry;
    std::optional<ui::TimeMs> entry_wait;
    // An unknown folder does not stop the report: it only makes the "enabled" line say so.
    if (folder) entry = ReadEntry(*folder);
    if (entry) entry_wait = EntryWait(*entry);
    const auto running = RunningWatcher();

    const auto no_autostart = SessionWithoutAutostart(SessionEnvironment::FromProcess(), "ombrivel-idle");
    // The order of the cases matters: an entry that exists is reported even under a compositor
    // that runs none, and an entry from which no wait can be read is taken for somebody else's.
    if (!folder) std::cout << "enabled:   unknown (" << folder.error().message << ")" << std::endl;
    else if (!entry && no_autostart)
        std::cout << "enabled:   " << no_autostart->compositor << " runs no autostart entries: a line in "
                  << no_autostart->config << " starts it there, if you added one" << std::endl;
    else if (entry_wait)
        std::cout << "enabled:   yes, after " << DurationText(*entry_wait) << " (" << Home(*folder + "/" + kEntryName)
                  << ")" << std::endl;
    else if (entry)
        std::cout << "enabled:   " << Home(*folder + "/" + kEntryName) << " is not ombrivel-idle's" << std::endl;
    else std::cout << "enabled:   no" << std::endl;

    // The wait that blanking is compared with, each later choice replacing the earlier: the
    // default, then the running watcher's or else the entry's, and last an --after on this command
    // line. With a watcher at 10 minutes, "--status --after 2m" compares with 2.
    ui::TimeMs wait = kDefaultWait;
    std::optional<int> x11_timeout;
    if (running) {
        if (running->pid > 0)
            std::cout << "running:   yes, process " << running->pid << ", after " << DurationText(running->after)
                      << ", watching " << running->source << std::endl;
        else std::cout << "running:   yes, starting" << std::endl;
        std::cout << "held off:  ";
        if (running->holders.empty()) std::cout << "by nothing now" << std::endl;
        for (std::size_t i = 0; i < running->holders.size(); ++i)
            std::cout << (i ? "           " : "by ") << running->holders[i] << std::endl;
        // A watcher that is still starting may have no wait on record yet; the default then stays.
        if (running->after > 0) wait = running->after;
        if (running->users_screen_saver >= 0) x11_timeout = running->users_screen_saver;
    } else {
        std::cout << "running:   no, not in this session" << std::endl;
        auto session = Bus::Open(Bus::Kind::Session);
        auto system = Bus::Open(Bus::Kind::System);
        // A bus that cannot be opened becomes a null pointer, and its inhibitors are left out. The
        // owners are declared before the source and the inhibitors that are handed these buses,
        // and so are destroyed after them.
        Bus* session_bus = session ? session->get() : nullptr;
        Bus* system_bus = system ? system->get() : nullptr;
        const auto source = ChooseIdleSource(session_bus, &signals);
        if (source) std::cout << "idle from: " << (*source)->Name() << std::endl;
        else std::cout << "idle from: nothing: " << source.error().message << std::endl;

        // What the desktop's services say holds the show off; nobody else
        // can hold it off while no watcher serves org.freedesktop.ScreenSaver.
        std::vector<std::unique_ptr<Inhibitor>> inhibitors;
        if (session_bus) {
            // No callback is given: the loop below asks Settled() itself.
            inhibitors.push_back(GnomeSessionInhibitor(*session_bus, nullptr));
            inhibitors.push_back(PowerDevilInhibitor(*session_bus, nullptr));
            inhibitors.push_back(PowerManagementInhibitor(*session_bus, nullptr));
        }
        if (system_bus) inhibitors.push_back(std::make_unique<LogindInhibitor>(*system_bus, nullptr));
        const ui::TimeMs deadline = ui::posix::MonotonicNow() + kBusAnswerLimitMs;
        const auto settled = [&] {
            for (const auto& inhibitor : inhibitors)
                if (!inhibitor->Settled()) return false;
            return true;
        };
        // Runs until each inhibitor has settled, a signal comes or the time is up; whatever is
        // known by then is reported.
        while (!settled() && !signals.Came() && ui::posix::MonotonicNow() < deadline) {
            std::vector<ui::posix::Pollable*> buses;
            for (Bus* bus : {session_bus, system_bus})
                if (bus && !bus->Lost()) buses.push_back(bus);
            // A lost bus can bring no more answers, and with none left the wait would only run to
            // its deadline.
            if (buses.empty()) break;
            // Dispatch comes before the wait, because messages already read into a bus's queue no
            // longer make its descriptor readable. The cast holds since only Bus objects were put
            // into this list.
            for (ui::posix::Pollable* bus : buses) static_cast<Bus*>(bus)->Dispatch();
            // The last answer may just have been handled; without this second look the wait could
            // sleep until the deadline for nothing.
            if (settled()) break;
            ui::posix::WaitOnce(buses, &signals, deadline);
        }
        std::vector<std::string> holders;
        for (const auto& inhibitor : inhibitors)
            for (const std::string& holder : inhibitor->Holders())
                holders.push_back(holder + " (" + inhibitor->Name() + ")");
        std::cout << "held off:  ";
        if (holders.empty()) std::cout << "by nothing the desktop knows of now" << std::endl;
        for (std::size_t i = 0; i < holders.size(); ++i)
            std::cout << (i ? "           " : "by ") << holders[i] << std::endl;
        if (entry_wait) wait = *entry_wait;
        // With no watcher there is no record to consult, so the X server's present setting is
        // used.
        x11_timeout = X11ScreenSaverSeconds();
    }
    if (options.after_given) wait = options.after;
    const auto notes = BlankingNotes(SessionBlanking(x11_timeout), wait);
    if (notes.empty()) std::cout << "blanking:  nothing of the desktop's comes before the show" << std::endl;
    for (std::size_t i = 0; i < notes.size(); ++i)
        std::cout << (i ? "           " : "blanking:  ") << notes[i] << std::endl;
    return 0;
}

}  // namespace idle
