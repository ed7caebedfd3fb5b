// The watcher: the idle source, the inhibitors and the show, held
// together by the rules (rules.h). Everything comes to it as a call (the
// loop, watch_loop.h, dispatches the platform's events here); it decides,
// starts the show and says what happened (event_log.h). It blocks nowhere
// and reads its clock through `clock`, so that the tests run it on a
// virtual one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "idle/event_log.h"
#include "idle/idle_source.h"
#include "idle/inhibitor.h"
#include "idle/rules.h"
#include "idle/show.h"

namespace idle {

class Watcher final : public IdleListener {
public:
    struct Parts {
        IdleSource& source;
        std::vector<Inhibitor*> inhibitors;  // each calls OnInhibitorsChanged when it changes
        Show& show;
        EventLog& log;
        std::function<TimeMs()> clock;
    };
    Watcher(TimeMs after, Parts parts);

    // Arms the source; from here on its events come.
    void Start();

    void OnIdle() override;
    void OnActive() override;
    void OnInhibitorsChanged();
    void OnShowEnded(const ShowExit& exit);
    // The loop woke: a due start may have come.
    void OnTime();
    // When the loop must wake for the rules at the latest.
    std::optional<TimeMs> NextDue() const { return rules_.NextDue(); }

    // The watcher ends (a signal, the session gone): a show it started ends too.
    void End(const std::string& why);

    // What holds the show off now, each with who said it.
    const std::vector<std::string>& holders() const { return holders_; }
    const Rules& rules() const { return rules_; }
    TimeMs after() const { return after_; }

private:
    std::vector<std::string> AskInhibitors() const;
    void StartDueShow();

    TimeMs after_;
    Parts parts_;
    Rules rules_;
    std::vector<std::string> holders_;
};

}  // namespace idle
