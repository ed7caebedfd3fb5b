// Which sessions run no autostart entries, and the line their own
// configuration needs instead.
#include "idle/session_kind.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

namespace idle {
namespace {

const std::string kCommand = "/usr/bin/ombrivel-idle --after 5m";

TEST(SessionKind, CompositorsWithoutAutostartGetTheirOwnLine) {
    using Maybe = std::optional<std::string>;
    struct Case {
        SessionEnvironment session;
        // The three expected values are set together or not at all; an empty compositor means that
        // no special line is expected.
        Maybe compositor, config, line;
    };
    // The session's values are, in order, the desktop name, the sway socket and the Hyprland
    // signature; either of the last two is enough without a desktop name. The desktop name is a
    // list split at colons, and each entry is compared whole: "GNOME:sway" matches by its second
    // entry, while "riverside" does not match river.
    const Case cases[] = {
        {{std::nullopt, "/run/user/1000/sway-ipc.1000.77.sock", std::nullopt},
         "sway",
         "~/.config/sway/config",
         "exec " + kCommand},
        {{"sway", std::nullopt, std::nullopt}, "sway", "~/.config/sway/config", "exec " + kCommand},
        {{std::nullopt, std::nullopt, "v0.45.0_1700000000_123456"},
         "Hyprland",
         "~/.config/hypr/hyprland.conf",
         "exec-once = " + kCommand},
        {{"Hyprland", std::nullopt, std::nullopt},
         "Hyprland",
         "~/.config/hypr/hyprland.conf",
         "exec-once = " + kCommand},
        {{"river", std::nullopt, std::nullopt}, "river", "~/.config/river/init", "riverctl spawn '" + kCommand + "'"},
        {{"Wayfire", std::nullopt, std::nullopt},
         "Wayfire",
         "~/.config/wayfire.ini, under [autostart]",
         "ombrivel_idle = " + kCommand},
        {{"labwc:wlroots", std::nullopt, std::nullopt}, "labwc", "~/.config/labwc/autostart", kCommand + " &"},
        {{"GNOME", std::nullopt, std::nullopt}, std::nullopt, std::nullopt, std::nullopt},
        {{"ubuntu:GNOME", std::nullopt, std::nullopt}, std::nullopt, std::nullopt, std::nullopt},
        {{"KDE", std::nullopt, std::nullopt}, std::nullopt, std::nullopt, std::nullopt},
        {{"X-Cinnamon", std::nullopt, std::nullopt}, std::nullopt, std::nullopt, std::nullopt},
        {{std::nullopt, std::nullopt, std::nullopt}, std::nullopt, std::nullopt, std::nullopt},
        {{"riverside", std::nullopt, std::nullopt}, std::nullopt, std::nullopt, std::nullopt},  // whole names only
        {{"GNOME:sway", std::nullopt, std::nullopt}, "sway", "~/.config/sway/config", "exec " + kCommand},
    };
    for (const Case& c : cases) {
        const std::string shown = "XDG_CURRENT_DESKTOP=" + c.session.current_desktop.value_or("(unset)") +
                                  " SWAYSOCK=" + c.session.swaysock.value_or("(unset)") +
                                  " HYPRLAND_INSTANCE_SIGNATURE=" + c.session.hyprland.value_or("(unset)");
        const auto none = SessionWithoutAutostart(c.session, kCommand);
        // The loop goes on here because the expected values below are empty in this case and must
        // not be read.
        if (!c.compositor) {
            EXPECT_FALSE(none) << shown << " gave " << none->compositor;
            continue;
        }
        ASSERT_TRUE(none) << shown;
        EXPECT_EQ(none->compositor, *c.compositor) << shown;
        EXPECT_EQ(none->config, *c.config) << shown;
        EXPECT_EQ(none->line, *c.line) << shown;
    }
}

// What the shell of river's init hands riverctl, with `riverctl` a
// function that prints its second argument.
std::string RiverSpawns(const std::string& line) {
    // The line reads `riverctl spawn '...'`, so $1 is spawn and $2 is the command. If the quoting
    // were wrong, $2 would hold only a piece of it. printf %s adds no line end, so the output can
    // be compared exactly.
    std::string script = "riverctl() { printf %s \"$2\"; }; " + line;
    std::string quoted = "'";
    // popen runs a shell of its own, which would read the script's quotes before the inner shell
    // sees them. The script is therefore put in single quotes, and each single quote in it becomes
    // '\'': close, an escaped quote, open again.
    for (const char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* shell = popen(("/bin/sh -c " + quoted + " 2>&1").c_str(), "r");
    if (!shell) return "(no shell)";
    std::string out;
    char buffer[256];
    while (const size_t got = fread(buffer, 1, sizeof buffer, shell)) out.append(buffer, got);
    // The exit status has a meaning only if the shell exited normally, so WIFEXITED is asked
    // first. Error output was joined to the normal output, so a syntax error shows up in the
    // returned text.
    const int status = pclose(shell);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(the shell failed: " + out + ")";
}

// river's init is a shell script: its line gives riverctl the command as
// one argument, whatever quotes the command holds itself.
TEST(SessionKind, RiversLineSpawnsTheCommandAsItIs) {
    // The second command has quotes around a path with a space, the third an escaped apostrophe as
    // well; both must survive a further round of quoting in river's line.
    for (const std::string& command : {kCommand, std::string("'/opt/my apps/ombrivel-idle' --after 5m"),
                                       std::string("'/opt/it'\\''s/ombrivel-idle' --after 90s")}) {
        const auto none = SessionWithoutAutostart({"river", std::nullopt, std::nullopt}, command);
        ASSERT_TRUE(none);
        EXPECT_EQ(RiverSpawns(none->line), command) << none->line;
    }
}

}  // namespace
}  // namespace idle
