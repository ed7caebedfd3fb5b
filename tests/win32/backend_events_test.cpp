// The Win32 backend's events on a real window system: the wait, keys,
// pointer messages, leave reports, exposure, destruction and quitting.
#include <algorithm>

#include "backend_fixture.h"
#include "ui/keys.h"

namespace win32_test {
namespace {

using ui::EventKind;
using ui::NativeEvent;
using ui::Rect;

std::size_t CountOf(const std::vector<NativeEvent>& events, EventKind kind) {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const NativeEvent& e) { return e.kind == kind; }));
}

TEST_F(BackendTest, WaitingEndsAtTheDeadlineWhenNothingHappens) {
    CollectFor(50);  // whatever the start-up left queued
    std::vector<NativeEvent> events;
    const ui::TimeMs deadline = backend_.now() + 120;
    backend_.wait_events(deadline, events);
    EXPECT_TRUE(events.empty());
    EXPECT_GE(backend_.now(), deadline);
}

TEST_F(BackendTest, WaitingReturnsAnEventLongBeforeAFarDeadline) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 40, 40));
    PostMessageW(Hwnd(window), WM_KEYDOWN, 'K', 0);
    const ui::TimeMs deadline = backend_.now() + 60000;
    const auto event = WaitForKind(EventKind::KeyDown, window, 60000);
    ASSERT_TRUE(event.has_value());
    EXPECT_LT(backend_.now(), deadline);
}

// The wait sleeps in the system: a thread that waited 300 ms used almost no
// processor time (a polling loop would use all of it).
TEST_F(BackendTest, WaitingSleepsInsteadOfSpinning) {
    CollectFor(50);
    const auto cpu_ms = [] {
        FILETIME created, exited, kernel, user;
        GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
        const auto ticks = [](const FILETIME& t) {
            return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
    };
    const double before = cpu_ms();
    CollectFor(300);
    EXPECT_LT(cpu_ms() - before, 100.0);
}

struct KeyCase {
    UINT message;
    int key;
};

// Alt and F10 come as system keys; they count like every other key.
TEST_F(BackendTest, KeyPressesArriveAsKeyDownSystemKeysIncluded) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 40, 40));
    const KeyCase cases[] = {{WM_KEYDOWN, 'A'},
                             {WM_KEYDOWN, ui::vk::Tab},
                             {WM_KEYDOWN, ui::vk::Shift},
                             {WM_KEYDOWN, ui::vk::Escape},
                             {WM_SYSKEYDOWN, ui::vk::Menu},
                             {WM_SYSKEYDOWN, ui::vk::F10},
                             {WM_SYSKEYDOWN, 'X'}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        seen_.clear();
        PostMessageW(Hwnd(window), c.message, static_cast<WPARAM>(c.key), 1);
        const auto event = WaitForKind(EventKind::KeyDown, window);
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->key, c.key);
    }
}

// Releasing Alt or F10 would put a window into menu mode, where the keys
// after it no longer reach the program.
TEST_F(BackendTest, AltAndF10ReleasedDoNotSwallowTheNextKey) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 40, 40));
    backend_.show_window(window, true);
    const UINT messages[][2] = {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}, {WM_SYSKEYDOWN, VK_MENU},
                                {WM_SYSKEYUP, VK_MENU},  {WM_SYSCHAR, ' '},     {WM_KEYDOWN, 'B'}};
    for (const auto& m : messages) PostMessageW(Hwnd(window), m[0], m[1], 1);
    const auto event = WaitFor([&](const NativeEvent& e) { return e.kind == EventKind::KeyDown && e.key == 'B'; });
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(CountOf(seen_, EventKind::KeyDown), 3u);
}

TEST_F(BackendTest, PointerMessagesArriveInClientCoordinates) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 40, 40));
    PostMessageW(Hwnd(window), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-4, 9));
    PostMessageW(Hwnd(window), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 13));
    const auto move = WaitForKind(EventKind::PointerMove, window);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->position, (ui::Point{-4, 9}));
    EXPECT_TRUE(move->shift.Has(ui::ShiftState::Left));
    const auto press = WaitForKind(EventKind::ButtonDown, window);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->button, ui::MouseButton::Right);
    EXPECT_EQ(press->position, (ui::Point{12, 13}));
}

// Asked while the pointer is over the window, the report comes when the
// pointer leaves it, and only one comes per request.
TEST_F(BackendTest, PointerLeaveComesOncePerRequest) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(200, 200, 60, 60));
    backend_.show_window(window, true);
    ASSERT_TRUE(SetCursorPos(230, 230));
    CollectFor(100);
    backend_.track_pointer_leave(window);
    EXPECT_EQ(CountOf(CollectFor(300), EventKind::PointerLeave), 0u);  // still inside
    ASSERT_TRUE(SetCursorPos(5, 5));
    ASSERT_TRUE(WaitForKind(EventKind::PointerLeave, window).has_value());
    ASSERT_TRUE(SetCursorPos(230, 230));
    CollectFor(100);
    ASSERT_TRUE(SetCursorPos(5, 5));
    EXPECT_EQ(CountOf(CollectFor(600), EventKind::PointerLeave), 0u);  // no new request, no report
}

TEST_F(BackendTest, InvalidatedAreaComesBackAsExpose) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 80, 60));
    backend_.show_window(window, true);
    CollectFor(100);  // the first paint of the whole window
    seen_.clear();
    const RECT dirty{5, 6, 20, 30};
    InvalidateRect(Hwnd(window), &dirty, FALSE);
    const auto expose = WaitForKind(EventKind::Expose, window);
    ASSERT_TRUE(expose.has_value());
    EXPECT_EQ(expose->area, (Rect{5, 6, 20, 30}));
    // Validated: no further paint requests for it.
    EXPECT_EQ(CountOf(CollectFor(150), EventKind::Expose), 0u);
}

TEST_F(BackendTest, QuitMessageAsksForShutdown) {
    PostQuitMessage(0);
    EXPECT_TRUE(WaitFor([](const NativeEvent& e) { return e.kind == EventKind::Shutdown; }).has_value());
}

// Destroying a window (and with it the windows it owns) on request is no
// news to the framework.
TEST_F(BackendTest, WindowsDestroyedOnRequestAreNotReported) {
    const ui::WindowHandle owner = MakeWindow(Rect::XYWH(0, 0, 40, 40));
    const ui::WindowHandle owned = MakeWindow(Rect::XYWH(0, 0, 40, 40), owner);
    backend_.show_window(owner, true);
    backend_.show_window(owned, false);
    backend_.destroy_window(owner);
    EXPECT_FALSE(IsWindow(Hwnd(owner)));
    EXPECT_FALSE(IsWindow(Hwnd(owned)));
    EXPECT_EQ(CountOf(CollectFor(150), EventKind::Destroyed), 0u);
}

// The preview's end: the host window goes, and our window inside it too.
TEST_F(BackendTest, HostWindowGoingAwayReportsOurWindowDestroyed) {
    HWND host = MakeForeignWindow(Rect::XYWH(50, 50, 152, 112));
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 152, 112));
    ASSERT_TRUE(backend_.set_parent(window, reinterpret_cast<ui::WindowHandle>(host)));
    backend_.show_window(window, true);
    DestroyWindow(host);
    EXPECT_TRUE(WaitForKind(EventKind::Destroyed, window).has_value());
    EXPECT_FALSE(IsWindow(Hwnd(window)));
}

// A click on a window that is not active activates it, and the press follows.
TEST_F(BackendTest, ClickOnAnInactiveWindowActivatesIt) {
    const ui::WindowHandle first = MakeWindow(Rect::XYWH(0, 0, 60, 60));
    const ui::WindowHandle second = MakeWindow(Rect::XYWH(100, 100, 60, 60));
    backend_.show_window(second, true);
    backend_.show_window(first, true);
    CollectFor(100);
    seen_.clear();
    ASSERT_TRUE(SetCursorPos(130, 130));
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, clicks, sizeof(INPUT)), 2u);
    const auto activated = WaitForKind(EventKind::Activated, second);
    ASSERT_TRUE(activated.has_value());
    const auto press = WaitForKind(EventKind::ButtonDown, second);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->position, (ui::Point{30, 30}));
    const auto order = [&](EventKind kind) {
        return std::find_if(seen_.begin(), seen_.end(),
                            [&](const NativeEvent& e) { return e.kind == kind && e.window == second; });
    };
    EXPECT_LT(order(EventKind::Activated), order(EventKind::ButtonDown));
}

}  // namespace
}  // namespace win32_test
