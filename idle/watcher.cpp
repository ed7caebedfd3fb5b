/*
 * Passes each event to the rules with the current time, logs what changed and starts the show when
 * the rules say so. The handlers that can make a show due finish in StartDueShow, the one place
 * that starts it. The source is told before each start and again when the show has ended or failed
 * to start. holders_ keeps the inhibitors' last answer, against which the next one is compared.
 */
#include "idle/watcher.h"

#include <cstring>

#include "idle/options.h"

namespace idle {
namespace {

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

}  // namespace

// `code` is an exit status or a signal number, depending on `signalled`: 15 reads "status 15" or
// "signal 15" with the signal's description.
std::string ShowExit::Text() const {
    if (!signalled) return "status " + std::to_string(code);
    return "signal " + std::to_string(code) + " (" + strsignal(code) + ")";
}

// rules_ reads the source from parts_, as the parameter has been moved from; parts_ must therefore
// stay declared before rules_.
Watcher::Watcher(TimeMs after, Parts parts)
    : after_(after), parts_(std::move(parts)), rules_(after, parts_.source.LongestWait()) {}

void Watcher::Start() {
    parts_.log.Event("watching " + parts_.source.Name() + ": the show after " + DurationText(after_) +
                     " without input");
    std::vector<std::string> asked;
    for (const Inhibitor* inhibitor : parts_.inhibitors) asked.push_back(inhibitor->Name());
    if (!asked.empty()) parts_.log.Event("asking what holds the show off: " + Joined(asked));
    parts_.source.Arm(rules_.SourceWait(), *this);
    // Finds what already holds the show off at the start, for which no change may ever be
    // reported.
    OnInhibitorsChanged();
}

void Watcher::OnIdle() {
    const Rules::State before = rules_.state();
    rules_.Idle(parts_.clock());
    // An idle report that leaves the state as it was is neither logged nor acted on.
    if (before == rules_.state()) return;
    std::string line = "idle: no input for " + DurationText(rules_.SourceWait());
    // The source may report earlier than the chosen wait when its longest wait is shorter. With 60
    // minutes chosen and a source that reports after 45, the line names both times.
    if (rules_.held_off()) line += ", but the show is held off";
    else if (rules_.SourceWait() < after_) line += "; the show comes after " + DurationText(after_);
    parts_.log.Event(line);
    StartDueShow();
}

void Watcher::OnActive() {
    const Rules::State before = rules_.state();
    rules_.Active(parts_.clock());
    // Activity during a show is logged whatever the state becomes; otherwise only a change of
    // state is.
    if (before == Rules::State::Showing || before != rules_.state()) parts_.log.Event("active");
}

void Watcher::OnInhibitorsChanged() {
    std::vector<std::string> now = AskInhibitors();
    // Inhibitors may call without a real change; an equal list, order included, ends here with no
    // log line.
    if (now == holders_) return;
    const bool was_held = !holders_.empty();
    holders_ = std::move(now);
    if (!holders_.empty()) parts_.log.Event("inhibited: " + Joined(holders_));
    else if (was_held) {
        std::string line = "no longer inhibited";
        if (rules_.state() == Rules::State::Idle) line += ": the show comes after " + DurationText(after_) + " more";
        parts_.log.Event(line);
    }
    rules_.HeldOff(!holders_.empty(), parts_.clock());
    StartDueShow();
}

void Watcher::OnShowEnded(const ShowExit& exit) {
    // The rules are not told how the show ended: a failing exit differs only in the error logged
    // below.
    rules_.ShowEnded(parts_.clock());
    parts_.log.Event("show ended: " + exit.Text());
    parts_.source.ShowEnded();
    if (!exit.ok())
        parts_.log.Error("the show ended with " + exit.Text() +
                         "; it starts again once you have been active and then idle again");
}

void Watcher::OnTime() {
    rules_.TimeCame(parts_.clock());
    StartDueShow();
}

// Watch returns right after this call, so a running show is ended here; no later turn of the loop
// would do it.
void Watcher::End(const std::string& why) {
    parts_.log.Event("ending: " + why);
    if (parts_.show.Running()) {
        parts_.show.End();
        parts_.log.Event("show ended with the watcher");
    }
}

// The list follows the order of the inhibitors. A program that two of them report appears twice,
// each time with that inhibitor's name.
std::vector<std::string> Watcher::AskInhibitors() const {
    std::vector<std::string> holders;
    for (const Inhibitor* inhibitor : parts_.inhibitors)
        for (const std::string& holder : inhibitor->Holders())
            holders.push_back(holder + " (" + inhibitor->Name() + ")");
    return holders;
}

void Watcher::StartDueShow() {
    if (!rules_.TakeStart()) return;
    // Must come before Start: the X11 source has to turn the server's screen saver off before the
    // show's windows appear.
    parts_.source.ShowStarting();
    auto started = parts_.show.Start();
    if (!started) {
        // A failed start is undone as if a show had ended, so that neither the rules nor the
        // source go on believing that one runs.
        rules_.ShowEnded(parts_.clock());
        parts_.source.ShowEnded();
        parts_.log.Error("cannot start the show: " + started.error().message +
                         "; it is tried again once you have been active and then idle again");
        return;
    }
    parts_.log.Event("show started (process " + std::to_string(*started) + ")");
}

}  // namespace idle
