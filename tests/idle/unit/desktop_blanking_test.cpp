// What the desktops' own settings say of their blanking and locking, from
// the texts gsettings answers and Plasma's files hold.
#include "idle/desktop_blanking.h"

#include <gtest/gtest.h>

namespace idle {
namespace {

// Feeds settings texts, written out in the tests, to the parsers and checks the blanking times
// they yield. GsettingsSeconds and IniValue are tested alone first, then PlasmaBlanking on the
// contents of three files, and last BlankingNotes, which sets such findings against the show's
// wait. No desktop or file is needed, and times are compared in milliseconds.
constexpr ui::TimeMs kSecond = 1000;
constexpr ui::TimeMs kMinute = 60 * kSecond;

TEST(DesktopBlanking, GsettingsGivesSecondsAndZeroIsNever) {
    struct Case {
        const char* answer;
        std::optional<ui::TimeMs> after;
    };
    // A bare number or one after "uint32" is taken, with or without the newline: 300 becomes
    // 300000 ms. Another type, a sign, quotes or an exponent gives nothing, and so does the last
    // number, which is too big for 64 bits and must not wrap into some valid wait.
    const Case cases[] = {
        {"uint32 300\n", 300 * kSecond},
        {"uint32 300", 300 * kSecond},
        {"uint32 1\n", kSecond},
        {"300", 300 * kSecond},
        {"300\n", 300 * kSecond},
        {"uint32 0\n", std::nullopt},
        {"uint32 0", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"uint32", std::nullopt},
        {"uint32 \n", std::nullopt},
        {"uint32 -5\n", std::nullopt},
        {"int32 300\n", std::nullopt},
        {"'300'\n", std::nullopt},
        {"uint32 3e2\n", std::nullopt},
        {"No such schema “org.gnome.desktop.session”\n", std::nullopt},
        {"uint32 99999999999999999999\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GsettingsSeconds(c.answer), c.after) << "[" << c.answer << "]";
}

TEST(DesktopBlanking, IniValueReadsTheKeyOfItsGroupOnly) {
    // Timeout stands before any group, in [Greeter] and in [Daemon] with different values, so the
    // number returned tells which line was read. TimeoutSec=3 comes ahead of Timeout=4 to catch a
    // match on the key's beginning, and the \r\n endings must not end up in the values.
    const std::string text =
        "Timeout=1\n"
        "[Greeter]\n"
        "Timeout=2\n"
        "[Daemon]\r\n"
        "Autolock=false\r\n"
        "TimeoutSec=3\r\n"
        "Timeout=4\r\n"
        "Empty=\n"
        "Sum=a=b\n"
        "[AC][DPMSControl]\n"
        "idleTime=300\n"
        "[AC][DPMSControl][Extra]\n"
        "idleTime=9\n";
    struct Case {
        const char* group;
        const char* key;
        std::optional<std::string> value;
    };
    // A key with nothing after its equals sign gives an empty string, which differs from no value.
    // Only the first equals sign splits the line, and a nested group is matched by its whole
    // header, so [AC] does not find the idleTime of [AC][DPMSControl].
    const Case cases[] = {
        {"[Daemon]", "Autolock", "false"},
        {"[Daemon]", "Timeout", "4"},
        {"[Greeter]", "Timeout", "2"},
        {"[Daemon]", "Empty", ""},
        {"[Daemon]", "Sum", "a=b"},
        {"[AC][DPMSControl]", "idleTime", "300"},
        {"[AC][DPMSControl][Extra]", "idleTime", "9"},
        {"[Daemon]", "idleTime", std::nullopt},  // another group's
        {"[Daemon]", "Lock", std::nullopt},      // no such key
        {"[Nowhere]", "Timeout", std::nullopt},  // no such group
        {"[AC]", "idleTime", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IniValue(text, c.group, c.key), c.value) << c.group << " " << c.key;
}

TEST(DesktopBlanking, PlasmaFromItsFilesWithItsDefaults) {
    // Holds only the parts of a Blanking that are compared exactly; the advice in its change field
    // is searched for the setting's name in the loop below.
    struct Found {
        std::string what;
        ui::TimeMs after;
        bool operator==(const Found&) const = default;
    };
    const Found off_10{"Plasma turns the screen off", 10 * kMinute};
    const Found lock_5{"Plasma locks the screen", 5 * kMinute};
    struct Case {
        const char* what;
        std::string profiles, powerdevil, locker;
        std::vector<Found> found;
    };
    const std::string plasma5 = "[AC]\nicon=battery-charging\n[AC][DPMSControl]\nidleTime=300\nlockBeforeTurnOff=0\n";
    // The idleTime here belongs to the dimming group, so taking it for the screen's would report a
    // blanking that is not configured.
    const std::string plasma5_no_dpms = "[AC]\nicon=battery-charging\n[AC][DimDisplay]\nidleTime=120000\n";
    // The texts stand in the order profiles, powerdevil, locker. Any powerdevil text makes the
    // profiles text irrelevant, while an empty one lets it decide. Units differ by file:
    // TurnOffDisplayIdleTimeoutSec=120 is 120 seconds, but the locker's Timeout=10 is 10 minutes.
    const Case cases[] = {
        {"nothing written: the defaults", "", "", "", {off_10, lock_5}},
        {"Plasma 5 at 300 s", plasma5, "", "", {{"Plasma turns the screen off", 300 * kSecond}, lock_5}},
        {"Plasma 5, energy saving off", plasma5_no_dpms, "", "", {lock_5}},
        {"Plasma 6 at 120 s",
         "",
         "[AC][Display]\nTurnOffDisplayIdleTimeoutSec=120\n",
         "",
         {{"Plasma turns the screen off", 120 * kSecond}, lock_5}},
        {"Plasma 6 over an old Plasma 5 file",
         plasma5,
         "[AC][Display]\nTurnOffDisplayIdleTimeoutSec=120\n",
         "",
         {{"Plasma turns the screen off", 120 * kSecond}, lock_5}},
        {"Plasma 6, never", "", "[AC][Display]\nTurnOffDisplayWhenIdle=false\n", "", {lock_5}},
        {"Plasma 6, never, over an old Plasma 5 file",
         plasma5,
         "[AC][Display]\nTurnOffDisplayWhenIdle=false\n",
         "",
         {lock_5}},
        {"Plasma 6, other settings only", "", "[AC][SuspendAndShutdown]\nAutoSuspendAction=0\n", "", {off_10, lock_5}},
        // Plasma 6 reads its own file only: an old profile without the group says nothing
        {"Plasma 6 over an old Plasma 5 file, energy saving off",
         plasma5_no_dpms,
         "[AC][SuspendAndShutdown]\nAutoSuspendAction=0\n",
         "",
         {off_10, lock_5}},
        {"no locking", "", "", "[Daemon]\nAutolock=false\n", {off_10}},
        {"locking after 10 minutes",
         "",
         "",
         "[Daemon]\nTimeout=10\n",
         {off_10, {"Plasma locks the screen", 10 * kMinute}}},
        {"the locker's other settings only", "", "", "[Daemon]\nLockGrace=5\n", {off_10, lock_5}},
        {"locking on, written so",
         "",
         "",
         "[Daemon]\nAutolock=true\nTimeout=1\n",
         {off_10, {"Plasma locks the screen", kMinute}}},
    };
    for (const Case& c : cases) {
        std::vector<Found> found;
        for (const Blanking& blanking : PlasmaBlanking(c.profiles, c.powerdevil, c.locker)) {
            found.push_back({blanking.what, blanking.after});
            // The expected settings page follows from the wording: a finding that mentions "locks"
            // points to Screen Locking, any other to the energy settings.
            const char* setting = blanking.what.find("locks") != std::string::npos
                                      ? "System Settings > Screen Locking"
                                      : "Power Management > Energy Saving > Screen Energy Saving";
            EXPECT_NE(blanking.change.find(setting), std::string::npos) << c.what << ": " << blanking.change;
        }
        EXPECT_EQ(found.size(), c.found.size()) << c.what;
        // The vectors are compared in order, the screen turning off ahead of the locking. The size
        // has its own check above so that a failure shows the two counts.
        EXPECT_TRUE(found == c.found) << c.what;
    }
}

TEST(DesktopBlanking, NotesForWhatComesAtOrBeforeTheShowNamingTheSetting) {
    // The times are deliberately not in ascending order: the notes below keep the order of the
    // input instead of sorting by time.
    const std::vector<Blanking> found = {
        {"Plasma locks the screen", 5 * kMinute, "System Settings > Screen Locking"},
        {"GNOME blanks the screen", 2 * kMinute, "Settings > Power > Screen Blank"},
        {"the X server's screen saver blanks the screen", 10 * kMinute, "xset s SECONDS, or xset s off"},
    };
    // Against a show at 5 minutes, the lock at 5 is worded "as", the blanking at 2 "before", and
    // the screen saver at 10 comes too late to matter.
    EXPECT_EQ(BlankingNotes(found, 5 * kMinute),
              (std::vector<std::string>{
                  "Plasma locks the screen after 5 minutes, as the show would come after 5 minutes: set it longer "
                  "(System Settings > Screen Locking)",
                  "GNOME blanks the screen after 2 minutes, before the show would come after 5 minutes: set it "
                  "longer (Settings > Power > Screen Blank)",
              }));
    // One minute is earlier than all three, so there is nothing to warn of; at 24 hours, or 1440
    // minutes, all three come first.
    EXPECT_TRUE(BlankingNotes(found, kMinute).empty());
    EXPECT_EQ(BlankingNotes(found, kMinute * 60 * 24).size(), 3u);
    EXPECT_TRUE(BlankingNotes({}, 5 * kMinute).empty());
}

}  // namespace
}  // namespace idle
