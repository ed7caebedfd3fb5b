/*
 * Finds out what would blank or lock the screen by itself, and after how long, and words advice
 * for whatever would come before the show or together with it. SessionBlanking chooses the sources
 * by XDG_CURRENT_DESKTOP: gsettings for GNOME and Cinnamon, configuration files for Plasma. The X
 * server's timeout is asked separately by X11ScreenSaverSeconds and handed in. BlankingNotes then
 * compares the findings, all in milliseconds, with the wait. A source that gives no answer adds
 * nothing, except for Plasma, where missing values stand for its defaults.
 */
#include "idle/desktop_blanking.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "idle/options.h"
#include "ui/backends/posix/clock.h"
#include "ui/backends/x11/connection.h"

extern char** environ;

namespace idle {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so callers may use front() on the result.
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

bool DesktopIs(const std::string& desktop) {
    const auto list = Variable("XDG_CURRENT_DESKTOP");
    // The colons around both make whole names match: ubuntu:GNOME holds :GNOME:, while
    // GNOME-Flashback does not.
    return list && (":" + *list + ":").find(":" + desktop + ":") != std::string::npos;
}

std::optional<long long> WholeNumber(const std::optional<std::string>& text) {
    // Twelve digits at most keep the later products in range: 999999999999 minutes times 60 times
    // 1000 is about 6e16, well within a long long. Signs and spaces are refused below.
    if (!text || text->empty() || text->size() > 12) return std::nullopt;
    long long value = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A file that cannot be opened gives an empty text, which PlasmaBlanking takes as the file being
// absent.
std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    return text.str();
}

// `gsettings get SCHEMA KEY`, its output, within two seconds; nothing when
// gsettings is missing or fails (the schema is not installed, say).
std::optional<std::string> Gsettings(const char* schema, const char* key) {
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the copy that adddup2 puts on its standard
    // output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char name[] = "gsettings", get[] = "get";
    std::string schema_text = schema, key_text = key;
    // The argument array wants writable char pointers, hence the local copies of all four words.
    char* const arguments[] = {name, get, schema_text.data(), key_text.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, "gsettings", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this the parent would hold a write end itself, and read would never see the end of
    // the output.
    close(out[1]);
    std::string answer;
    if (failed == 0) {
        const ui::TimeMs deadline = ui::posix::MonotonicNow() + 2000;
        char buffer[256];
        for (;;) {
            pollfd watched{out[0], POLLIN, 0};
            // Counted afresh each round, so the two seconds cover the whole output and not each
            // read.
            const ui::TimeMs left = deadline - ui::posix::MonotonicNow();
            if (left <= 0 || poll(&watched, 1, static_cast<int>(left)) <= 0) break;
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            // The size is checked before appending, so the answer never grows past 4096 + 256 =
            // 4352 bytes.
            if (got <= 0 || answer.size() > 4096) break;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(out[0]);
    if (failed != 0) return std::nullopt;
    // It closes its output as it exits: the status follows at once, but
    // not always before the end of the output is read.
    int status = 0;
    pid_t ended = 0;
    // Up to 200 naps of 10 ms, two seconds at most on top of those spent reading. A result of 0
    // means the child still runs.
    for (int waited_ms = 0; (ended = waitpid(pid, &status, WNOHANG)) == 0 && waited_ms < 2000; waited_ms += 10)
        usleep(10 * 1000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        // After SIGKILL the child is sure to end, and waiting for it here leaves no zombie.
        waitpid(pid, &status, 0);
        return std::nullopt;
    }
    // Where the spawn itself reports no error for a missing program, the child exits with 127 and
    // is caught here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

std::string ConfigHome() {
    if (const auto config = Variable("XDG_CONFIG_HOME"); config && config->front() == '/') return *config;
    const auto home = Variable("HOME");
    return home ? *home + "/.config" : std::string();
}

}  // namespace

std::vector<std::string> BlankingNotes(const std::vector<Blanking>& found, ui::TimeMs wait) {
    std::vector<std::string> notes;
    for (const Blanking& blanking : found) {
        // With a wait of 300000 ms, blanking after 600000 is skipped, 300000 is worded "as" and
        // 240000 "before". Equal times are told too, since both would then come at once.
        if (blanking.after > wait) continue;
        notes.push_back(blanking.what + " after " + DurationText(blanking.after) + ", " +
                        (blanking.after == wait ? "as" : "before") + " the show would come after " +
                        DurationText(wait) + ": set it longer (" + blanking.change + ")");
    }
    return notes;
}

std::optional<ui::TimeMs> GsettingsSeconds(const std::string& answer) {
    std::string text = answer;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // gsettings prints the type before the number: "uint32 300" and a newline become 300, then
    // 300000 ms. Zero means the desktop never blanks, so it gives nothing.
    if (text.starts_with("uint32 ")) text.erase(0, 7);
    const auto seconds = WholeNumber(text);
    if (!seconds || *seconds == 0) return std::nullopt;
    return *seconds * 1000;
}

// `group` is given with its brackets and compared with the whole line, so nested groups such as
// [AC][Display] need no parsing. The first match wins. A key with nothing after the = gives an
// empty string, not nothing.
std::optional<std::string> IniValue(const std::string& text, const std::string& group, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    bool in_group = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            in_group = line == group;
            continue;
        }
        if (in_group && line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

std::vector<Blanking> PlasmaBlanking(const std::string& power_profiles, const std::string& powerdevil,
                                     const std::string& screen_locker) {
    std::vector<Blanking> found;
    const std::string energy = "System Settings > Power Management > Energy Saving > Screen Energy Saving";
    // Plasma 6 keeps it in powerdevilrc; 5 in powermanagementprofilesrc,
    // in seconds; the default of both is 10 minutes on mains power.
    // Plasma 5 drops the group from a profile whose screen energy saving
    // is turned off.
    std::optional<long long> off = WholeNumber(IniValue(powerdevil, "[AC][Display]", "TurnOffDisplayIdleTimeoutSec"));
    if (!off) off = WholeNumber(IniValue(power_profiles, "[AC][DPMSControl]", "idleTime"));
    // Off is either said outright in powerdevilrc or shown by the missing group. The missing group
    // counts only when powerdevilrc is empty and the Plasma 5 file is not: with both empty nothing
    // was configured, and the default of 600 s, 600000 ms, holds.
    const bool energy_saving_off =
        IniValue(powerdevil, "[AC][Display]", "TurnOffDisplayWhenIdle") == std::optional<std::string>("false") ||
        (powerdevil.empty() && !power_profiles.empty() &&
         power_profiles.find("[AC][DPMSControl]") == std::string::npos);
    if (!energy_saving_off) found.push_back({"Plasma turns the screen off", (off ? *off : 600) * 1000, energy});
    // The screen locker: Autolock on, after Timeout minutes (5 by default).
    if (IniValue(screen_locker, "[Daemon]", "Autolock") != std::optional<std::string>("false")) {
        // Without a usable Timeout the 5 minutes give 5 * 60 * 1000 = 300000 ms; a Timeout of 0
        // adds no finding.
        const auto minutes = WholeNumber(IniValue(screen_locker, "[Daemon]", "Timeout"));
        const long long locking = minutes ? *minutes : 5;
        if (locking > 0)
            found.push_back({"Plasma locks the screen", locking * 60 * 1000, "System Settings > Screen Locking"});
    }
    return found;
}

std::optional<int> X11ScreenSaverSeconds() {
    if (!Variable("DISPLAY")) return std::nullopt;
    auto connection = ui::x11::DisplayConnection::Open("");
    // XGetScreenSaver waits for the server's reply with no limit of its own, so it is called only
    // once Sync has been answered.
    if (!connection || (*connection)->Sync() != ui::x11::DisplayConnection::WaitEnd::Answered) return std::nullopt;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver((*connection)->display(), &timeout, &interval, &blanking, &exposures);
    return timeout;
}

std::vector<Blanking> SessionBlanking(std::optional<int> x11_timeout) {
    std::vector<Blanking> found;
    const auto gsettings = [&](const char* schema, const char* what, const char* change) {
        // Both desktops use the same key in their own schema. No answer, an unreadable one or zero
        // adds nothing.
        if (const auto answer = Gsettings(schema, "idle-delay"))
            if (const auto after = GsettingsSeconds(*answer)) found.push_back({what, *after, change});
    };
    if (DesktopIs("GNOME"))
        gsettings("org.gnome.desktop.session", "GNOME blanks the screen", "Settings > Power > Screen Blank");
    if (DesktopIs("X-Cinnamon"))
        gsettings("org.cinnamon.desktop.session", "Cinnamon blanks the screen",
                  "System Settings > Screensaver > Delay before starting the screensaver");
    // The desktop checks are independent of each other, so a list that names several desktops
    // collects the findings of each.
    if (DesktopIs("KDE")) {
        const std::string config = ConfigHome();
        std::vector<Blanking> plasma =
            PlasmaBlanking(FileText(config + "/powermanagementprofilesrc"), FileText(config + "/powerdevilrc"),
                           FileText(config + "/kscreenlockerrc"));
        found.insert(found.end(), plasma.begin(), plasma.end());
    }
    // Zero means the X screen saver is off. The LL widens the product, which as an int would
    // overflow above 2147483 seconds.
    if (x11_timeout && *x11_timeout > 0)
        found.push_back(
            {"the X server's screen saver blanks the screen", *x11_timeout * 1000LL, "xset s SECONDS, or xset s off"});
    return found;
}

}  // namespace idle
