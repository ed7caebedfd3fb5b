// The desktop's own screen blanking and locking, which would come before
// (or with) the show and hide it: --status and --enable name each one that
// comes at or before the chosen wait, with the setting to change.
//
//   GNOME      Screen Blank: gsettings org.gnome.desktop.session idle-delay
//   Cinnamon   org.cinnamon.desktop.session idle-delay
//   Plasma     the screen's energy saving (powermanagementprofilesrc, or
//              Plasma 6's powerdevilrc) and the screen locker
//              (kscreenlockerrc), with Plasma's defaults where the files
//              say nothing
//   X11        the X server's own screen saver (xset s)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/types.h"

namespace idle {

struct Blanking {
    std::string what;    // "GNOME blanks the screen"
    ui::TimeMs after;    // of no input
    std::string change;  // where to set it longer: "Settings > Power > Screen Blank"
};

// The lines to say for those of `found` that come at or before `wait`.
std::vector<std::string> BlankingNotes(const std::vector<Blanking>& found, ui::TimeMs wait);

// --- what each desktop says, from its own text ---

// gsettings' answer for a uint32 key ("uint32 300"): the seconds; 0 (never)
// and anything else: nothing.
std::optional<ui::TimeMs> GsettingsSeconds(const std::string& answer);
// The value of KEY in the group whose header line is `group` ("[Daemon]",
// or as KDE writes nested ones, "[AC][DPMSControl]").
std::optional<std::string> IniValue(const std::string& text, const std::string& group, const std::string& key);
// Plasma's from its files' texts (empty when a file is missing).
std::vector<Blanking> PlasmaBlanking(const std::string& power_profiles, const std::string& powerdevil,
                                     const std::string& screen_locker);

// --- the session's ---

// What this session's desktop does: asks gsettings, reads Plasma's files,
// and takes `x11_timeout` (the X server's screen saver, in seconds, when
// known) for X11.
std::vector<Blanking> SessionBlanking(std::optional<int> x11_timeout);
// The X server's screen saver time (xset s), in seconds, when DISPLAY
// names a server that answers.
std::optional<int> X11ScreenSaverSeconds();

}  // namespace idle
