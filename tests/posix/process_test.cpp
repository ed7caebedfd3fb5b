#include "ui/backends/posix/process.h"
#include "ui/backends/posix/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ui::posix {
namespace {

bool IsDevNull(int fd) {
    struct stat seen {};
    return fstat(fd, &seen) == 0 && S_ISCHR(seen.st_mode) && seen.st_rdev == makedev(1, 3);
}

// A reader of standard error gone (the daemon that started the program went
// away): the next error line fails to be written, and the program lives on.
TEST(ProcessDeathTest, AnErrorLineIntoAPipeWithoutReaderEndsNothing) {
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0) _exit(2);
            close(ends[0]);
            dup2(ends[1], STDERR_FILENO);
            IgnoreBrokenPipes();
            ReportErrorLine("ombrivel", "a warning nobody reads");
            ReportErrorLine("ombrivel", "and another");
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A closed standard error is given /dev/null, so that no descriptor the
// program makes later (a lock file, a window system's socket) takes its
// number and gets error lines written into it. Nothing else changes: a
// closed standard input stays closed, standard output stays what it was.
TEST(ProcessDeathTest, AClosedStandardErrorIsGivenDevNull) {
    EXPECT_EXIT(
        {
            struct stat output_before {};
            if (fstat(STDOUT_FILENO, &output_before) != 0) _exit(2);
            close(STDIN_FILENO);
            close(STDERR_FILENO);
            FillClosedStandardError();
            if (!IsDevNull(STDERR_FILENO)) _exit(1);
            if (fcntl(STDIN_FILENO, F_GETFD) != -1) _exit(3);
            struct stat output_after {};
            if (fstat(STDOUT_FILENO, &output_after) != 0 || output_after.st_ino != output_before.st_ino ||
                output_after.st_dev != output_before.st_dev)
                _exit(4);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ui::posix
