/*
 * Checks one turn of WaitOnce over several sources: who is prepared, what ends the wait, and what
 * each source is told afterwards. The sources are pipes that record the calls they get, so a test
 * sets up readiness, due times or a signal first, calls WaitOnce once, then compares the returned
 * WaitEnd with the recorded calls. A process-wide alarm guards each test, since several of the
 * waits have no deadline and would otherwise never return.
 */
#include "ui/backends/posix/wait_once.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "ui/backends/posix/clock.h"

namespace ui::posix {
namespace {

// A connection over a pipe that says what the wait told it.
class PipeSource final : public Pollable {
public:
    PipeSource() {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        read_end_ = ends[0];
        write_end_ = ends[1];
    }
    ~PipeSource() override {
        close(read_end_);
        close(write_end_);
    }

    // Nothing here reads the byte back, so the pipe stays readable from this call until the source
    // is destroyed.
    void Write() {
        const char byte = 1;
        EXPECT_EQ(write(write_end_, &byte, 1), 1);
    }

    int fd() const override { return read_end_; }
    bool Lost() const override { return false; }
    Prepared PrepareToWait() override {
        ++prepared;
        return prepare;
    }
    void FinishWait(bool readable) override { finished.push_back(readable); }
    std::optional<TimeMs> NextDue() const override { return due; }

    Prepared prepare = Prepared::Wait;
    std::optional<TimeMs> due;
    int prepared = 0;
    std::vector<bool> finished;  // each FinishWait's `readable`

private:
    int read_end_ = -1;
    int write_end_ = -1;
};

// A wait that blocks where it must not ends the test program after ten
// seconds, saying so, instead of hanging it.
class Watchdog {
public:
    // One alarm covers the whole test, not each wait in it. The handler keeps to write and _exit,
    // which are async-signal-safe; the length leaves out the terminating null.
    Watchdog() {
        struct sigaction action {};
        action.sa_handler = [](int) {
            const char said[] = "WaitOnce blocked where it must not\n";
            if (write(STDERR_FILENO, said, sizeof said - 1) < 0) {}
            _exit(1);
        };
        sigaction(SIGALRM, &action, &previous_);
        alarm(10);
    }
    ~Watchdog() {
        // The alarm is cancelled before the old handler returns; the other way round, a late
        // SIGALRM could reach the default action and kill the process without the message.
        alarm(0);
        sigaction(SIGALRM, &previous_, nullptr);
    }

private:
    struct sigaction previous_ {};
};

TEST(WaitOnce, OnlyTheReadableSourceIsToldSoAndEveryOneIsFinished) {
    Watchdog watchdog;
    PipeSource quiet, talking;
    talking.Write();
    Pollable* const sources[] = {&quiet, &talking};
    EXPECT_EQ(WaitOnce(sources, nullptr, std::nullopt), WaitEnd::Woke);
    EXPECT_EQ(quiet.prepared, 1);
    EXPECT_EQ(talking.prepared, 1);
    EXPECT_EQ(quiet.finished, std::vector<bool>{false});
    EXPECT_EQ(talking.finished, std::vector<bool>{true});
}

TEST(WaitOnce, EventsReadMeanwhileSkipThePollButFinishTheOthers) {
    Watchdog watchdog;
    for (std::size_t had_events = 0; had_events < 3; ++had_events) {
        PipeSource sources[3];
        sources[had_events].prepare = Pollable::Prepared::EventsCame;
        // The neighbour wraps round: with events in source 2, source 0 is the one waiting to
        // write, so it is prepared before the events turn up; in the other rounds it comes after.
        sources[(had_events + 1) % 3].prepare = Pollable::Prepared::WaitToWrite;
        Pollable* const all[] = {&sources[0], &sources[1], &sources[2]};
        const TimeMs before = MonotonicNow();
        EXPECT_EQ(WaitOnce(all, nullptr, std::nullopt), WaitEnd::EventsCame) << "source " << had_events;
        EXPECT_LT(MonotonicNow() - before, 1000);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(sources[i].prepared, 1) << i;
            // The source that reported events gets no FinishWait at all, hence the empty list; the
            // other two get exactly one, with false.
            EXPECT_EQ(sources[i].finished, i == had_events ? std::vector<bool>{} : std::vector<bool>{false})
                << "source " << i << ", events in " << had_events;
        }
    }
}

TEST(WaitOnce, ATerminationSignalWakesAWaitWithoutDeadline) {
    Watchdog watchdog;
    TerminationSignals signals;
    ASSERT_TRUE(signals.Armed());
    PipeSource source;
    Pollable* const sources[] = {&source};
    // Raised before the wait, with the handler already installed: the signal is waiting in the
    // pipe when polling starts, so the test needs no second thread or timing.
    raise(SIGTERM);
    EXPECT_EQ(WaitOnce(sources, &signals, std::nullopt), WaitEnd::Woke);
    EXPECT_TRUE(signals.Came());
    EXPECT_EQ(source.finished, std::vector<bool>{false});
}

// The wait ends by the earlier of the deadline and a source's own due
// time, and not much later.
TEST(WaitOnce, TheEarliestOfDeadlineAndDueTimesEndsTheWait) {
    Watchdog watchdog;
    struct Case {
        std::optional<TimeMs> deadline, first_due, second_due;
        TimeMs wakes;  // after this many ms
    };
    const Case cases[] = {
        {10000, 40, std::nullopt, 40},       {10000, std::nullopt, 40, 40},
        {std::nullopt, 10000, 40, 40},       {40, 10000, 10000, 40},
        {std::nullopt, -5, std::nullopt, 0},  // already due: no wait at all
        {-5, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        PipeSource first, second;
        Pollable* const sources[] = {&first, &second};
        const TimeMs start = MonotonicNow();
        // Turns an offset into an absolute time and keeps an absent one absent: {10000, 40,
        // nullopt} becomes a deadline of start + 10000 and a first due time of start + 40.
        const auto at = [start](std::optional<TimeMs> in) { return in ? std::optional<TimeMs>(start + *in) : in; };
        first.due = at(c.first_due);
        second.due = at(c.second_due);
        EXPECT_EQ(WaitOnce(sources, nullptr, at(c.deadline)), WaitEnd::Woke);
        const TimeMs waited = MonotonicNow() - start;
        EXPECT_GE(waited, c.wakes) << "due in " << c.wakes << " ms";
        // The slack of 2000 ms allows for a busy machine yet stays far below 10000, so waiting for
        // the later time would still fail.
        EXPECT_LT(waited, c.wakes + 2000) << "due in " << c.wakes << " ms";
        EXPECT_EQ(first.finished, std::vector<bool>{false});
        EXPECT_EQ(second.finished, std::vector<bool>{false});
    }
}

}  // namespace
}  // namespace ui::posix
