// The runner's own command line: its usage, and what it refuses before any
// run starts (times past the longest run, a script that cannot be read).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim_run.h"

namespace test {
namespace {

// A script in a file of its own, for --script.
std::string ScriptFile(const std::string& text) {
    static int count = 0;
    std::string file = TempDir() + "/command-line" + std::to_string(count++) + ".txt";
    std::ofstream(file) << text;
    return file;
}

std::string Shown(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutputWhereverItStands) {
    for (const char* line : {"--help", "--help --until 100", "--until 100 --help", "--screen 640x360 --help -- /s"}) {
        const SimAnswer a = AskSim(line);
        EXPECT_EQ(a.status, 0) << line;
        EXPECT_TRUE(a.err.empty()) << line << ": " << Shown(a.err);
        ASSERT_FALSE(a.out.empty()) << line;
        EXPECT_EQ(a.out[0].rfind("usage: ombrivel-sim ", 0), 0u) << line << ": " << Shown(a.out);
        EXPECT_NE(Shown(a.out).find("--until MS"), std::string::npos) << line;
        EXPECT_NE(Shown(a.out).find("604800000 ms (7 days)"), std::string::npos) << line << ": " << Shown(a.out);
    }
}

// A usage that standard output does not take is one line on standard error
// and status 1, as with the Linux programs.
TEST(CommandLine, HelpThatCannotBeWrittenSaysSoWithStatus1) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"--help >/dev/full", "ombrivel-sim: write error: No space left on device"},
        {"--help >&-", "ombrivel-sim: write error: Bad file descriptor"},
        {"--until 100 --help >&-", "ombrivel-sim: write error: Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const SimAnswer a = AskSim(c.line);
        EXPECT_EQ(a.status, 1) << c.line;
        EXPECT_EQ(a.err, std::vector<std::string>{c.says}) << c.line << ": " << Shown(a.err);
    }
}

// A week of virtual time is the longest run: every time on the command line
// and in a script counts up to it, and a run that would go past it never
// starts. (A day of show runs in about six seconds.)
TEST(CommandLine, TimesPastAWeekAreRefusedWithOneLine) {
    struct Case {
        std::string options, script, says;
    };
    const std::string until = "ombrivel-sim: --until expects milliseconds, at most 604800000 ms (7 days)";
    const Case cases[] = {
        {"--until 604800001", "", until},
        {"--until 9223372036854775000", "", until},
        {"--until 9223372036854775807", "", until},
        {"--until 99999999999999999999", "", until},  // past what a 64-bit number holds
        {"--until -1", "", until},
        {"", "wait 604800001\n", "ombrivel-sim: script line 1: wait ends past 604800000 ms (7 days), the longest run"},
        {"", "wait 9223372036854775000\n",
         "ombrivel-sim: script line 1: wait ends past 604800000 ms (7 days), the longest run"},
        {"", "wait 4611686018427387904\nwait 4611686018427387904\n",  // the two overflowed, ending at once
         "ombrivel-sim: script line 1: wait ends past 604800000 ms (7 days), the longest run"},
        {"", "wait 302400000\nkey a\nwait 302400001\n",
         "ombrivel-sim: script line 3: wait ends past 604800000 ms (7 days), the longest run"},
        {"--until 0", "wait 604800000\nbusy 1\n",
         "ombrivel-sim: script line 2: busy ends past 604800000 ms (7 days), the longest run"},
        {"", "busy 9223372036854775807\n",
         "ombrivel-sim: script line 1: busy ends past 604800000 ms (7 days), the longest run"},
    };
    for (const Case& c : cases) {
        const std::string line = c.options + (c.script.empty() ? "" : " --script " + ScriptFile(c.script));
        const SimAnswer a = AskSim(line);
        EXPECT_EQ(a.status, 2) << line;
        EXPECT_EQ(a.err, std::vector<std::string>{c.says}) << line << ": " << Shown(a.err);
        EXPECT_TRUE(a.out.empty()) << line << ": the run started, its last line "
                                   << (a.out.empty() ? "" : a.out.back());
    }
}

TEST(CommandLine, AWeekItselfIsTaken) {
    struct Case {
        std::string options, script, last;
    };
    const Case cases[] = {
        {"--until 604800000", "wait 2500\nkey a\n", "2500 exit 0"},  // the show ends itself long before
        {"--until 0", "wait 604800000\nmemory\n", "0 exit 0"},
        {"--until 0", "wait 302400000\nbusy 302400000\n", "0 exit 0"},
    };
    for (const Case& c : cases) {
        const std::string line = c.options + " --script " + ScriptFile(c.script);
        const SimAnswer a = AskSim(line);
        EXPECT_EQ(a.status, 0) << line << ": " << Shown(a.err);
        ASSERT_FALSE(a.out.empty()) << line;
        EXPECT_EQ(a.out.back(), c.last) << line;
    }
}

// Standard input as the script is read as a file is: a folder there is an
// error, as a folder named is.
TEST(CommandLine, AScriptThatCannotBeReadIsRefused) {
    const std::string dir = TempDir() + "/a-folder";
    std::filesystem::create_directories(dir);
    const std::string missing = TempDir() + "/no-such-script";
    struct Case {
        std::string line, says;
    };
    const Case cases[] = {
        {"--until 100 --script - < " + dir, "ombrivel-sim: cannot read script -: Is a directory"},
        {"--until 100 --script " + dir, "ombrivel-sim: cannot read script " + dir + ": Is a directory"},
        {"--until 100 --script " + missing,
         "ombrivel-sim: cannot read script " + missing + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const SimAnswer a = AskSim(c.line);
        EXPECT_EQ(a.status, 2) << c.line;
        EXPECT_EQ(a.err, std::vector<std::string>{c.says}) << c.line << ": " << Shown(a.err);
        EXPECT_TRUE(a.out.empty()) << c.line << ": the run started, its last line "
                                   << (a.out.empty() ? "" : a.out.back());
    }
    // An empty standard input is an empty script, as before.
    const SimAnswer empty = AskSim("--until 100 --script - < /dev/null");
    EXPECT_EQ(empty.status, 0) << Shown(empty.err);
    ASSERT_FALSE(empty.out.empty());
    EXPECT_EQ(empty.out.back(), "100 exit 0");
}

}  // namespace
}  // namespace test
