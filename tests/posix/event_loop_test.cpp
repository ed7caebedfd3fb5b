#include "ui/backends/posix/event_loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <deque>

#include "ui/backends/posix/clock.h"

namespace ui::posix {
namespace {

// A source over a pipe: what is written into the pipe becomes one
// PointerMove each byte once read; `queued` are events read earlier.
class PipeConnection : public EventSource {
public:
    PipeConnection() {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        read_end_ = ends[0];
        write_end = ends[1];
    }
    ~PipeConnection() override {
        close(read_end_);
        close(write_end);
    }

    int fd() const override { return read_end_; }
    bool Lost() const override { return lost; }
    void TakeEvents(std::vector<NativeEvent>& out) override {
        if (queued.empty()) return;
        out.push_back(queued.front());
        queued.pop_front();
    }
    Prepared PrepareToWait() override {
        ++prepared;
        return Prepared::Wait;
    }
    void FinishWait(bool readable) override {
        ++finished;
        if (!readable) return;
        char byte;
        if (read(read_end_, &byte, 1) == 1) queued.push_back(MakeEvent(EventKind::PointerMove, byte));
    }

    std::deque<NativeEvent> queued;
    bool lost = false;
    int prepared = 0, finished = 0;
    int write_end = -1;

private:
    int read_end_ = -1;
};

std::vector<EventKind> Kinds(const std::vector<NativeEvent>& events) {
    std::vector<EventKind> kinds;
    kinds.reserve(events.size());
    for (const NativeEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}

TEST(EventLoop, ASignalEndsTheLoopBeforeAnythingTheConnectionStillHolds) {
    PipeConnection connection;
    for (int i = 0; i < 50; ++i) connection.queued.push_back(MakeEvent(EventKind::Expose, 7));
    TerminationSignals signals;
    EventLoop loop(connection, &signals);
    raise(SIGTERM);
    std::vector<NativeEvent> out;
    loop.Wait(std::nullopt, out);
    EXPECT_EQ(Kinds(out), std::vector<EventKind>{EventKind::Shutdown});
}

TEST(EventLoop, OwnEventsComeFirstThenTheConnectionsOneAtATime) {
    PipeConnection connection;
    connection.queued = {MakeEvent(EventKind::Expose, 7), MakeEvent(EventKind::KeyDown, 7)};
    EventLoop loop(connection, nullptr);
    loop.Post(MakeEvent(EventKind::PointerLeave, 3));
    loop.Post(MakeEvent(EventKind::StateChanged, 3));
    std::vector<NativeEvent> out;
    loop.Wait(std::nullopt, out);
    EXPECT_EQ(Kinds(out), (std::vector<EventKind>{EventKind::PointerLeave, EventKind::StateChanged}));
    out.clear();
    loop.Wait(std::nullopt, out);
    EXPECT_EQ(Kinds(out), std::vector<EventKind>{EventKind::Expose});
    EXPECT_EQ(connection.prepared, 0);  // nothing waited for while events were there
}

TEST(EventLoop, ALostConnectionEndsTheLoop) {
    PipeConnection connection;
    connection.lost = true;
    EventLoop loop(connection, nullptr);
    std::vector<NativeEvent> out;
    loop.Wait(std::nullopt, out);
    EXPECT_EQ(Kinds(out), std::vector<EventKind>{EventKind::Shutdown});
}

TEST(EventLoop, APassedDeadlineReturnsWithoutWaiting) {
    PipeConnection connection;
    EventLoop loop(connection, nullptr);
    std::vector<NativeEvent> out;
    loop.Wait(MonotonicNow() - 5, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(connection.prepared, 0);
}

TEST(EventLoop, WhatTurnsReadableIsReadInAndHandedOut) {
    PipeConnection connection;
    EventLoop loop(connection, nullptr);
    const char byte = 42;
    ASSERT_EQ(write(connection.write_end, &byte, 1), 1);
    std::vector<NativeEvent> out;
    loop.Wait(std::nullopt, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].window, 42u);
    EXPECT_EQ(connection.prepared, 1);
    EXPECT_EQ(connection.finished, 1);
}

// Draining the source makes the backend post an event (a buffer let go
// lets a frame be presented again): it comes out at once, not after a wait.
TEST(EventLoop, AnEventPostedWhileTheSourceIsDrainedComesOutAtOnce) {
    struct PostingSource final : PipeConnection {
        EventLoop* loop = nullptr;
        void TakeEvents(std::vector<NativeEvent>&) override {
            if (loop && !posted) loop->Post(MakeEvent(EventKind::Expose, 5));
            posted = true;
        }
        bool posted = false;
    } source;
    EventLoop loop(source, nullptr);
    source.loop = &loop;
    std::vector<NativeEvent> out;
    loop.Wait(MonotonicNow() + 10000, out);
    EXPECT_EQ(Kinds(out), std::vector<EventKind>{EventKind::Expose});
    EXPECT_EQ(source.prepared, 0);
}

// A source whose output is backed up is flushed again as soon as the fd
// can take more, not at the next event or deadline. (The first flush
// pretends the fd was full; it is writable, so the poll returns at once.)
TEST(EventLoop, ASourceThatCouldNotSendEverythingIsAskedAgainOnceItsFdIsWritable) {
    struct BackedUpSource final : EventSource {
        BackedUpSource() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
        ~BackedUpSource() override {
            close(ends[0]);
            close(ends[1]);
        }
        int fd() const override { return ends[0]; }
        bool Lost() const override { return false; }
        void TakeEvents(std::vector<NativeEvent>&) override {}
        Prepared PrepareToWait() override {
            if (++prepared == 1) return Prepared::WaitToWrite;
            return Prepared::Wait;
        }
        void FinishWait(bool) override {}
        int ends[2] = {-1, -1};
        int prepared = 0;
    } source;
    EventLoop loop(source, nullptr);
    std::vector<NativeEvent> out;
    loop.Wait(MonotonicNow() + 100, out);
    EXPECT_GE(source.prepared, 2);
}

// What the source has coming due by itself (a held key's repeat) wakes
// the loop by its time, before the run loop's deadline.
TEST(EventLoop, TheSourcesOwnDueTimeWakesTheLoop) {
    for (const TimeMs in : {TimeMs(-5), TimeMs(30)}) {
        struct RepeatingSource final : PipeConnection {
            TimeMs due = 0;
            std::optional<TimeMs> NextDue() const override { return due; }
            void TakeEvents(std::vector<NativeEvent>& out) override {
                if (MonotonicNow() >= due) out.push_back(MakeEvent(EventKind::KeyDown, 9));
            }
        } source;
        source.due = MonotonicNow() + in;
        EventLoop loop(source, nullptr);
        std::vector<NativeEvent> out;
        loop.Wait(MonotonicNow() + 10000, out);
        EXPECT_EQ(Kinds(out), std::vector<EventKind>{EventKind::KeyDown}) << "due in " << in << " ms";
    }
}

// --- RunUntil: a wait on a condition over the same turns ---

struct RunCase {
    const char* what;
    bool holds_at_once;  // the condition holds before anything is read
    bool byte_written;   // the condition holds once the pipe's byte is read
    bool signalled;
    bool lost;
    TimeMs deadline_in;
    RunEnd end;
};

class RunUntilTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunUntilTest, EndsAsTheConditionTheSignalsTheSourceOrTheDeadlineSay) {
    const RunCase& c = GetParam();
    PipeConnection connection;
    TerminationSignals signals;
    EventLoop loop(connection, &signals);
    connection.lost = c.lost;
    if (c.byte_written) {
        const char byte = 42;
        ASSERT_EQ(write(connection.write_end, &byte, 1), 1);
    }
    if (c.signalled) raise(SIGTERM);
    const auto done = [&] { return c.holds_at_once || connection.finished > 0; };
    EXPECT_EQ(loop.RunUntil(done, MonotonicNow() + c.deadline_in), c.end) << c.what;
    if (!c.byte_written) {
        EXPECT_EQ(connection.finished, 0) << c.what;  // nothing waited for
    }
}

INSTANTIATE_TEST_SUITE_P(EventLoop, RunUntilTest,
                         testing::Values(RunCase{"HoldsAtOnce", true, false, false, false, 10000, RunEnd::Done},
                                         RunCase{"HoldsOnceRead", false, true, false, false, 10000, RunEnd::Done},
                                         RunCase{"DeadlinePassed", false, false, false, false, -5,
                                                 RunEnd::DeadlinePassed},
                                         RunCase{"SignalFirst", true, false, true, false, 10000, RunEnd::Signalled},
                                         RunCase{"SourceLost", true, false, false, true, 10000, RunEnd::Lost}),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.what); });

// What the source meant while a RunUntil ran is not lost: the next Wait
// hands it out, after the backend's own events.
TEST(EventLoop, WhatCameDuringARunUntilComesOutOfTheNextWait) {
    PipeConnection connection;
    EventLoop loop(connection, nullptr);
    const char byte = 42;
    ASSERT_EQ(write(connection.write_end, &byte, 1), 1);
    ASSERT_EQ(
        loop.RunUntil([&] { return connection.finished > 0 && connection.queued.empty(); }, MonotonicNow() + 10000),
        RunEnd::Done);
    loop.Post(MakeEvent(EventKind::StateChanged, 3));
    std::vector<NativeEvent> out;
    loop.Wait(MonotonicNow() - 5, out);
    EXPECT_EQ(Kinds(out), (std::vector<EventKind>{EventKind::StateChanged, EventKind::PointerMove}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].window, 42u);
}

}  // namespace
}  // namespace ui::posix
