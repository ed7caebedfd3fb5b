// Where ombrivel-saver draws, from its command line and XSCREENSAVER_WINDOW.
#include <gtest/gtest.h>

#include "Ombrivel/saver_options.h"

namespace {

using Kind = saver::Target::Kind;

// One row of the table: what the command line and the variable are, and what target must come out.
// `variable` is optional so that unset and set but empty stay two separate inputs. `window` is 0
// in the rows whose kind carries no id, so they also check that no stray id is left in the target.
struct Case {
    std::vector<std::string> args;
    std::optional<std::string> variable;
    Kind kind;
    unsigned long window;
};

// The rows pin an order of precedence, not just single options. An explicit id wins over `-root`
// and the variable: `-root -window-id 5` with 0x2600007 set gives window 5. Without an id, `-root`
// takes the variable's window if there is one and the real root otherwise. A bare `-window` keeps
// the variable out altogether.
TEST(SaverOptions, TheWindowComesFromTheOptionThenTheRootThenTheVariable) {
    const Case cases[] = {
        {{}, std::nullopt, Kind::OwnWindow, 0},
        {{"-window"}, std::nullopt, Kind::OwnWindow, 0},
        {{}, "0x2600007", Kind::GivenWindow, 0x2600007},  // XScreenSaver writes hexadecimal
        {{}, "39845895", Kind::GivenWindow, 39845895},    // xsecurelock decimal
        {{}, "", Kind::OwnWindow, 0},                     // set but empty: not set
        {{"-window"}, "0x2600007", Kind::OwnWindow, 0},   // asked for its own window
        {{"-window-id", "0x1a"}, "0x2600007", Kind::GivenWindow, 26},
        {{"--window-id", "77"}, std::nullopt, Kind::GivenWindow, 77},
        {{"--window-id=0X1F"}, std::nullopt, Kind::GivenWindow, 31},
        {{"-root"}, std::nullopt, Kind::RootWindow, 0},
        {{"--root"}, "0x2600007", Kind::GivenWindow, 0x2600007},  // the daemon's window is the hack's root
        {{"-root", "-window-id", "5"}, "0x2600007", Kind::GivenWindow, 5},
        // The variable is read only when its window is the one chosen: a
        // wrong value does not stop a window given or asked for.
        {{"-window-id", "5"}, "garbage", Kind::GivenWindow, 5},
        {{"--window-id=0x1a"}, "0", Kind::GivenWindow, 26},
        {{"-root", "-window-id", "5"}, "0x20000000", Kind::GivenWindow, 5},
        {{"-window"}, "garbage", Kind::OwnWindow, 0},
        {{"--window"}, "0x", Kind::OwnWindow, 0},
    };
    for (const Case& c : cases) {
        // The row's label in failure messages, such as `-root XSCREENSAVER_WINDOW=(unset)`. A
        // variable set to the empty string shows nothing after the equals sign, which tells it
        // from an unset one.
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        shown += "XSCREENSAVER_WINDOW=" + c.variable.value_or("(unset)");
        const auto parsed = saver::ParseOptions(c.args, c.variable);
        // The streamed text is evaluated only when the check fails, so `error()` is asked only of
        // a result that holds an error.
        EXPECT_TRUE(parsed) << shown << ": " << parsed.error().message;
        // EXPECT_TRUE does not end the test, so the row must be left here before `parsed` is
        // dereferenced; the rows after it still run.
        if (!parsed) continue;
        EXPECT_EQ(parsed->target.kind, c.kind) << shown;
        EXPECT_EQ(parsed->target.window, c.window) << shown;
        EXPECT_EQ(parsed->asked, ombrivel::Question::None) << shown;
    }
}

// Each message names its source: a bad option value is quoted alone, while a bad variable is
// introduced by XSCREENSAVER_WINDOW, so a user knows which to correct. Zero is refused from both.
// 0x20000000 has bit 29 set, one bit above the 29 that an X id may use, so 0x1fffffff is the
// largest that fits.
TEST(SaverOptions, WrongCommandLinesAreRefusedWithTheReason) {
    struct Wrong {
        std::vector<std::string> args;
        std::optional<std::string> variable;
        // The whole message expected, not a part of it: a change of wording in the parser has to
        // be made here too.
        const char* says;
    };
    const Wrong cases[] = {
        {{"-fps"}, std::nullopt, "unknown option: -fps"},
        {{"/s"}, std::nullopt, "unknown option: /s"},
        {{"-root=1"}, std::nullopt, "unknown option: -root=1"},
        {{"-window-id"}, std::nullopt, "-window-id needs a window id"},
        {{"-window-id", "0"}, std::nullopt, "not a window id: 0"},
        {{"-window-id", "12ab"}, std::nullopt, "not a window id: 12ab"},
        {{"-window-id", "0x"}, std::nullopt, "not a window id: 0x"},
        {{"-window-id", "0x20000000"}, std::nullopt, "not a window id: 0x20000000"},  // wider than an XID
        {{"-window-id", "-5"}, std::nullopt, "not a window id: -5"},
        {{}, "garbage", "XSCREENSAVER_WINDOW is not a window id: garbage"},
        {{"-root"}, "garbage", "XSCREENSAVER_WINDOW is not a window id: garbage"},
        {{"--root"}, "0x20000000", "XSCREENSAVER_WINDOW is not a window id: 0x20000000"},
        {{"-window", "-root"}, "0", "XSCREENSAVER_WINDOW is not a window id: 0"},  // -root wins over -window
    };
    for (const Wrong& c : cases) {
        const auto parsed = saver::ParseOptions(c.args, c.variable);
        // Fatal, because a parse that succeeds has no error to read below; the first row wrongly
        // accepted therefore ends the test.
        ASSERT_FALSE(parsed) << c.says;
        EXPECT_EQ(parsed.error().message, c.says);
    }
}

TEST(SaverOptions, HelpIsAskedWithEitherDashForm) {
    for (const char* help : {"-h", "--help", "-help", "--h"}) {
        const auto parsed = saver::ParseOptions({help}, std::nullopt);
        ASSERT_TRUE(parsed) << help;
        EXPECT_EQ(parsed->asked, ombrivel::Question::Help) << help;
    }
}

// The version is asked as the first argument, as the manual page says, with
// either dash form; what follows it, and XSCREENSAVER_WINDOW, do not matter.
TEST(SaverOptions, VersionIsAskedWithEitherDashFormAsTheFirstArgument) {
    struct Asked {
        std::vector<std::string> args;
        std::optional<std::string> variable;
    };
    // `garbage` and `-fps` are both refused by the test of wrong command lines. That they pass
    // here shows the version question is settled before the later arguments or the variable are
    // judged.
    const Asked asked[] = {
        {{"-version"}, std::nullopt},         {{"--version"}, std::nullopt},        {{"-version"}, "garbage"},
        {{"-version", "-root"}, "0x2600007"}, {{"-version", "-fps"}, std::nullopt},
    };
    for (const Asked& a : asked) {
        const auto parsed = saver::ParseOptions(a.args, a.variable);
        ASSERT_TRUE(parsed) << a.args.front() << ": " << parsed.error().message;
        EXPECT_EQ(parsed->asked, ombrivel::Question::Version) << a.args.front();
    }
    struct Refused {
        std::vector<std::string> args;
        const char* says;
    };
    // Only the exact word in first place asks. Behind `-root` it is parsed as an ordinary option,
    // and none has that name; with `=1` attached it is a different word even in first place.
    const Refused refused[] = {
        {{"-root", "-version"}, "unknown option: -version"},
        {{"-version=1"}, "unknown option: -version=1"},
    };
    for (const Refused& r : refused) {
        const auto parsed = saver::ParseOptions(r.args, std::nullopt);
        ASSERT_FALSE(parsed) << r.says;
        EXPECT_EQ(parsed.error().message, r.says);
    }
    // The show's own options never ask for it.
    const auto shown = saver::ParseOptions({"-root"}, std::nullopt);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->asked, ombrivel::Question::None);
}

}  // namespace
