// Command-line splitting, the lenient number reader and the error message rules.
#include <gtest/gtest.h>

#include "ui/command_line.h"
#include "ui/error_report.h"
#include "ui/val.h"

namespace {

TEST(CommandLine, SplitsLikeThePlatform) {
    struct Case {
        const char* line;
        std::vector<std::string> args;  // from argument 0 on
    };
    // Quotes group text and are dropped, even inside a word: a"b c"d becomes ab cd. An empty pair
    // yields no argument, an unclosed quote runs to the end, and the control character 1 separates
    // like a space. That literal is split in two because a hex escape would otherwise take in the
    // digits 526.
    const Case cases[] = {
        {"saver.scr", {"saver.scr"}},
        {"saver.scr /p 526", {"saver.scr", "/p", "526"}},
        {"  saver.scr\t/s  ", {"saver.scr", "/s"}},
        {"\"C:\\Program Files\\Ombrivel.scr\" /c", {"C:\\Program Files\\Ombrivel.scr", "/c"}},
        {"saver \"/p \" 526", {"saver", "/p ", "526"}},
        {"saver a\"b c\"d e", {"saver", "ab cd", "e"}},
        {"saver \"\" /p", {"saver", "/p"}},
        {"saver \"open to the end", {"saver", "open to the end"}},
        {"saver /p\x01"
         "526",
         {"saver", "/p", "526"}},
        {"saver /p:526", {"saver", "/p:526"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ui::CommandLine cl(c.line);
        // The count leaves out argument 0: three expected strings give 2. An empty line gives 0,
        // not -1.
        EXPECT_EQ(cl.ParamCount(), c.args.empty() ? 0 : static_cast<int>(c.args.size()) - 1) << c.line;
        for (std::size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(cl.ParamStr(static_cast<int>(i)), c.args[i]) << c.line;
        // One index past the last argument reads as an empty string.
        EXPECT_EQ(cl.ParamStr(static_cast<int>(c.args.size())), "") << c.line;
    }
}

TEST(CommandLine, JoinedArgumentsSplitBackTheSame) {
    // The space and the tab would each split an argument unless the joined line protects them.
    const std::vector<std::string> args = {"/usr/bin/ombrivel", "/p", "a b", "tab\there", "0x3a00007"};
    ui::CommandLine cl(ui::JoinCommandLine(args));
    for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(cl.ParamStr(static_cast<int>(i)), args[i]);
}

TEST(Val, ReadsLeniently) {
    struct Case {
        const char* text;
        std::int32_t value;
        bool error;
    };
    // On a bad character the value read so far is kept without its sign, so "-12a" gives 12. A
    // digit too many stops the reading: "9999999999" keeps nine digits. One past the top wraps and
    // is flagged, so 2147483648 reads as the lowest value. Leading spaces are skipped, but a tab
    // or a trailing space is an error.
    const Case cases[] = {
        {"", 0, false},
        {"526", 526, false},
        {"  526", 526, false},
        {"\t526", 0, true},
        {"$1A", 26, false},
        {"0x1a", 26, false},
        {"X1a", 26, false},
        {"12ab", 12, true},
        {"-12a", 12, true},
        {"-12", -12, false},
        {"+12", 12, false},
        {"abc", 0, true},
        {"9999999999", 999999999, true},
        {"2147483647", 2147483647, false},
        {"2147483648", -2147483647 - 1, true},
        {"-2147483648", -2147483647 - 1, false},
        {"-2147483649", 2147483647, true},
        {"$FFFFFFFF", -1, false},
        {"$7FFFFFFF", 2147483647, false},
        {"$123456789", 0x12345678, true},
        {"-", 0, true},
        {"0x", 0, true},
        {"$", 0, true},
        {"0", 0, false},
        {"526 ", 526, true},
        {"-$10", -16, false},
    };
    for (const Case& c : cases) {
        // Starts non-zero, so a call that left it unset would fail the cases without an error.
        int err = -1;
        EXPECT_EQ(ui::Val(c.text, err), c.value) << '"' << c.text << '"';
        EXPECT_EQ(err != 0, c.error) << '"' << c.text << '"';
    }
}

// The last character decides, by its code: 'n' (110) and '/' (47) lie above '.' (46) and get a
// stop, while '-' (45) does not. Empty text stays empty.
TEST(ErrorReport, FullStopAddedAfterCharactersAboveIt) {
    EXPECT_EQ(ui::ErrorText("Broken"), "Broken.");
    EXPECT_EQ(ui::ErrorText("Broken."), "Broken.");
    EXPECT_EQ(ui::ErrorText("Broken!"), "Broken!");    // '!' is below '.'
    EXPECT_EQ(ui::ErrorText("Broken -"), "Broken -");  // '-' is below '.'
    EXPECT_EQ(ui::ErrorText("path /"), "path /.");     // '/' is above '.'
    EXPECT_EQ(ui::ErrorText(""), "");
}

// Both kinds of slash end the folder part. The first letter keeps its case and the rest become
// lower case, so MySaver turns into Mysaver.
TEST(ErrorReport, CaptionIsTheFileNameCutAtItsFirstFullStop) {
    EXPECT_EQ(ui::ErrorCaption("C:\\Windows\\System32\\OMBRIVEL.SCR"), "Ombrivel");
    EXPECT_EQ(ui::ErrorCaption("/usr/bin/ombrivel"), "ombrivel");
    EXPECT_EQ(ui::ErrorCaption("Ombrivel.backup.scr"), "Ombrivel");
    EXPECT_EQ(ui::ErrorCaption("c:/x/MySaver"), "Mysaver");
    EXPECT_EQ(ui::ErrorCaption(""), "");
}

}  // namespace
