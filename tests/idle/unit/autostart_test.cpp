// The autostart entry: where it goes, how its Exec line quotes the
// program, and that it is written whole or not at all.
#include "idle/autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "idle/options.h"

namespace idle {
namespace {

namespace fs = std::filesystem;

// Checks the autostart functions from the choice of folder to the removal of the entry. The first
// tests work on strings alone: folder lookup, Exec quoting, and the round trip from EntryText to
// EntryWait. The later ones write, read and remove real files below a TempFolder, and look at the
// result through Names, FileText and Mode rather than through the tested functions alone.
constexpr ui::TimeMs kSecond = 1000;
constexpr ui::TimeMs kMinute = 60 * kSecond;

// A fresh folder of its own, removed with all it holds.
class TempFolder {
public:
    TempFolder() {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters
        // in place.
        char name[] = "/tmp/idle-autostart-XXXXXX";
        EXPECT_NE(mkdtemp(name), nullptr);
        path_ = name;
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sorted because directory_iterator promises no order. It lists whatever is in the folder, so a
// leftover temporary file would show up in the comparisons. A missing folder throws.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string FileText(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Returns the type bits along with the permissions: callers mask with 07777 for the permissions or
// use S_ISREG for the type.
mode_t Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

TEST(Autostart, TheFolderComesFromAnAbsoluteConfigHomeElseHome) {
    using Maybe = std::optional<std::string>;
    struct Case {
        Maybe config_home, home;
        Maybe folder;  // nothing: an error
    };
    // An absolute config home wins even with HOME unset; an empty or relative one counts as unset.
    // HOME gets .config added and must itself be absolute, or there is no folder at all.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/autostart"},
        {"/cfg", std::nullopt, "/cfg/autostart"},
        {"cfg", "/home/u", "/home/u/.config/autostart"},  // relative: ignored
        {"", "/home/u", "/home/u/.config/autostart"},
        {std::nullopt, "/home/u", "/home/u/.config/autostart"},
        {std::nullopt, std::nullopt, std::nullopt},
        {"cfg", std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
        {std::nullopt, "home/u", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string shown =
            "XDG_CONFIG_HOME=" + c.config_home.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)");
        const auto folder = AutostartFolder(c.config_home, c.home);
        if (!c.folder) {
            // Asserts rather than expects, since error() below may be read only when there is no
            // value.
            ASSERT_FALSE(folder) << shown << " gave " << *folder;
            EXPECT_NE(folder.error().message.find("HOME"), std::string::npos) << folder.error().message;
            continue;
        }
        ASSERT_TRUE(folder) << shown << ": " << folder.error().message;
        EXPECT_EQ(*folder, *c.folder) << shown;
    }
}

TEST(Autostart, TheExecLineQuotesAndEscapesTheProgram) {
    struct Case {
        std::string argument;
        std::optional<std::string> exec;
    };
    // Two layers of escaping add up: a quote becomes \" inside the quotes, then \\" in the value,
    // and one backslash becomes two, then four. A percent sign is doubled but does not call for
    // quotes by itself. Control characters give nothing; the NUL case passes its length, 8,
    // because a plain literal would end at the NUL.
    const Case cases[] = {
        {"/usr/bin/ombrivel-idle", "/usr/bin/ombrivel-idle"},
        {"/home/u/.local/bin/ombrivel-idle", "/home/u/.local/bin/ombrivel-idle"},
        {"/opt/my apps/ombrivel-idle", R"("/opt/my apps/ombrivel-idle")"},
        {"/opt/it's/ombrivel-idle", R"("/opt/it's/ombrivel-idle")"},
        // inside the quotes `"`, `$`, ` and \ take a backslash, and the
        // value doubles every backslash once more
        {R"(/opt/a"b/ombrivel-idle)", R"("/opt/a\\"b/ombrivel-idle")"},
        {"/opt/$HOME/ombrivel-idle", R"("/opt/\\$HOME/ombrivel-idle")"},
        {"/opt/a`b`/ombrivel-idle", R"("/opt/a\\`b\\`/ombrivel-idle")"},
        {R"(/opt/a\b/ombrivel-idle)", R"("/opt/a\\\\b/ombrivel-idle")"},
        {"/opt/100%/ombrivel-idle", "/opt/100%%/ombrivel-idle"},
        {"/opt/100% sure/ombrivel-idle", R"("/opt/100%% sure/ombrivel-idle")"},
        {"", R"("")"},
        {"/opt/a\tb", std::nullopt},
        {"/opt/a\nb", std::nullopt},
        {"/opt/a\x7f", std::nullopt},
        {std::string("/opt/a\0b", 8), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ExecArgument(c.argument), c.exec) << "[" << c.argument << "]";
}

TEST(Autostart, TheEntryGivesBackTheWaitItWasWrittenWith) {
    // The second program has " --after 1h" in its own path, so a reader that searched the line
    // without minding the quotes would return one hour instead of the wait written.
    for (const std::string program : {"/usr/bin/ombrivel-idle", "/opt/my apps --after 1h/ombrivel-idle"}) {
        for (const ui::TimeMs after : {kSecond, 90 * kSecond, 5 * kMinute, 60 * kMinute, kMinute * 60 * 24}) {
            const std::string text = EntryText(program, after);
            EXPECT_TRUE(text.starts_with("[Desktop Entry]\n")) << text;
            // The newlines on both sides pin the match to a whole line, with nothing after the
            // duration.
            EXPECT_NE(text.find("\nExec=" + *ExecArgument(program) + " --after " + DurationArgument(after) + "\n"),
                      std::string::npos)
                << text;
            EXPECT_EQ(EntryWait(text), after) << text;
        }
    }
}

TEST(Autostart, AnEntryOfSomeoneElseGivesNoWait) {
    // The Exec line is just like ours, wait included; what is missing is the X-Ombrivel-Written-By
    // key that the last case below carries.
    const std::string foreign =
        "[Desktop Entry]\nType=Application\nName=Some other program\nExec=/usr/bin/ombrivel-idle --after 10m\n";
    EXPECT_EQ(EntryWait(foreign), std::nullopt);
    EXPECT_EQ(EntryWait(""), std::nullopt);
    // ours, without a wait on its Exec line: the default
    EXPECT_EQ(EntryWait("[Desktop Entry]\nExec=/usr/bin/ombrivel-idle\nX-Ombrivel-Written-By=ombrivel-idle --enable\n"),
              kDefaultWait);
}

TEST(Autostart, TheEntryIsWrittenWholeWithTheFoldersItNeeds) {
    TempFolder temp;
    // None of the folders below the temporary one exist yet, so the first write has to make three
    // levels.
    const std::string folder = temp.path() + "/home/.config/autostart";
    const std::string path = folder + "/" + kEntryName;
    const std::string first = EntryText("/usr/bin/ombrivel-idle", 10 * kMinute);
    const std::string second = EntryText("/bin/ombrivel-idle", kSecond);
    ASSERT_LT(second.size(), first.size());  // a shorter text leaves nothing of the longer one

    EXPECT_EQ(ReadEntry(folder), std::nullopt);
    ASSERT_TRUE(WriteEntry(folder, first));
    EXPECT_EQ(FileText(path), first);
    EXPECT_EQ(ReadEntry(folder), first);
    EXPECT_EQ(Mode(path) & 07777, 0644u);
    EXPECT_TRUE(S_ISREG(Mode(path)));
    for (const std::string& made : {temp.path() + "/home", temp.path() + "/home/.config", folder})
        EXPECT_EQ(Mode(made) & 077, 0u) << made << " is the user's own";
    // The entry is alone in its folder: the write leaves no temporary file beside it.
    EXPECT_EQ(Names(folder), std::vector<std::string>{kEntryName});

    ASSERT_TRUE(WriteEntry(folder, second));
    EXPECT_EQ(FileText(path), second);
    EXPECT_EQ(Mode(path) & 07777, 0644u);
    EXPECT_EQ(Names(folder), std::vector<std::string>{kEntryName});

    // The result has two layers: whether the call succeeded, and inside it whether there was an
    // entry to remove. A second removal therefore succeeds with false.
    const auto removed = RemoveEntry(folder);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(*removed);
    const auto again = RemoveEntry(folder);
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again);
    EXPECT_EQ(ReadEntry(folder), std::nullopt);
    // The folder itself stays after the removal; Names would throw if it were gone.
    EXPECT_TRUE(Names(folder).empty());
}

// (The tests run as root: permission bits stop nothing, a file where a
// folder should be does.)
TEST(Autostart, AFileInThePathFailsTheWriteAndMakesNothing) {
    TempFolder temp;
    const std::string file = temp.path() + "/afile";
    { std::ofstream(file) << "mine\n"; }
    // The regular file stands where the parent folder of autostart would have to be, so making the
    // folders fails, and the message has to name that file.
    const auto written = WriteEntry(file + "/autostart", EntryText("/usr/bin/ombrivel-idle", kDefaultWait));
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find(file), std::string::npos) << written.error().message;
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"afile"});
    EXPECT_EQ(FileText(file), "mine\n");

    // Nothing can exist below a regular file, so removing there counts as finding no entry and not
    // as an error.
    const auto removed = RemoveEntry(file + "/autostart");
    ASSERT_TRUE(removed) << removed.error().message;
    EXPECT_FALSE(*removed);
    EXPECT_EQ(ReadEntry(file + "/autostart"), std::nullopt);
}

}  // namespace
}  // namespace idle
