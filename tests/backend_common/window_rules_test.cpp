/*
 * Tests the window rules without a window system. Calls on rules_ come out in three places:
 * requests to the system in primitives_, events sent through the callback in posted_, and events
 * handed back in a list the caller passes. Each test starts from the same three windows, none of
 * them shown, and often clears the call log after its setup so that only the step under test is
 * compared.
 */
#include "ui/backends/common/window_rules.h"

#include <gtest/gtest.h>

#include "tests/backend_common/recording_primitives.h"

namespace ui::common {
namespace {

using Handles = std::vector<WindowHandle>;
using Calls = std::vector<std::string>;

// kHost stands for a foreign window and is never registered with the rules.
constexpr WindowHandle kShow = 1, kSplash = 2, kOther = 3, kHost = 50;

// Creates kShow, kSplash owned by kShow, and the unrelated kOther, on a stage whose origin is at
// 200,100. That offset makes stage and screen coordinates tell apart in the expectations.
class WindowRulesTest : public ::testing::Test {
protected:
    explicit WindowRulesTest(bool takes_input = true)
        : rules_(primitives_, stage_, takes_input, [this](const NativeEvent& e) { posted_.push_back(e); }) {
        rules_.Created(kShow, 0, Rect::XYWH(0, 0, 100, 80));
        rules_.Created(kSplash, kShow, Rect::XYWH(0, 0, 100, 80));
        rules_.Created(kOther, 0, Rect::XYWH(5, 5, 10, 10));
    }

    RecordingPrimitives primitives_;
    StageArea stage_{Rect::XYWH(200, 100, 640, 480), true};
    std::vector<NativeEvent> posted_;
    // Declared last so that it is built after, and destroyed before, the members it is given and
    // the list its callback fills.
    WindowRules rules_;
};

TEST_F(WindowRulesTest, ShowingAnOwnerRaisesItWithTheWindowsItOwnsAbove) {
    // The owner is still hidden here, so the stack holds the splash alone.
    rules_.Show(kSplash, true);
    EXPECT_EQ(primitives_.last_stack, (Handles{kSplash}));
    primitives_.calls.clear();

    rules_.Show(kShow, true);
    // The splash, shown and owned, stays above; the keyboard comes to the show.
    EXPECT_EQ(primitives_.last_stack, (Handles{kShow, kSplash}));
    EXPECT_EQ(primitives_.calls, (Calls{"map 1", "restack", "keyboard 1"}));
    EXPECT_EQ(rules_.Active(), kShow);

    // A hidden owned window is left out of the stack.
    rules_.Hide(kSplash);
    rules_.Activate(kShow);
    EXPECT_EQ(primitives_.last_stack, (Handles{kShow}));
}

TEST_F(WindowRulesTest, TopLevelBoundsAreMovedIntoTheStagesCoordinates) {
    rules_.SetBounds(kOther, Rect::XYWH(10, 20, 30, 40));
    // The stage's origin is added and the size kept: 10 + 200 = 210, 20 + 100 = 120.
    EXPECT_EQ(primitives_.moved_to[kOther], Rect::XYWH(210, 120, 30, 40));
    rules_.Placed(kOther, kHost);  // inside a host: its own coordinates
    rules_.SetBounds(kOther, Rect::XYWH(1, 2, 3, 4));
    EXPECT_EQ(primitives_.moved_to[kOther], Rect::XYWH(1, 2, 3, 4));
}

TEST_F(WindowRulesTest, MinimizingHidesTheOwnedWindowsAndGivesUpTheKeyboard) {
    rules_.Show(kShow, true);
    // Shown last with activation, the splash holds the keyboard; that is why "release 2" is
    // expected below, not "release 1".
    rules_.Show(kSplash, true);
    primitives_.calls.clear();

    rules_.ShowState(kShow, wsMinimized);
    EXPECT_EQ(primitives_.calls, (Calls{"unmap 1", "release 2", "unmap 2"}));
    EXPECT_EQ(rules_.Active(), 0u);
    // Only the minimized window reports a change; hiding the splash posts nothing.
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].kind, EventKind::StateChanged);
    EXPECT_EQ(posted_[0].state, wsMinimized);
}

TEST_F(WindowRulesTest, AMaximizedWindowFillsTheStageAndFollowsItsSize) {
    // The window was never shown before: maximizing also activates it.
    rules_.ShowState(kShow, wsMaximized);
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].state, wsMaximized);
    // The area is relative to the stage, so it starts at 0,0 and not at 200,100.
    EXPECT_EQ(posted_[0].area, Rect::XYWH(0, 0, 640, 480));
    EXPECT_EQ(rules_.Active(), kShow);

    rules_.Show(kOther, false);  // shown, not maximized: stays as it is
    stage_.Measured({800, 600});
    std::vector<NativeEvent> out;
    rules_.StageResized(out);
    // kOther is shown too, but only the maximized window gets an event.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].window, kShow);
    EXPECT_EQ(out[0].area, Rect::XYWH(0, 0, 800, 600));
    EXPECT_EQ(primitives_.moved_to[kShow], Rect::XYWH(0, 0, 800, 600));
}

TEST_F(WindowRulesTest, AWindowMaximizedInAHostTakesTheHostsSize) {
    // Differs from the stage's 640 by 480, so the area shows which of the two was used.
    primitives_.host_sizes[kHost] = {152, 112};
    rules_.Placed(kShow, kHost);
    rules_.ShowState(kShow, wsMaximized);
    EXPECT_EQ(posted_.back().area, Rect::XYWH(0, 0, 152, 112));
    // Inside a host it takes the focus, not the activation's keyboard.
    EXPECT_NE(std::find(primitives_.calls.begin(), primitives_.calls.end(), "focus-in-host 1"),
              primitives_.calls.end());
    EXPECT_EQ(std::find(primitives_.calls.begin(), primitives_.calls.end(), "keyboard 1"), primitives_.calls.end());
}

TEST_F(WindowRulesTest, ALeaveReportAskedForWhileThePointerIsOutsideComesAtOnceAndOnlyOnce) {
    // No PointerEntered has come yet, so the pointer counts as outside.
    rules_.TrackPointerLeave(kShow);
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].kind, EventKind::PointerLeave);

    rules_.PointerEntered(kShow);
    rules_.TrackPointerLeave(kShow);
    EXPECT_EQ(posted_.size(), 1u);  // inside: the report waits for the leave
    // True means a report was due; giving it uses up the request, so the second leave returns
    // false.
    EXPECT_TRUE(rules_.PointerLeft(kShow));
    EXPECT_FALSE(rules_.PointerLeft(kShow));  // one report per request
}

TEST_F(WindowRulesTest, AClickActivatesAnInactiveShownTopLevelWindowOnce) {
    rules_.Show(kShow, true);
    // Shown without activation, which leaves kShow active and kOther ready to be activated by the
    // click.
    rules_.Show(kOther, false);
    std::vector<NativeEvent> out;
    rules_.Clicked(kOther, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::Activated);
    EXPECT_EQ(rules_.Active(), kOther);
    out.clear();
    rules_.Clicked(kOther, out);   // already active
    rules_.Clicked(kSplash, out);  // not shown
    EXPECT_TRUE(out.empty());
}

TEST_F(WindowRulesTest, AWindowDestroyedFromOutsideIsNoLongerOursAndLosesTheKeyboard) {
    rules_.Show(kShow, true);
    rules_.DestroyedFromOutside(kShow);
    EXPECT_EQ(rules_.Live(kShow), nullptr);
    EXPECT_EQ(rules_.Active(), 0u);
    // Drops what was noted up to the loss of the window; from here on, requests for the dead
    // handle must reach no primitive.
    primitives_.calls.clear();
    rules_.Show(kShow, true);
    rules_.SetBounds(kShow, Rect::XYWH(0, 0, 1, 1));
    EXPECT_TRUE(primitives_.calls.empty());
}

// The same windows and stage, with rules told that they take no input.
class WindowRulesWithoutInputTest : public WindowRulesTest {
protected:
    WindowRulesWithoutInputTest() : WindowRulesTest(false) {}
};

TEST_F(WindowRulesWithoutInputTest, NothingIsEverActivatedOrFocused) {
    rules_.Show(kShow, true);
    // With input, both this call and the Show above would activate their window.
    rules_.ShowState(kOther, wsMaximized);
    std::vector<NativeEvent> out;
    rules_.Clicked(kOther, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(rules_.Active(), 0u);
    // Matching by substring catches these requests for any window, "focus-in-host" included.
    for (const std::string& call : primitives_.calls) {
        EXPECT_EQ(call.find("keyboard"), std::string::npos) << call;
        EXPECT_EQ(call.find("focus"), std::string::npos) << call;
    }
}

}  // namespace
}  // namespace ui::common
