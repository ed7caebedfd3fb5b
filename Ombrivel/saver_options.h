// The command line of ombrivel-saver, the show for Linux screensaver
// daemons, and where it draws:
//
//   -window-id ID   into that window (decimal, or hexadecimal with 0x)
//   -root           into the root window, or, as every XScreenSaver hack
//                   takes it, into the daemon's window when
//                   $XSCREENSAVER_WINDOW names one
//   (nothing)       into $XSCREENSAVER_WINDOW when it is set (XScreenSaver
//                   writes it in hexadecimal, xsecurelock in decimal)
//   -window         else: into a window of its own, for trying it out
//
// Every option may be written with one dash or two (XScreenSaver passes
// --root), and -window-id=ID also works. -h or -help asks for the usage,
// -version as the first argument for the version. Nothing here touches X.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Ombrivel/gnu_questions.h"
#include "base/result.h"

namespace saver {

extern const char* const kUsage;

struct Target {
    enum class Kind { GivenWindow, RootWindow, OwnWindow };
    Kind kind = Kind::OwnWindow;
    unsigned long window = 0;  // GivenWindow
};

struct Options {
    Target target;
    // Help for -h or -help; Version for -version as the first argument.
    ombrivel::Question asked = ombrivel::Question::None;
};

// `args` without the program name; `xscreensaver_window` is the variable's
// value, or nothing when it is not set. The variable is read only when its
// window is the one chosen (no option, or -root): with -window-id or -window
// a value that is not a window id does not matter. An error's message says
// what was wrong (an unknown option, a window id that is not one).
base::Result<Options> ParseOptions(const std::vector<std::string>& args,
                                   const std::optional<std::string>& xscreensaver_window);

}  // namespace saver
