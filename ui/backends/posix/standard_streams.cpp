/*
 * Makes writes to a broken pipe fail with EPIPE and points a closed standard error at /dev/null.
 */
#include "ui/backends/posix/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace ui::posix {

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void FillClosedStandardError() {
    if (fcntl(STDERR_FILENO, F_GETFD) != -1) return;
    const int null = open("/dev/null", O_WRONLY);
    // With 0 and 1 in use, open() itself returns 2, which must stay open.
    if (null < 0 || null == STDERR_FILENO) return;
    dup2(null, STDERR_FILENO);
    close(null);
}

}  // namespace ui::posix
