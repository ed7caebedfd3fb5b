// One watcher a session, and what it tells of itself: the watcher holds
// the lock ombrivel-idle-SESSION.lock in XDG_RUNTIME_DIR (the session: the
// Wayland display, else the X display) and keeps its record there, for a
// second watcher (which says that this one runs, and ends), --status and
// --disable to read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/types.h"

namespace idle {

struct WatcherRecord {
    int pid = 0;
    ui::TimeMs after = 0;
    std::string source;
    std::vector<std::string> holders;  // what holds the show off now
    int users_screen_saver = -1;       // X11: the user's xset s, in seconds, which the watcher replaced

    std::string Text() const;
    // Nothing for a record that is not one (a partial or foreign file).
    static std::optional<WatcherRecord> Parse(const std::string& text);
};

// XDG_RUNTIME_DIR, when set.
std::optional<std::string> RuntimeDir();
// The lock's file name for this session.
std::string WatcherLockName();
// The path of this session's lock ("" without XDG_RUNTIME_DIR).
std::string WatcherLockPath();
// The record of the watcher that runs in this session, if one does.
std::optional<WatcherRecord> RunningWatcher();

}  // namespace idle
