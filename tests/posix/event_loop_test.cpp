#include "ui/backends/posix/event_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <deque>

#include "ui/backends/posix/clock.h"

namespace ui::posix {
namespace {

// A connection over a pipe: what is written into the pipe becomes one
// PointerMove each byte once read; `queued` are events read earlier.
class PipeConnection final : public Connection {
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
    void TakeQueued(std::vector<NativeEvent>& out) override {
        if (queued.empty()) return;
        out.push_back(queued.front());
        queued.pop_front();
    }
    bool PrepareToWait() override {
        ++prepared;
        return true;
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

}  // namespace
}  // namespace ui::posix
