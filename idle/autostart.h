// The XDG autostart entry that starts the watcher with each session of the
// user's: $XDG_CONFIG_HOME/autostart/ombrivel-idle.desktop (or
// ~/.config/autostart/), which GNOME, Plasma, Cinnamon, Xfce, MATE and
// LXQt run at login. Written whole or not at all: a new file beside it,
// synced, then renamed over.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "ui/types.h"

namespace idle {

constexpr const char* kEntryName = "ombrivel-idle.desktop";

// The autostart folder from XDG_CONFIG_HOME (an absolute path) or HOME;
// an error when neither is usable.
base::Result<std::string> AutostartFolder(const std::optional<std::string>& config_home,
                                          const std::optional<std::string>& home);

// The entry's text for `program` (an absolute path) waiting `after`.
std::string EntryText(const std::string& program, ui::TimeMs after);
// The wait an entry's Exec line gives (the default when it gives none);
// nothing for a text that is not our entry.
std::optional<ui::TimeMs> EntryWait(const std::string& text);

// Writes the entry into `folder` (made, with its parents, when missing).
base::Result<void> WriteEntry(const std::string& folder, const std::string& text);
// Removes it; true when there was one.
base::Result<bool> RemoveEntry(const std::string& folder);
// Its text, when there is one.
std::optional<std::string> ReadEntry(const std::string& folder);

// One argument as an Exec line quotes it (the desktop entry rules: double
// quotes where needed, with `"`, `` ` ``, `$` and `\` escaped, `%` doubled,
// and the value's own escaping of `\`). Nothing for an argument no line
// can hold (a control character).
std::optional<std::string> ExecArgument(const std::string& argument);

}  // namespace idle
