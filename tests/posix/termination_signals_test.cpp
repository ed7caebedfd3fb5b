#include "ui/backends/posix/termination_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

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

// A program started with its standard input and output closed: the pipe
// takes other numbers, so that what is written to standard output fails as
// it should instead of landing in the pipe (and ending the program as a
// signal would).
TEST(TerminationSignalsDeathTest, ThePipeNeverTakesTheNumberOfAStandardDescriptor) {
    EXPECT_EXIT(
        {
            close(STDIN_FILENO);
            close(STDOUT_FILENO);
            TerminationSignals signals;
            if (!signals.Armed()) _exit(1);
            if (signals.fd() <= STDERR_FILENO) _exit(2);
            if (fcntl(STDIN_FILENO, F_GETFD) != -1 || fcntl(STDOUT_FILENO, F_GETFD) != -1) _exit(3);
            if (write(STDOUT_FILENO, "x", 1) != -1 || signals.Came()) _exit(4);
            raise(SIGTERM);
            _exit(signals.Came() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

// With one descriptor left the pipe cannot be made; the instance says why.
TEST(TerminationSignalsDeathTest, WithNoDescriptorLeftItIsNotArmedAndSaysWhy) {
    EXPECT_EXIT(
        {
            const int lowest_free = open("/dev/null", O_RDONLY | O_CLOEXEC);
            close(lowest_free);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(lowest_free) + 1;
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
            TerminationSignals signals;
            const std::string expected =
                "no file descriptor left (ulimit -n is " + std::to_string(lowest_free + 1) + ")";
            if (signals.Armed() || signals.Problem() != expected) {
                std::fprintf(stderr, "armed: %d, problem: '%s'\n", signals.Armed(), signals.Problem().c_str());
                _exit(1);
            }
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ui::posix
