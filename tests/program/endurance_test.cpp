// Long runs and floods: a day of show in virtual time, a key held down, a
// storm of pointer events.
#include <gtest/gtest.h>

#include "sim_run.h"

namespace test {
namespace {

long long MemoryAt(const SimResult& r, long long ms) {
    const std::string prefix = std::to_string(ms) + " memory ";
    for (const auto& l : r.lines)
        if (l.rfind(prefix, 0) == 0) return std::stoll(l.substr(prefix.size()));
    return -1;
}

// The memory the program holds is read twice in one run, after an hour and
// after a day, as the bytes it asked for (not the resident size, which
// moves with how the kernel happens to back the pictures).
TEST(Endurance, ADayOfShowKeepsEverySlideOnTimeAndMemoryFlat) {
    const SimResult day = RunSim("--screen 640x360 --until 86400000", "wait 3600000\nmemory\nwait 82799000\nmemory\n");
    ASSERT_EQ(day.status, 0);
    const char* cycle[] = {"Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Image1", "Image8"};
    std::vector<std::string> expected;
    for (long long k = 1; k * 10000 <= 86400000; ++k)
        expected.push_back(std::to_string(k * 10000) + " slide " + cycle[(k - 1) % 8]);
    std::vector<std::string> seen;
    for (const auto& l : day.lines)
        if (l.find(" slide ") != std::string::npos && l.rfind("0 ", 0) != 0) seen.push_back(l);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(day.lines.back(), "86400000 exit 0");
    const long long hour_bytes = MemoryAt(day, 3600000), day_bytes = MemoryAt(day, 86399000);
    ASSERT_GT(hour_bytes, 0);
    ASSERT_GT(day_bytes, 0);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator keeps its own books
    EXPECT_LE(day_bytes, hour_bytes + 64LL * 1024)
        << "the program held " << hour_bytes << " bytes after an hour and " << day_bytes << " after a day";
#endif
}

TEST(Endurance, AKeyHeldDownInPreviewEndsNothing) {
    std::string script = "wait 2500\nmove 60 60\n";
    for (int i = 0; i < 3000; ++i) script += "key a\nwait 33\n";
    const SimResult r = RunSim("--host 152x112 --until 200000", script, "/p HOST");
    EXPECT_EQ(r.TimeOf("terminate"), -1);
    EXPECT_EQ(r.lines.back(), "200000 exit 0");
}

TEST(Endurance, AKeyHeldDownInShowEndsItAtTheFirstPress) {
    std::string script = "wait 2500\n";
    for (int i = 0; i < 100; ++i) script += "key Shift\n";
    const SimResult r = RunSim("--until 5000", script);
    EXPECT_EQ(r.TimeOf("terminate"), 2500);
    int terminates = 0;
    for (const auto& l : r.lines) terminates += l.find(" terminate") != std::string::npos;
    EXPECT_EQ(terminates, 1);
}

TEST(Endurance, AStormOfPointerEventsInsideTheZone) {
    // 200000 moves back and forth inside the zone, then out.
    std::string script = "wait 2500\n";
    for (int i = 0; i < 100; ++i) script += "glide 970 550 1000\nglide 950 530 1000\n";
    script += "wait 100\nmove 990 540\n";
    const SimResult r = RunSim("--until 10000", script);
    EXPECT_EQ(r.TimeOf("terminate"), 2600);
}

}  // namespace
}  // namespace test
