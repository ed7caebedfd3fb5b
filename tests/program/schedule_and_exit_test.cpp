// The show through the scenario runner: start-up, the slide schedule, the
// splash's second and the exit watch.
#include <gtest/gtest.h>

#include "sim_run.h"

namespace test {
namespace {

TEST(Show, StartsInOrderAndCyclesTheSlidesEveryTenSeconds) {
    const SimResult r = RunSim("--until 170000", "");
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.lines.size(), 6u);
    // Creation handler first (mode, all slides shown with Image8 on top, the
    // zone round the pointer at the screen's centre), then the splash.
    EXPECT_EQ(r.lines[0], "0 mode show");
    EXPECT_EQ(r.lines[1], "0 slide Image8");
    EXPECT_EQ(r.lines[2], "0 zone 945,525 30x30");
    EXPECT_EQ(r.lines[3], "0 splash shown");
    EXPECT_EQ(r.lines[4], "1000 splash hidden");
    EXPECT_EQ(r.lines[5], "2000 zone 945,525 30x30");  // label_timer, once
    EXPECT_EQ(r.TimeOf("zone"), 0);

    const char* cycle[] = {"Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Image1", "Image8"};
    for (int i = 0; i < 16; ++i) {
        const std::string line = std::to_string(10000 * (i + 1)) + " slide " + cycle[i % 8];
        EXPECT_TRUE(r.Has(line)) << line;
    }
    struct Seen {
        long long at;
        const char* slide;
    };
    for (Seen s : {Seen{5000, "Image8"}, Seen{75000, "Image1"}, Seen{85000, "Image8"}, Seen{165000, "Image8"},
                   Seen{95000, "Image2"}})
        EXPECT_EQ(r.SlideAt(s.at), s.slide) << s.at;
    int zones = 0, errors = 0;
    for (const auto& l : r.lines) {
        zones += l.find(" zone ") != std::string::npos;
        errors += l.find(" error ") != std::string::npos;
    }
    EXPECT_EQ(zones, 2);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(r.lines.back(), "170000 exit 0");
}

TEST(Show, ALateFirstTickShiftsThatTimerOnly) {
    // The loop is blocked from 9 s to 12 s: Timer2's first tick comes at 12 s
    // and it re-arms from there; the others keep their times.
    const SimResult r = RunSim("--until 175000", "wait 9000\nbusy 3000\n");
    for (const char* line : {"12000 slide Image2", "20000 slide Image3", "70000 slide Image1", "80000 slide Image8",
                             "92000 slide Image2", "100000 slide Image3", "172000 slide Image2"})
        EXPECT_TRUE(r.Has(line)) << line;
    EXPECT_FALSE(r.Has("90000 slide Image2"));
}

struct ExitCase {
    const char* name;
    const char* script;  // run after the zone was re-centred at 960,540 (at 2 s)
    long long ends_at;   // -1: still running at 6 s
};

TEST(ExitWatch, KeysAndTheHotZone) {
    const ExitCase cases[] = {
        {"15 px right after a move seen inside", "move 961 540\nmove 975 540\n", 2500},
        {"16 px left after a move seen inside", "move 959 540\nmove 944 540\n", 2500},
        {"slow glide out to the right", "glide 980 540 20\n", 2500},
        {"14 px right stays inside", "move 961 540\nmove 974 540\n", -1},
        {"a pointer resting in the zone when the splash hid was seen there", "move 1200 540\n", 2500},
        {"a click without movement", "click\n", -1},
        {"pointer seen inside, then off the window", "move 961 540\nmove 2500 540\n", 2500},
        {"a drag out ends it only after release and a move",
         "move 961 540\ndown\nmove 990 540\nwait 500\nup\nwait 500\nmove 991 540\n", 3500},
        {"Tab", "key Tab\n", -1},
        {"Shift+Tab ends it at the Shift", "key Shift+Tab\n", 2500},
        {"Ctrl+Tab", "key Ctrl+Tab\n", 2500},
        {"Shift alone", "key Shift\n", 2500},
        {"Alt", "key Alt\n", 2500},
        {"F10", "key F10\n", 2500},
        {"a letter", "key a\n", 2500},
        {"Esc", "key Esc\n", 2500},
        {"Enter", "key Enter\n", 2500},
        {"an arrow", "key Left\n", 2500},
    };
    for (const ExitCase& c : cases) {
        const SimResult r = RunSim("--until 6000", std::string("wait 2500\n") + c.script);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.TimeOf("terminate"), c.ends_at) << c.name;
        EXPECT_EQ(r.lines.back(), std::to_string(c.ends_at < 0 ? 6000 : c.ends_at) + " exit 0") << c.name;
    }
}

TEST(ExitWatch, AJumpOverTheZoneNeverEntersIt) {
    // The pointer rests away from the first zone while the splash hides; the
    // zone is re-centred there at 2 s; a jump far away and back is not seen inside.
    const SimResult r = RunSim("--until 6000", "wait 300\nmove 1200 540\nwait 2200\nmove 400 540\nmove 1500 900\n");
    EXPECT_TRUE(r.Has("2000 zone 1185,525 30x30"));
    EXPECT_EQ(r.TimeOf("terminate"), -1);
}

TEST(ExitWatch, MovingDuringTheSplashOnlyMovesTheZone) {
    const SimResult r = RunSim("--until 4000",
                               "wait 300\nmove 1000 600\nmove 1100 700\nwait 2200\n"
                               "move 1101 700\nmove 1130 700\n");
    EXPECT_TRUE(r.Has("2000 zone 1085,685 30x30"));
    EXPECT_EQ(r.TimeOf("terminate"), 2500);
}

TEST(ExitWatch, TheZoneStartsRoundThePointerAtCreation) {
    const SimResult r = RunSim("--until 100 --pointer 100,200", "");
    EXPECT_TRUE(r.Has("0 zone 85,185 30x30"));
    const SimResult corner = RunSim("--until 100 --pointer 5,5", "");
    EXPECT_TRUE(corner.Has("0 zone -10,-10 30x30"));
}

TEST(Splash, AKeyThatReachesItEndsTheProgram) {
    // The slideshow window is active under the splash; a click on the splash
    // gives it the keys.
    const SimResult r = RunSim("--until 3000", "wait 300\nclick\nkey a\n");
    EXPECT_EQ(r.TimeOf("terminate"), 300);
    EXPECT_EQ(r.lines.back(), "300 exit 0");
}

// Asked to start maximized, the show runs as ever; minimized, no key
// reaches it until it is restored, while its timers run.
TEST(StartRequest, MaximizedRunsAsEverMinimizedTakesNoKeysUntilRestored) {
    const SimResult maximized = RunSim("--until 3000 --start maximized", "wait 2500\nkey a\n");
    EXPECT_EQ(maximized.lines[0], "0 mode show");
    EXPECT_TRUE(maximized.Has("1000 splash hidden"));
    EXPECT_EQ(maximized.TimeOf("terminate"), 2500);

    const SimResult minimized =
        RunSim("--until 20000 --start minimized", "wait 2500\nkey a\nwait 10000\nrestore\nwait 1000\nkey a\n");
    EXPECT_TRUE(minimized.Has("10000 slide Image2"));
    EXPECT_EQ(minimized.TimeOf("terminate"), 13500);
}

TEST(RunMode, OnlyAFirstArgumentOfExactlySlashPIsPreview) {
    struct Case {
        const char* args;
        const char* mode;
    };
    const Case cases[] = {
        {"", "0 mode show"},
        {"/s", "0 mode show"},
        {"/c", "0 mode show"},
        {"/a", "0 mode show"},
        {"/P 526", "0 mode show"},
        {"/p:526", "0 mode show"},
        {"-p 526", "0 mode show"},
        {"'/p ' 526", "0 mode show"},
        {"/p 526", "0 mode preview host=526"},
        {"/p", "0 mode preview host=0"},
        {"/p 0x1a", "0 mode preview host=26"},
        {"/p garbage", "0 mode preview host=0"},
        {"/p -5", "0 mode preview host=-5"},
    };
    for (const Case& c : cases) {
        std::string args = c.args;
        for (char& ch : args)
            if (ch == '\'') ch = '"';
        const SimResult r = RunSim("--until 100", "", args);
        ASSERT_FALSE(r.lines.empty()) << c.args;
        EXPECT_EQ(r.lines[0], c.mode) << c.args;
        EXPECT_EQ(r.status, 0) << c.args;
    }
}

TEST(Preview, AHostThatIsGoneOrNeverExistedEndsItWithStatusZero) {
    for (const char* args : {"/p", "/p 0", "/p 12345", "/p -1", "/p xyz"}) {
        const SimResult r = RunSim("--until 5000", "", args);
        EXPECT_EQ(r.TimeOf("terminate"), 0) << args;
        EXPECT_EQ(r.lines.back(), "0 exit 0") << args;
    }
    const SimResult r = RunSim("--until 5000 --host 152x112", "wait 500\ndestroy-host\n", "/p HOST");
    EXPECT_EQ(r.TimeOf("terminate"), 500);  // during the splash's second
    EXPECT_EQ(r.lines.back(), "500 exit 0");
}

TEST(Preview, InputOverItEndsNothingButAKeyToTheSplashDoes) {
    const SimResult quiet = RunSim("--until 25000 --host 152x112",
                                   "wait 2500\nmove 50 50\nmove 120 90\nkey a\nkey Esc\nclick\nkey Enter\n", "/p HOST");
    EXPECT_EQ(quiet.TimeOf("terminate"), -1);
    EXPECT_TRUE(quiet.Has("2000 zone 945,525 30x30"));  // label_timer moves the label all the same
    EXPECT_TRUE(quiet.Has("0 splash shown"));
    EXPECT_TRUE(quiet.Has("1000 splash hidden"));
    EXPECT_TRUE(quiet.Has("10000 slide Image2"));  // the timers run; the slides lie outside the host
    EXPECT_EQ(quiet.lines.back(), "25000 exit 0");

    // The slideshow window inside the host has the keyboard from the start,
    // also under the splash's second; a click gives the splash the keys.
    const SimResult early = RunSim("--until 5000 --host 152x112", "wait 300\nkey a\nkey Esc\n", "/p HOST");
    EXPECT_EQ(early.TimeOf("terminate"), -1);
    const SimResult splash = RunSim("--until 5000 --host 152x112", "wait 400\nmove 800 500\nclick\nkey a\n", "/p HOST");
    EXPECT_EQ(splash.TimeOf("terminate"), 400);
}

}  // namespace
}  // namespace test
