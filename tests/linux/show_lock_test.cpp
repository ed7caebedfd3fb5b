/*
 * Checks the lock that keeps two shows off one display, against real files in a temporary folder.
 * A display's name is first reduced to a key by X11DisplayKey or WaylandDisplayKey, and
 * TakeShowLock turns folder and key into a lock file. The RuntimeLock it returns holds the lock
 * until it is destroyed, so block scopes and temporaries decide when a lock is free again. The
 * last test uses RuntimeLock directly, for the record a holder leaves in its file.
 */
#include "Ombrivel/show_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ombrivel {
namespace {

// Gives each test an empty folder of its own, so no lock or leftover file of one test can decide
// another's result.
class ShowLockTest : public testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp puts the name it chose in place of the X's.
        char pattern[] = "/tmp/ombrivel-lock-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Removes a symbolic link itself and not what it points to, which matters for the test that
    // links to /etc/passwd.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(ShowLockTest, ASecondShowOnTheSameDisplayFindsItHeldUntilTheFirstEnds) {
    {
        RuntimeLock first = TakeShowLock(dir_, "wayland-1");
        EXPECT_EQ(first.state(), RuntimeLock::State::Taken);
        EXPECT_EQ(first.path(), dir_ + "/ombrivel-show-wayland-1.lock");
        // The rival take comes from this same process, so a lock that only shuts out other
        // processes would not be enough. The temporary ends with the statement and must leave
        // `first` in force.
        EXPECT_EQ(TakeShowLock(dir_, "wayland-1").state(), RuntimeLock::State::HeldElsewhere);
        EXPECT_EQ(TakeShowLock(dir_, "wayland-2").state(), RuntimeLock::State::Taken);  // another display
        struct stat file {};
        ASSERT_EQ(stat(first.path().c_str(), &file), 0);
        EXPECT_EQ(file.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(TakeShowLock(dir_, "wayland-1").state(), RuntimeLock::State::Taken);
}

// The kernel lets the lock go with the process, however it ends.
TEST_F(ShowLockTest, AShowThatDiesLeavesNothingStale) {
    // The lock is taken in a child so that a real process death can end it. The child must leave
    // by `_exit` or abort: returning would run the rest of the test program a second time.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RuntimeLock held = TakeShowLock(dir_, "x11-0");
        if (held.state() != RuntimeLock::State::Taken) _exit(2);
        std::abort();  // no destructor runs
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the two endings apart: abort ends the child by a signal, while `_exit(2)` after a
    // failed take is a normal exit and fails here. waitpid has returned by then, so the child is
    // gone before the lock is tried again.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the lock";
    EXPECT_EQ(TakeShowLock(dir_, "x11-0").state(), RuntimeLock::State::Taken);
}

TEST_F(ShowLockTest, WithoutAUsableRuntimeFolderTheShowRunsUnlocked) {
    EXPECT_EQ(TakeShowLock(std::nullopt, "wayland-1").state(), RuntimeLock::State::Unavailable);
    EXPECT_EQ(TakeShowLock("relative/dir", "wayland-1").state(), RuntimeLock::State::Unavailable);
    EXPECT_EQ(TakeShowLock(dir_ + "/missing", "wayland-1").state(), RuntimeLock::State::Unavailable);
    // A link where the lock would be is not followed.
    ASSERT_EQ(symlink("/etc/passwd", (dir_ + "/ombrivel-show-wayland-1.lock").c_str()), 0);
    // Unavailable, not HeldElsewhere: a caller can tell that no lock could be made from another
    // show running.
    EXPECT_EQ(TakeShowLock(dir_, "wayland-1").state(), RuntimeLock::State::Unavailable);
}

// Every spelling of one display is one lock; another display, or another
// host's display of the same number, another.
TEST(DisplayKey, AnXDisplayIsNamedByWhatItMeans) {
    // The key is `x11-`, then the host and a dash if the display is on another machine, then the
    // number. `far:77.0` loses its screen `.0` and keeps its host: `x11-far-77`. `:077` becomes 77
    // because leading zeros do not count. Text that does not read as a display is kept whole
    // behind the prefix.
    const struct {
        std::optional<std::string> display;
        std::string key;
    } cases[] = {
        {":77", "x11-77"},
        {":77.0", "x11-77"},
        {":77.1", "x11-77"},
        {"unix:77", "x11-77"},
        {"unix:77.0", "x11-77"},
        {"localhost:77", "x11-77"},
        {"127.0.0.1:77", "x11-77"},
        {"tcp/localhost:77", "x11-77"},
        {"here:77", "x11-77"},  // this machine by its own name
        {":077", "x11-77"},
        {":7", "x11-7"},
        {"far:77", "x11-far-77"},
        {"far:77.0", "x11-far-77"},
        {"tcp/far:77", "x11-far-77"},
        {"[2001:db8::1]:3", "x11-2001:db8::1-3"},
        {"/tmp/launch-x/org.x:0", "x11-/tmp/launch-x/org.x:0"},  // a socket's path: its own name
        {"junk", "x11-junk"},
        {":", "x11-:"},
        {"host::0", "x11-host::0"},
        {std::nullopt, "x11-"},
    };
    // `here` is passed in as this machine's name, so the result does not depend on the host
    // running the test.
    for (const auto& c : cases) EXPECT_EQ(X11DisplayKey(c.display, "here"), c.key) << c.display.value_or("(unset)");
}

// Only a socket directly in the runtime folder is shortened to its bare name, with or without a
// slash ending the folder. One in a subfolder or elsewhere keeps its full path, or two different
// sockets named `wayland-1` would share a lock.
TEST(DisplayKey, AWaylandDisplayIsNamedByItsSocket) {
    const std::optional<std::string> runtime = "/run/user/1000";
    EXPECT_EQ(WaylandDisplayKey("wayland-1", runtime), "wayland-1");
    EXPECT_EQ(WaylandDisplayKey("/run/user/1000/wayland-1", runtime), "wayland-1");
    EXPECT_EQ(WaylandDisplayKey("/run/user/1000/wayland-1", "/run/user/1000/"), "wayland-1");
    EXPECT_EQ(WaylandDisplayKey(std::nullopt, runtime), "wayland-0");  // libwayland's own default
    EXPECT_EQ(WaylandDisplayKey("", runtime), "wayland-0");
    EXPECT_EQ(WaylandDisplayKey("/tmp/other/wayland-1", runtime), "/tmp/other/wayland-1");
    EXPECT_EQ(WaylandDisplayKey("/run/user/1000/sub/wayland-1", runtime), "/run/user/1000/sub/wayland-1");
}

// Keys may contain slashes, which become underscores in the file name: `/tmp/other/wayland-1`
// gives `_tmp_other_wayland-1`. Left as they are, they would point into folders that do not exist.
TEST_F(ShowLockTest, TheLockFileIsOnePlainName) {
    EXPECT_EQ(TakeShowLock(dir_, WaylandDisplayKey("/tmp/other/wayland-1", dir_)).path(),
              dir_ + "/ombrivel-show-_tmp_other_wayland-1.lock");
    EXPECT_EQ(TakeShowLock(dir_, X11DisplayKey(":0", "here")).path(), dir_ + "/ombrivel-show-x11-0.lock");
    EXPECT_EQ(TakeShowLock(dir_, X11DisplayKey("far:0", "here")).path(), dir_ + "/ombrivel-show-x11-far-0.lock");
}

// The idle watcher keeps its process id and state in its lock for the
// others (a second watcher, --status) to read while it runs.
TEST_F(ShowLockTest, TheHoldersRecordIsReadWhileItHoldsTheLockAndOnlyThen) {
    // Kept outside the block so that the record can be asked for after the lock is gone.
    std::string path;
    {
        RuntimeLock lock = RuntimeLock::Take(dir_, "ombrivel-idle-wayland-1.lock");
        ASSERT_EQ(lock.state(), RuntimeLock::State::Taken);
        path = lock.path();
        // An empty record means held with nothing written yet; nullopt, below, means that nobody
        // holds it.
        EXPECT_EQ(RuntimeLock::HoldersRecord(path), std::optional<std::string>(""));
        EXPECT_TRUE(lock.Write("pid=41\nafter=300000\n"));
        // The first record is 20 bytes and this one 7; written over it without cutting the file,
        // it would leave the old `after=300000` line behind.
        EXPECT_TRUE(lock.Write("pid=42\n"));  // replaced whole, nothing of the longer one left
        EXPECT_EQ(RuntimeLock::HoldersRecord(path), std::optional<std::string>("pid=42\n"));
        // This take finds the lock held, and an object without the lock must not write over the
        // holder's record.
        EXPECT_FALSE(RuntimeLock::Take(dir_, "ombrivel-idle-wayland-1.lock").Write("pid=43\n"));
    }
    EXPECT_EQ(RuntimeLock::HoldersRecord(path), std::nullopt);
    EXPECT_EQ(RuntimeLock::HoldersRecord(dir_ + "/no-such.lock"), std::nullopt);
}

}  // namespace
}  // namespace ombrivel
