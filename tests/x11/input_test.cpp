/*
 * Feeds hand-filled X events to an EventTranslator and checks both the native events that come out
 * and the window state left behind. Translator and tests share the registry inside the window
 * rules: tests set fields such as host or leave_requested there directly, and translating an event
 * reads and updates them. Several tests depend on the order of their events, since an earlier move
 * or destruction decides what a later event yields.
 */
#include <gtest/gtest.h>

// (GoogleTest before the X headers: X.h defines None, which GoogleTest uses as a name.)
#include "ui/backends/x11/input.h"

#include "tests/backend_common/recording_primitives.h"
#include "ui/backends/common/keysyms.h"

#include "ui/keys.h"

namespace ui::x11 {
namespace {

// The fixture registers only kOurs and kOwned. kHost is known just as the host that some tests
// write into kOurs, and kStranger is never registered.
constexpr Window kOurs = 0x400001;
constexpr Window kOwned = 0x400002;
constexpr Window kHost = 0x600001;
constexpr Window kStranger = 0x700001;

// Key events of this fixture carry the key symbol itself as their key code.
std::uint32_t SymbolFromKeycode(const XKeyEvent& event) { return event.keycode; }

// Each test gets a fresh fixture, so pointer, host and alive state do not carry over from one test
// to the next.
class EventTranslatorTest : public ::testing::Test {
protected:
    EventTranslatorTest() : translator_(rules_, &SymbolFromKeycode) {
        rules_.Created(kOurs, 0, {});
        rules_.Created(kOwned, kOurs, {});
    }

    // Starts from an empty vector on every call, so a size check counts the output of this one
    // event.
    std::vector<NativeEvent> Translate(const XEvent& event) {
        std::vector<NativeEvent> out;
        translator_.Translate(event, out);
        return out;
    }

    static XEvent Motion(Window window, int x, int y, unsigned state = 0) {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.window = window;
        e.xmotion.x = x;
        e.xmotion.y = y;
        e.xmotion.state = state;
        return e;
    }
    // The position is fixed at 7,9, which the test of entering expects back.
    static XEvent Crossing(int type, Window window, int mode = NotifyNormal, int detail = NotifyAncestor) {
        XEvent e{};
        e.xcrossing.type = type;
        e.xcrossing.window = window;
        e.xcrossing.mode = mode;
        e.xcrossing.detail = detail;
        e.xcrossing.x = 7;
        e.xcrossing.y = 9;
        return e;
    }
    static XEvent Button(int type, Window window, unsigned button, unsigned state = 0) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.window = window;
        e.xbutton.button = button;
        e.xbutton.x = 30;
        e.xbutton.y = 40;
        e.xbutton.state = state;
        return e;
    }
    // The symbol travels in the keycode field and SymbolFromKeycode hands it back, so no keyboard
    // map is needed.
    static XEvent Key(Window window, KeySym symbol, unsigned state = 0) {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.window = window;
        e.xkey.keycode = static_cast<unsigned>(symbol);
        e.xkey.state = state;
        return e;
    }
    static XEvent Destroy(Window window) {
        XEvent e{};
        e.xdestroywindow.type = DestroyNotify;
        // Both fields name the same window, as when X reports a destruction to the window itself
        // and not through its parent.
        e.xdestroywindow.event = window;
        e.xdestroywindow.window = window;
        return e;
    }

    // Members are constructed in the order declared, and that order matters: rules_ is given
    // primitives_ and stage_, windows_ refers into rules_, and translator_ is given rules_.
    common::RecordingPrimitives primitives_;
    common::StageArea stage_{Rect::XYWH(0, 0, 640, 480), false};
    // The callback discards whatever the rules send by themselves, so tests see only what
    // Translate puts into its vector.
    common::WindowRules rules_{primitives_, stage_, true, [](const NativeEvent&) {}};
    common::WindowRegistry& windows_ = rules_.registry();
    EventTranslator translator_;
};

TEST_F(EventTranslatorTest, MotionIsAPointerMoveInClientCoordinatesWithTheButtonsHeld) {
    const auto out = Translate(Motion(kOurs, 12, 34, Button1Mask | ShiftMask));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::PointerMove);
    EXPECT_EQ(out[0].window, kOurs);
    EXPECT_EQ(out[0].position, (Point{12, 34}));
    EXPECT_EQ(out[0].shift.bits, ShiftState::Left | ShiftState::Shift);
    // A move also marks the pointer as inside, which the tests of leaving use as their first step.
    EXPECT_TRUE(windows_.Find(kOurs)->pointer_inside);
}

// An id missing from the registry gives no event of any of these kinds.
TEST_F(EventTranslatorTest, EventsForOtherWindowsAreDropped) {
    EXPECT_TRUE(Translate(Motion(kStranger, 1, 1)).empty());
    EXPECT_TRUE(Translate(Key(kStranger, XK_a)).empty());
    EXPECT_TRUE(Translate(Button(ButtonPress, kStranger, Button1)).empty());
    EXPECT_TRUE(Translate(Destroy(kStranger)).empty());
}

TEST_F(EventTranslatorTest, EnteringIsAMoveWhereThePointerEntered) {
    const auto out = Translate(Crossing(EnterNotify, kOurs));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::PointerMove);
    EXPECT_EQ(out[0].position, (Point{7, 9}));
    EXPECT_TRUE(windows_.Find(kOurs)->pointer_inside);
    // Grabs starting and ending move no pointer.
    EXPECT_TRUE(Translate(Crossing(EnterNotify, kOurs, NotifyGrab)).empty());
    EXPECT_TRUE(Translate(Crossing(EnterNotify, kOurs, NotifyUngrab)).empty());
}

// leave_requested works for one leave only. Without it the leave still clears pointer_inside but
// yields no event; with it one PointerLeave comes out and the request is spent, so the third leave
// is silent again.
TEST_F(EventTranslatorTest, LeavingIsReportedOncePerRequest) {
    Translate(Motion(kOurs, 1, 1));
    EXPECT_TRUE(Translate(Crossing(LeaveNotify, kOurs)).empty()) << "nobody asked";
    EXPECT_FALSE(windows_.Find(kOurs)->pointer_inside);

    Translate(Motion(kOurs, 1, 1));
    windows_.Find(kOurs)->leave_requested = true;
    const auto out = Translate(Crossing(LeaveNotify, kOurs));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::PointerLeave);
    EXPECT_EQ(out[0].window, kOurs);

    Translate(Motion(kOurs, 1, 1));
    EXPECT_TRUE(Translate(Crossing(LeaveNotify, kOurs)).empty()) << "the request was used up";
}

// NotifyInferior means the pointer went into a child window, so it is still within this one.
// Neither that nor a starting grab may use up the request, or the final leave would go unreported.
TEST_F(EventTranslatorTest, LeavingForAChildOrForAGrabIsNoLeave) {
    Translate(Motion(kOurs, 1, 1));
    windows_.Find(kOurs)->leave_requested = true;
    EXPECT_TRUE(Translate(Crossing(LeaveNotify, kOurs, NotifyNormal, NotifyInferior)).empty());
    EXPECT_TRUE(Translate(Crossing(LeaveNotify, kOurs, NotifyGrab)).empty());
    EXPECT_TRUE(windows_.Find(kOurs)->pointer_inside);
    // A grab ending with the pointer elsewhere has taken it out.
    const auto out = Translate(Crossing(LeaveNotify, kOurs, NotifyUngrab));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::PointerLeave);
}

TEST_F(EventTranslatorTest, ButtonsOneToThreeAreReportedAndTheWheelIsNot) {
    struct Case {
        unsigned x_button;
        std::optional<MouseButton> button;
    };
    // X numbers the middle button 2 and the right one 3. Buttons 4 and 5 are the wheel, and those
    // from 6 up have no MouseButton here.
    const Case cases[] = {{Button1, MouseButton::Left},
                          {Button2, MouseButton::Middle},
                          {Button3, MouseButton::Right},
                          {Button4, std::nullopt},
                          {Button5, std::nullopt},
                          {6, std::nullopt},
                          {7, std::nullopt},
                          {8, std::nullopt}};
    for (const Case& c : cases) {
        for (int type : {ButtonPress, ButtonRelease}) {
            const auto out = Translate(Button(type, kOurs, c.x_button, ControlMask));
            if (!c.button) {
                EXPECT_TRUE(out.empty()) << "button " << c.x_button;
                continue;
            }
            ASSERT_EQ(out.size(), 1u) << "button " << c.x_button;
            EXPECT_EQ(out[0].kind, type == ButtonPress ? EventKind::ButtonDown : EventKind::ButtonUp);
            EXPECT_EQ(out[0].button, *c.button);
            EXPECT_EQ(out[0].position, (Point{30, 40}));
            // The state passed in holds only Control, and a press does not add its own button:
            // Button1 going down gives Ctrl, not Ctrl with Left.
            EXPECT_EQ(out[0].shift.bits, ShiftState::Ctrl);
        }
    }
}

TEST_F(EventTranslatorTest, KeysCarryTheirVirtualKeyAndShiftState) {
    struct Case {
        KeySym symbol;
        unsigned state;
        int key;
        std::uint8_t shift;
    };
    // X reports the state from just before the event, so pressing Alt_L arrives with state 0 and
    // the translator has to add Alt itself. Shift does not change the key: XK_a gives KeyA with or
    // without it. A symbol with no virtual key is still reported, as kUnknownVirtualKey.
    const Case cases[] = {
        {XK_a, 0, vk::KeyA, 0},
        {XK_a, ShiftMask, vk::KeyA, ShiftState::Shift},
        {XK_Tab, 0, vk::Tab, 0},
        {XK_Tab, Mod1Mask, vk::Tab, ShiftState::Alt},
        {XK_Tab, ControlMask, vk::Tab, ShiftState::Ctrl},
        {XK_Alt_L, 0, vk::Menu, ShiftState::Alt},  // a modifier's own press holds it
        {XK_Control_R, 0, vk::Control, ShiftState::Ctrl},
        {XK_Shift_L, 0, vk::Shift, ShiftState::Shift},
        {XK_F10, 0, vk::F10, 0},
        {XK_EuroSign, 0, common::kUnknownVirtualKey, 0},
    };
    for (const Case& c : cases) {
        const auto out = Translate(Key(kOwned, c.symbol, c.state));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, EventKind::KeyDown);
        // The key stays with the window it arrived at and is not passed on to kOurs.
        EXPECT_EQ(out[0].window, kOwned);
        EXPECT_EQ(out[0].key, c.key) << std::hex << c.symbol;
        EXPECT_EQ(out[0].shift.bits, c.shift) << std::hex << c.symbol;
    }
}

TEST_F(EventTranslatorTest, ExposeCarriesItsArea) {
    XEvent e{};
    // X.h's own Expose is a macro for a number and would break the name EventKind::Expose below,
    // hence the separate constant.
    e.xexpose.type = kExposeEvent;
    e.xexpose.window = kOurs;
    e.xexpose.x = 10;
    e.xexpose.y = 20;
    e.xexpose.width = 30;
    e.xexpose.height = 40;
    const auto out = Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::Expose);
    EXPECT_EQ(out[0].area, Rect::XYWH(10, 20, 30, 40));
}

// The first notice marks kOurs dead. The host's notice then finds no living window placed in it,
// and a repeated notice for kOurs adds nothing.
TEST_F(EventTranslatorTest, OurWindowDestroyedFromOutsideIsReportedOnce) {
    windows_.Find(kOurs)->host = kHost;
    auto out = Translate(Destroy(kOurs));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::Destroyed);
    EXPECT_EQ(out[0].window, kOurs);
    // The host's own destruction follows its children's: nothing more.
    EXPECT_TRUE(Translate(Destroy(kHost)).empty());
    EXPECT_TRUE(Translate(Destroy(kOurs)).empty());
    // And a dead window's events are dropped.
    EXPECT_TRUE(Translate(Motion(kOurs, 1, 1)).empty());
}

// The event names only the host, so the translator has to find the windows whose host field
// matches it.
TEST_F(EventTranslatorTest, TheHostGoingAwayDestroysWhatWasPlacedInIt) {
    windows_.Find(kOurs)->host = kHost;
    const auto out = Translate(Destroy(kHost));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::Destroyed);
    EXPECT_EQ(out[0].window, kOurs);
    // A window destroyed from outside stays in the registry with alive cleared, so Find still
    // returns it. kOwned has no host set and is left alone.
    EXPECT_FALSE(windows_.Find(kOurs)->alive);
    EXPECT_TRUE(windows_.Find(kOwned)->alive);
}

TEST_F(EventTranslatorTest, AWindowWeDestroyedOurselvesIsNotReported) {
    // With the entry gone, the late notice is for an unknown id and is dropped like a stranger's.
    windows_.Remove(kOwned);  // what destroy_window does before the server answers
    EXPECT_TRUE(Translate(Destroy(kOwned)).empty());
}

}  // namespace
}  // namespace ui::x11
