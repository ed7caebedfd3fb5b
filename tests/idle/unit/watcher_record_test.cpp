// The record a running watcher keeps beside its lock: what it writes
// reads back the same, and what is not a whole record reads as none.
#include "idle/watcher_record.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace idle {
namespace {

WatcherRecord Sample() {
    return WatcherRecord{4242,
                         90000,
                         "ext_idle_notifier_v1 (Wayland, wayland-1)",
                         {"Firefox: video playing (org.freedesktop.ScreenSaver)", "the session is locked (logind)"},
                         600};
}

void ExpectSame(const WatcherRecord& got, const WatcherRecord& want) {
    EXPECT_EQ(got.pid, want.pid);
    EXPECT_EQ(got.after, want.after);
    EXPECT_EQ(got.source, want.source);
    EXPECT_EQ(got.holders, want.holders);
    EXPECT_EQ(got.users_screen_saver, want.users_screen_saver);
}

TEST(WatcherRecord, WhatIsWrittenReadsBackTheSame) {
    WatcherRecord without_x11 = Sample();
    without_x11.users_screen_saver = -1;
    without_x11.holders.clear();
    WatcherRecord x11_off = Sample();
    x11_off.users_screen_saver = 0;  // xset s off: still the user's to give back
    for (const WatcherRecord& record : {Sample(), without_x11, x11_off}) {
        const std::string text = record.Text();
        const auto parsed = WatcherRecord::Parse(text);
        ASSERT_TRUE(parsed) << text;
        ExpectSame(*parsed, record);
    }
    EXPECT_EQ(Sample().Text(),
              "pid=4242\nafter=90000\nsource=ext_idle_notifier_v1 (Wayland, wayland-1)\n"
              "holder=Firefox: video playing (org.freedesktop.ScreenSaver)\n"
              "holder=the session is locked (logind)\nx11-screen-saver=600\n");
}

TEST(WatcherRecord, AHolderWithALineBreakStaysOneLine) {
    WatcherRecord record = Sample();
    record.holders = {"mpv: playing\nx11-screen-saver=1", "evil\r\npid=1"};
    const std::string text = record.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
    const auto parsed = WatcherRecord::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->pid, 4242);
    EXPECT_EQ(parsed->users_screen_saver, 600);
    EXPECT_EQ(parsed->holders, (std::vector<std::string>{"mpv: playing x11-screen-saver=1", "evil  pid=1"}));
}

TEST(WatcherRecord, WhatIsNoRecordReadsAsNone) {
    const std::string texts[] = {"",
                                 "\n",
                                 "garbage",
                                 "hello=world\n",
                                 "pid=\n",
                                 "pid=abc\nafter=1000\nsource=s\n",
                                 "pid=12x\nafter=1000\nsource=s\n",
                                 "pid=-7\nafter=1000\nsource=s\n",
                                 "pid=0\nafter=90000\nsource=s\n",
                                 "after=90000\nsource=s\n",
                                 "pid=4242\nafter=soon\nsource=s\n",
                                 "pid=4242\nafter=1000\nsource=s\nx11-screen-saver=x\n",
                                 std::string("pid=4242\0\nafter=1000\nsource=s\n", 30)};
    for (const std::string& text : texts) EXPECT_FALSE(WatcherRecord::Parse(text).has_value()) << "[" << text << "]";
}

// The record is replaced in place (truncated, then written): a reader may
// see any beginning of it. A cut inside a line, or before the wait and
// the source, is no record: its last number may be cut short (pid=42 of
// pid=4242).
TEST(WatcherRecord, ABeginningOfARecordReadsAsNone) {
    const std::string text = Sample().Text();
    const std::size_t source_end = text.find('\n', text.find("source=")) + 1;
    std::vector<std::string> taken;
    for (std::size_t length = 1; length < text.size(); ++length) {
        const std::string cut = text.substr(0, length);
        if (cut.back() == '\n' && length >= source_end) continue;  // whole lines, the wait and source among them
        if (WatcherRecord::Parse(cut)) taken.push_back(cut);
    }
    if (!taken.empty())
        ADD_FAILURE() << taken.size() << " beginnings read as records, the first [" << taken.front() << "], the last ["
                      << taken.back() << "]";
}

}  // namespace
}  // namespace idle
