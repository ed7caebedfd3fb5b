#include "ui/backends/posix/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

namespace ui::posix {
namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

sighandler_t CurrentHandler(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignals, EachSignalIsHeardThroughThePipeAndStaysHeard) {
    for (int signal : TerminationSignals::kSignals) {
        TerminationSignals signals;
        ASSERT_TRUE(signals.Armed());
        EXPECT_FALSE(signals.Came());
        raise(signal);  // the process lives on: the signal only writes to the pipe
        EXPECT_TRUE(Readable(signals.fd()));
        EXPECT_TRUE(signals.Came());
        EXPECT_FALSE(Readable(signals.fd()));  // taken out of the pipe...
        EXPECT_TRUE(signals.Came());           // ...and still remembered
    }
}

TEST(TerminationSignals, TheDefaultActionsComeBackWhenTheLastInstanceGoes) {
    {
        TerminationSignals first;
        TerminationSignals second;
    }
    for (int signal : TerminationSignals::kSignals) EXPECT_EQ(CurrentHandler(signal), SIG_DFL) << signal;
}

// In a child process: a mistake here would end it by the signal itself.
TEST(TerminationSignalsDeathTest, ASecondInstanceGoingDoesNotDisarmTheFirst) {
    EXPECT_EXIT(
        {
            TerminationSignals first;
            { TerminationSignals second; }
            raise(SIGTERM);
            _exit(first.Came() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TerminationSignalsDeathTest, BothInstancesHearOneSignal) {
    EXPECT_EXIT(
        {
            TerminationSignals first;
            TerminationSignals second;
            raise(SIGINT);
            _exit(first.Came() && second.Came() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program started under nohup keeps SIGHUP ignored; a handler someone else
// installed stays theirs.
TEST(TerminationSignalsDeathTest, ASignalThatIsNotAtItsDefaultActionIsLeftAlone) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            {
                TerminationSignals signals;
                raise(SIGHUP);
                if (signals.Came() || CurrentHandler(SIGHUP) != SIG_IGN) _exit(1);
                raise(SIGTERM);  // the others are still watched
                if (!signals.Came()) _exit(2);
            }
            _exit(CurrentHandler(SIGHUP) == SIG_IGN ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ui::posix
