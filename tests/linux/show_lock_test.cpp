/*
 * Checks how a show claims its display through a lock file in a runtime folder. ShowLock::Take
 * reports Taken, HeldElsewhere or Unavailable, and a claim lasts until the returned object or its
 * process ends. The fixture gives each test a fresh temporary folder, so tests can't hold each
 * other's locks. DisplayKey picks the key that Take works into the file name.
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

class ShowLockTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so this must be a writable array, copied to
        // dir_ only afterwards.
        char pattern[] = "/tmp/ombrivel-lock-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(ShowLockTest, ASecondShowOnTheSameDisplayFindsItHeldUntilTheFirstEnds) {
    {
        ShowLock first = ShowLock::Take(dir_, "wayland-1");
        EXPECT_EQ(first.state(), ShowLock::State::Taken);
        EXPECT_EQ(first.path(), dir_ + "/ombrivel-show-wayland-1.lock");
        // Both claims come from one process, so the lock has to conflict there too; fcntl's
        // per-process record locks would not.
        EXPECT_EQ(ShowLock::Take(dir_, "wayland-1").state(), ShowLock::State::HeldElsewhere);
        EXPECT_EQ(ShowLock::Take(dir_, "wayland-2").state(), ShowLock::State::Taken);  // another display
        struct stat file {};
        ASSERT_EQ(stat(first.path().c_str(), &file), 0);
        EXPECT_EQ(file.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(ShowLock::Take(dir_, "wayland-1").state(), ShowLock::State::Taken);
}

// The kernel lets the lock go with the process, however it ends.
TEST_F(ShowLockTest, AShowThatDiesLeavesNothingStale) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ShowLock held = ShowLock::Take(dir_, "x11-_0");
        // Leaving by _exit keeps the forked copy out of the test runner, and a normal exit makes
        // WIFSIGNALED false in the parent.
        if (held.state() != ShowLock::State::Taken) _exit(2);
        std::abort();  // no destructor runs
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the lock";
    EXPECT_EQ(ShowLock::Take(dir_, "x11-_0").state(), ShowLock::State::Taken);
}

TEST_F(ShowLockTest, WithoutAUsableRuntimeFolderTheShowRunsUnlocked) {
    EXPECT_EQ(ShowLock::Take(std::nullopt, "wayland-1").state(), ShowLock::State::Unavailable);
    EXPECT_EQ(ShowLock::Take("relative/dir", "wayland-1").state(), ShowLock::State::Unavailable);
    EXPECT_EQ(ShowLock::Take(dir_ + "/missing", "wayland-1").state(), ShowLock::State::Unavailable);
    // A link where the lock would be is not followed.
    ASSERT_EQ(symlink("/etc/passwd", (dir_ + "/ombrivel-show-wayland-1.lock").c_str()), 0);
    // The folder itself is usable, so only the link can cause this result.
    EXPECT_EQ(ShowLock::Take(dir_, "wayland-1").state(), ShowLock::State::Unavailable);
}

TEST_F(ShowLockTest, TheLockIsNamedForTheDisplayTheShowTriesFirst) {
    EXPECT_EQ(DisplayKey(true, "wayland-1", ":0"), "wayland-1");
    EXPECT_EQ(DisplayKey(true, std::nullopt, ":0"), "wayland-0");  // libwayland's own default
    EXPECT_EQ(DisplayKey(false, "wayland-1", ":0"), "x11-:0");
    // A path as WAYLAND_DISPLAY, or X's colon, makes one plain file name.
    EXPECT_EQ(ShowLock::Take(dir_, DisplayKey(true, "/run/user/1000/wayland-1", std::nullopt)).path(),
              dir_ + "/ombrivel-show-_run_user_1000_wayland-1.lock");
    // The colon becomes an underscore: "x11-:0" gives "x11-_0".
    EXPECT_EQ(ShowLock::Take(dir_, DisplayKey(false, std::nullopt, ":0")).path(), dir_ + "/ombrivel-show-x11-_0.lock");
}

}  // namespace
}  // namespace ombrivel
