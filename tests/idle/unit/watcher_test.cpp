// The watcher with a fake source, show and inhibitors on a virtual clock:
// what it starts, when, and what it says.
#include "idle/watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "idle/options.h"

namespace idle {
namespace {

constexpr TimeMs kSecond = 1000;
constexpr TimeMs kMinute = 60 * kSecond;
constexpr TimeMs kAfter = 5 * kMinute;

// What the source and the show were asked, in order.
using Journal = std::vector<std::string>;

// Stands in for a real idle source by only recording what it was asked. Nothing happens by itself:
// the tests call the stored listener when they want idleness or input reported.
class FakeSource final : public IdleSource {
public:
    explicit FakeSource(Journal& journal) : journal_(journal) {}

    std::string Name() const override { return "fake idle source"; }
    TimeMs LongestWait() const override { return longest; }
    void Arm(TimeMs wait, IdleListener& to) override {
        ++armed;
        armed_wait = wait;
        listener = &to;
    }
    bool Lost() const override { return false; }
    void ShowStarting() override {
        ++starting;
        journal_.push_back("ShowStarting");
    }
    void ShowEnded() override {
        ++ended;
        journal_.push_back("ShowEnded");
    }

    // A test that needs a source with a shorter reach sets this before Rig::Make, which arms the
    // source.
    TimeMs longest = kMinute * 60 * 24;
    int armed = 0;
    TimeMs armed_wait = 0;
    // Null until Arm is called. It points at the watcher and does not own it.
    IdleListener* listener = nullptr;
    int starting = 0, ended = 0;

private:
    // The same journal is shared with FakeShow, which is what lets a test check the order of calls
    // across both objects.
    Journal& journal_;
};

class FakeShow final : public Show {
public:
    explicit FakeShow(Journal& journal) : journal_(journal) {}

    base::Result<int> Start() override {
        // An attempt is counted and written to the journal before it can fail, so starts also
        // includes shows that could not start. The process number follows the count: the first
        // attempt gives 4001, the second 4002.
        ++starts;
        journal_.push_back("Start");
        if (!can_start) return base::make_error("ombrivel: not found");
        running = true;
        return 4000 + starts;
    }
    bool Running() const override { return running; }
    void End() override {
        ++ends;
        running = false;
    }

    bool can_start = true;
    bool running = false;
    int starts = 0, ends = 0;

private:
    Journal& journal_;
};

class FakeInhibitors final : public Inhibitor {
public:
    std::string Name() const override { return "fake inhibitors"; }
    std::vector<std::string> Holders() const override { return holders; }

    // Changing this list tells the watcher nothing; Rig::Hold sets it and then makes the call that
    // has the watcher look again.
    std::vector<std::string> holders;
};

// A watcher over the fakes, its log in strings, its clock `now`.
struct Rig {
    // The log's time of day is fixed, so whole lines can be compared; it does not follow `now`.
    explicit Rig(bool verbose = true) : log(verbose, events, errors, [] { return std::string("10:00:00"); }) {}

    // Members are built in this order and destroyed in reverse. The journal must come before the
    // two fakes that refer to it, the streams before the log that is given them, and the watcher
    // last, so that it goes first.
    Journal journal;
    FakeSource source{journal};
    FakeShow show{journal};
    FakeInhibitors inhibitors;
    std::ostringstream events, errors;
    EventLog log;
    TimeMs now = 0;

    std::unique_ptr<Watcher> watcher;

    Watcher& Make(TimeMs after = kAfter) {
        // The clock given to the watcher reads this Rig's `now` through `this`, so a test moves
        // time by changing `now`, and the Rig must stay where it is while the watcher lives.
        watcher =
            std::make_unique<Watcher>(after, Watcher::Parts{source, {&inhibitors}, show, log, [this] { return now; }});
        watcher->Start();
        return *watcher;
    }

    // The source says idle after its wait.
    void Idle() {
        // The clock moves by the wait the source was armed with, not by the watcher's own wait:
        // with a 10 minute wait and a 2 minute source, this reports idleness at minute 2.
        now += source.armed_wait;
        ASSERT_NE(source.listener, nullptr);
        source.listener->OnIdle();
    }
    void Active() {
        now += kSecond;
        source.listener->OnActive();
    }
    // The running show ends by itself, `after` later.
    void ShowExits(ShowExit exit, TimeMs after = kMinute) {
        now += after;
        // The show must no longer count as running by the time the watcher hears of its end.
        show.running = false;
        watcher->OnShowEnded(exit);
    }
    void Hold(std::vector<std::string> holders) {
        inhibitors.holders = std::move(holders);
        watcher->OnInhibitorsChanged();
    }

    std::vector<std::string> ErrorLines() const { return Lines(errors.str()); }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool Said(const std::string& part) const { return events.str().find(part) != std::string::npos; }
};

TEST(Watcher, StartArmsTheSourceOnceWithTheRulesWait) {
    struct Case {
        TimeMs after, longest;
    };
    // The first case lies within the source's reach and arms it with 5 minutes; the second is cut
    // from 10 minutes to the source's 2.
    for (const Case c : {Case{kAfter, kMinute * 60 * 24}, Case{10 * kMinute, 2 * kMinute}}) {
        Rig r;
        r.source.longest = c.longest;
        Watcher& w = r.Make(c.after);
        EXPECT_EQ(r.source.armed, 1);
        EXPECT_EQ(r.source.armed_wait, w.rules().SourceWait());
        EXPECT_EQ(r.source.armed_wait, std::min(c.after, c.longest));
        EXPECT_EQ(r.source.listener, static_cast<IdleListener*>(&w));
        EXPECT_TRUE(
            r.Said("10:00:00 watching fake idle source: the show after " + DurationText(c.after) + " without input\n"));
        EXPECT_TRUE(r.Said("asking what holds the show off: fake inhibitors"));
    }
}

TEST(Watcher, TheWholeCycleStartsTheShowOnceEachIdleTime) {
    Rig r;
    Watcher& w = r.Make();
    r.Idle();
    EXPECT_EQ(r.show.starts, 1);
    EXPECT_TRUE(r.show.running);
    EXPECT_TRUE(r.Said("show started (process 4001)"));
    // Neither the clock nor a repeated idle report may start a second show while the first one
    // runs.
    w.OnTime();
    r.source.listener->OnIdle();  // a second idle from the source changes nothing
    EXPECT_EQ(r.show.starts, 1);

    r.ShowExits(ShowExit{});
    EXPECT_EQ(w.rules().state(), Rules::State::Resting);
    EXPECT_TRUE(r.Said("show ended: status 0"));
    r.Active();
    EXPECT_EQ(w.rules().state(), Rules::State::Armed);
    r.Idle();
    EXPECT_EQ(r.show.starts, 2);
    EXPECT_TRUE(r.Said("show started (process 4002)"));
    EXPECT_EQ(r.errors.str(), "");
}

TEST(Watcher, InputDuringTheShowArmsItForTheNextIdleTime) {
    Rig r;
    Watcher& w = r.Make();
    r.Idle();
    r.Active();  // the key that ends the show
    r.ShowExits(ShowExit{}, 100);
    EXPECT_EQ(w.rules().state(), Rules::State::Armed);
    r.Idle();
    EXPECT_EQ(r.show.starts, 2);
}

TEST(Watcher, AHolderKeepsTheShowOffAndTheWaitCountsFromItsRelease) {
    Rig r;
    Watcher& w = r.Make();
    r.Hold({"Firefox: video playing"});
    EXPECT_TRUE(r.Said("10:00:00 inhibited: Firefox: video playing (fake inhibitors)\n"));
    // The watcher adds the inhibitor's name in brackets to each holder it lists.
    EXPECT_EQ(w.holders(), std::vector<std::string>{"Firefox: video playing (fake inhibitors)"});
    r.Idle();
    EXPECT_TRUE(r.Said("idle: no input for 5 minutes, but the show is held off"));
    // Idleness came at minute 5 and the hold lasts until minute 35, so the release makes the show
    // due at minute 40. No due time exists before the release.
    r.now += 30 * kMinute;
    w.OnTime();
    EXPECT_EQ(r.show.starts, 0);
    EXPECT_EQ(w.NextDue(), std::nullopt);

    const TimeMs released = r.now;
    r.Hold({});
    EXPECT_TRUE(r.Said("no longer inhibited: the show comes after 5 minutes more"));
    EXPECT_TRUE(w.holders().empty());
    EXPECT_EQ(r.show.starts, 0);
    EXPECT_EQ(w.NextDue(), released + kAfter);
    r.now = released + kAfter - 1;
    w.OnTime();
    EXPECT_EQ(r.show.starts, 0);
    r.now = released + kAfter;
    w.OnTime();
    EXPECT_EQ(r.show.starts, 1);
    EXPECT_EQ(r.errors.str(), "");
}

TEST(Watcher, TheSameHoldersAgainSayNothingNew) {
    Rig r;
    r.Make();
    r.Hold({"Totem: video"});
    const std::string said = r.events.str();
    r.Hold({"Totem: video"});
    // The whole log is compared, so any extra line for an unchanged list of holders fails the
    // test.
    EXPECT_EQ(r.events.str(), said);
}

TEST(Watcher, TheRestOfALongWaitComesAsTheWatchersOwnDueTime) {
    Rig r;
    r.source.longest = 2 * kMinute;
    Watcher& w = r.Make(10 * kMinute);
    r.Idle();  // at 2 minutes
    EXPECT_TRUE(r.Said("idle: no input for 2 minutes; the show comes after 10 minutes"));
    EXPECT_EQ(r.show.starts, 0);
    // The wait counts from the last input at minute 0, not from the idle report at minute 2, so
    // the watcher itself has to be woken at minute 10.
    EXPECT_EQ(w.NextDue(), 10 * kMinute);
    r.now = 10 * kMinute - 1;
    w.OnTime();
    EXPECT_EQ(r.show.starts, 0);
    r.now = 10 * kMinute;
    w.OnTime();
    EXPECT_EQ(r.show.starts, 1);
}

// A show that cannot start, or ends badly, says so once, and the next one
// waits for input and then a new idle time: never a loop of starts.
TEST(Watcher, AFailedShowSaysSoOnceAndWaitsForInputThenIdle) {
    struct Case {
        const char* what;
        bool starts;
        ShowExit exit;
        const char* error;
    };
    // Only the beginning of each error is compared, up to the semicolon. In the exit values the
    // first field says whether a signal ended the show, and the second is the signal or the
    // status.
    const Case cases[] = {
        {"cannot start", false, {}, "ombrivel-idle: cannot start the show: ombrivel: not found; "},
        {"status 3", true, {false, 3}, "ombrivel-idle: the show ended with status 3; "},
        {"a signal", true, {true, 9}, "ombrivel-idle: the show ended with signal 9 (Killed); "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.show.can_start = c.starts;
        Watcher& w = r.Make();
        r.Idle();
        EXPECT_EQ(r.show.starts, 1);
        // A show that could not start has no end to report: the failed Start alone must already
        // bring the rules to Resting.
        if (c.starts) r.ShowExits(c.exit);
        const std::vector<std::string> lines = r.ErrorLines();
        ASSERT_EQ(lines.size(), 1u) << r.errors.str();
        EXPECT_TRUE(lines[0].starts_with(c.error)) << lines[0];
        EXPECT_EQ(w.rules().state(), Rules::State::Resting);

        // Three more full waits with idle reports, but without input, must bring neither another
        // attempt nor another error line.
        for (int i = 0; i < 3; ++i) {
            r.now += kAfter;
            r.source.listener->OnIdle();
            w.OnTime();
        }
        EXPECT_EQ(r.show.starts, 1);
        EXPECT_EQ(r.ErrorLines().size(), 1u);

        r.show.can_start = true;
        r.Active();
        r.Idle();
        EXPECT_EQ(r.show.starts, 2);
        EXPECT_TRUE(r.show.running);
        EXPECT_EQ(r.ErrorLines().size(), 1u);
    }
}

// The X11 source steps its server's screen saver aside before each start
// and back after each end, whether the show ran or could not start.
TEST(Watcher, TheSourceHearsOfEachShowBeforeItStartsAndAfterItEnds) {
    Rig r;
    r.Make();
    r.Idle();
    r.ShowExits(ShowExit{});
    // The second of three shows fails to start, yet ShowEnded must still follow, or the source
    // would stay in the state it took on for the show. Input comes before each new idle time
    // because the rules rest after every show here.
    r.show.can_start = false;
    r.Active();
    r.Idle();
    r.show.can_start = true;
    r.Active();
    r.Idle();
    r.ShowExits(ShowExit{true, 15});
    EXPECT_EQ(r.journal, (Journal{"ShowStarting", "Start", "ShowEnded", "ShowStarting", "Start", "ShowEnded",
                                  "ShowStarting", "Start", "ShowEnded"}));
    EXPECT_EQ(r.source.starting, 3);
    EXPECT_EQ(r.source.ended, 3);
}

TEST(Watcher, EndingTheWatcherEndsTheShowItRuns) {
    Rig r;
    Watcher& w = r.Make();
    // End is called twice on the same watcher: first with no show running, where only the reason
    // is logged, then with one running, which it must end itself and mention in the log.
    w.End("SIGTERM");
    EXPECT_EQ(r.show.ends, 0);  // no show: nothing to end
    EXPECT_TRUE(r.Said("ending: SIGTERM"));
    EXPECT_FALSE(r.Said("show ended with the watcher"));

    r.Idle();
    ASSERT_TRUE(r.show.running);
    w.End("the session ended");
    EXPECT_EQ(r.show.ends, 1);
    EXPECT_FALSE(r.show.running);
    EXPECT_TRUE(r.Said("show ended with the watcher"));
}

TEST(Watcher, WithoutVerboseOnlyErrorsAreSaid) {
    Rig r(false);
    r.show.can_start = false;
    r.Make();
    // The hold is taken and released at time 0, so the wait from the release is over exactly when
    // Idle reports at minute 5, and the start is still tried. This sends the quiet log through
    // holding, release and failure, of which only the failure may be written.
    r.Hold({"x"});
    r.Hold({});
    r.Idle();
    EXPECT_EQ(r.show.starts, 1);
    EXPECT_EQ(r.events.str(), "");
    EXPECT_EQ(r.ErrorLines().size(), 1u);
}

}  // namespace
}  // namespace idle
