// The standard streams of a Unix program, as it may be given them: a pipe
// whose reader is gone (the daemon that started it went away), or closed.
// Called in main, after the answers to --help and --version (which must
// see standard output as it was given) and before anything else opens a
// descriptor.
#pragma once

namespace ui::posix {

// A write into a pipe or socket whose reader is gone fails (EPIPE) instead
// of ending the process by SIGPIPE: an error line nobody reads is lost, and
// the program goes on. A program it starts would inherit the signal
// ignored: the show starts none (ombrivel-idle, which starts the show,
// gives it the default action back in the child).
void IgnoreBrokenPipes();

// Standard error, where it is closed, becomes /dev/null, so that no
// descriptor made later (a lock file, a window system's socket) takes its
// number and gets the error lines. The other descriptors stay as they are.
void FillClosedStandardError();

}  // namespace ui::posix
