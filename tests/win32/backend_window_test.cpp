// The Win32 backend's windows on a real window system: creation, showing,
// bounds, parents, frames on the screen, pointer shape and capture.
#include <cstdlib>
#include <string>

#include "backend_fixture.h"
#include "ui/backends/win32/text_encoding.h"

namespace win32_test {
namespace {

using ui::Rect;

TEST_F(BackendTest, NewWindowIsHiddenBorderlessWithItsClientAreaAtTheBounds) {
    const Rect bounds = Rect::XYWH(40, 30, 200, 120);
    HWND window = Hwnd(MakeWindow(bounds));
    EXPECT_FALSE(IsWindowVisible(window));
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
    EXPECT_EQ(ScreenRectOf(window), bounds);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
}

TEST_F(BackendTest, OwnedWindowKeepsItsOwnerAndTheDesktopAsParent) {
    const ui::WindowHandle owner = MakeWindow(Rect::XYWH(0, 0, 100, 100));
    HWND owned = Hwnd(MakeWindow(Rect::XYWH(0, 0, 100, 100), owner));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), Hwnd(owner));
    EXPECT_EQ(GetAncestor(owned, GA_PARENT), GetDesktopWindow());
}

TEST_F(BackendTest, ShowWithActivationMakesTheWindowActiveAndHideHidesIt) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(10, 10, 80, 60));
    backend_.show_window(window, true);
    EXPECT_TRUE(IsWindowVisible(Hwnd(window)));
    EXPECT_EQ(GetActiveWindow(), Hwnd(window));
    backend_.hide_window(window);
    EXPECT_FALSE(IsWindowVisible(Hwnd(window)));
}

TEST_F(BackendTest, ShowWithoutActivationLeavesTheActiveWindowActive) {
    const ui::WindowHandle first = MakeWindow(Rect::XYWH(10, 10, 80, 60));
    const ui::WindowHandle second = MakeWindow(Rect::XYWH(100, 10, 80, 60));
    backend_.show_window(first, true);
    backend_.show_window(second, false);
    EXPECT_TRUE(IsWindowVisible(Hwnd(second)));
    EXPECT_EQ(GetActiveWindow(), Hwnd(first));
    backend_.activate_window(second);
    EXPECT_EQ(GetActiveWindow(), Hwnd(second));
}

TEST_F(BackendTest, SetWindowBoundsMovesAndSizes) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(10, 10, 80, 60));
    const Rect moved = Rect::XYWH(33, 44, 123, 77);
    backend_.set_window_bounds(window, moved);
    EXPECT_EQ(ScreenRectOf(Hwnd(window)), moved);
    Rect reported;
    ASSERT_TRUE(backend_.get_window_rect(window, reported));
    EXPECT_EQ(reported, moved);
}

// What the preview does: the window goes inside another program's window
// and is then placed at 0, 0 of it with its size. Its style stays WS_POPUP.
TEST_F(BackendTest, SetParentPlacesTheWindowInsideAForeignWindow) {
    const Rect host_bounds = Rect::XYWH(100, 90, 152, 112);
    HWND host = MakeForeignWindow(host_bounds);
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 152, 112));
    ASSERT_TRUE(backend_.set_parent(window, reinterpret_cast<ui::WindowHandle>(host)));
    backend_.set_window_bounds(window, Rect::XYWH(0, 0, 152, 112));
    backend_.show_window(window, true);
    EXPECT_EQ(GetAncestor(Hwnd(window), GA_PARENT), host);
    EXPECT_EQ(ScreenRectOf(Hwnd(window)), host_bounds);
    EXPECT_TRUE(GetWindowLongW(Hwnd(window), GWL_STYLE) & WS_POPUP);
}

// The preview shown inside its host takes the keyboard from the splash-like
// window that was active before: keys reach it.
TEST_F(BackendTest, AWindowShownInsideAHostTakesTheKeyboard) {
    HWND host = MakeForeignWindow(Rect::XYWH(100, 90, 152, 112));
    const ui::WindowHandle splash = MakeWindow(Rect::XYWH(300, 300, 50, 50));
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 152, 112));
    backend_.show_window(splash, true);
    ASSERT_TRUE(backend_.set_parent(window, reinterpret_cast<ui::WindowHandle>(host)));
    backend_.show_window(window, true);
    EXPECT_EQ(GetFocus(), Hwnd(window));
    EXPECT_NE(GetActiveWindow(), Hwnd(splash));
    CollectFor(50);
    INPUT key[2]{};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    key[0].ki.wVk = key[1].ki.wVk = 'Q';
    key[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, key, sizeof(INPUT)), 2u);
    const auto pressed = WaitFor([](const ui::NativeEvent& e) { return e.kind == ui::EventKind::KeyDown; });
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->window, window);
}

// A start maximized: the window fills the screen, and the framework hears
// of its new bounds.
TEST_F(BackendTest, ShowingMaximizedFillsTheScreenAndReportsIt) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(10, 10, 80, 60));
    backend_.show_window_state(window, ui::wsMaximized);
    EXPECT_TRUE(IsZoomed(Hwnd(window)));
    EXPECT_EQ(GetActiveWindow(), Hwnd(window));
    const auto changed = WaitForKind(ui::EventKind::StateChanged, window);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->state, ui::wsMaximized);
    const ui::Size screen = backend_.screen_size();
    EXPECT_EQ(changed->area, Rect::XYWH(0, 0, screen.width, screen.height));
    EXPECT_EQ(ScreenRectOf(Hwnd(window)), changed->area);
}

// A start minimized: an icon, not activated, its owned windows hidden with
// it; restoring it (as the taskbar button does) is reported with the bounds
// it had and brings back the owned window that went with it, but not one
// that was hidden meanwhile (the splash closing while the show is an icon).
TEST_F(BackendTest, ShowingMinimizedHidesTheOwnedWindowsUntilItIsRestored) {
    const Rect bounds = Rect::XYWH(10, 10, 80, 60);
    const ui::WindowHandle owner = MakeWindow(bounds);
    const ui::WindowHandle owned = MakeWindow(Rect::XYWH(20, 20, 30, 30), owner);
    const ui::WindowHandle closed = MakeWindow(Rect::XYWH(60, 20, 30, 30), owner);
    HWND other = MakeForeignWindow(Rect::XYWH(200, 200, 40, 40));
    backend_.show_window(owned, false);
    backend_.show_window(closed, false);
    SetActiveWindow(other);
    backend_.show_window_state(owner, ui::wsMinimized);
    EXPECT_TRUE(IsIconic(Hwnd(owner)));
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_FALSE(IsWindowVisible(Hwnd(owned)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(closed)));
    backend_.hide_window(closed);
    const auto minimized = WaitForKind(ui::EventKind::StateChanged, owner);
    ASSERT_TRUE(minimized.has_value());
    EXPECT_EQ(minimized->state, ui::wsMinimized);

    seen_.clear();
    ShowWindow(Hwnd(owner), SW_RESTORE);
    const auto restored = WaitForKind(ui::EventKind::StateChanged, owner);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->state, ui::wsNormal);
    EXPECT_EQ(restored->area, bounds);
    EXPECT_TRUE(IsWindowVisible(Hwnd(owned)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(closed)));
}

// The splash is shown, and activated, before the start request reaches its
// owner. Showing the owner minimized hides the splash; the activation it
// held goes on to the window that is next, never to the icon, which would
// then take every key typed elsewhere.
TEST_F(BackendTest, ShowingMinimizedPassesTheActivationOfAnOwnedWindowOn) {
    HWND other = MakeForeignWindow(Rect::XYWH(200, 200, 40, 40));
    const ui::WindowHandle owner = MakeWindow(Rect::XYWH(10, 10, 80, 60));
    const ui::WindowHandle splash = MakeWindow(Rect::XYWH(20, 20, 30, 30), owner);
    backend_.show_window(splash, true);
    ASSERT_EQ(GetActiveWindow(), Hwnd(splash));
    backend_.show_window_state(owner, ui::wsMinimized);
    EXPECT_TRUE(IsIconic(Hwnd(owner)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(splash)));
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_NE(GetForegroundWindow(), Hwnd(owner));
}

// A handle from the command line may be anything.
TEST_F(BackendTest, HandlesThatNameNoWindowAreRefused) {
    HWND gone = MakeForeignWindow(Rect::XYWH(0, 0, 10, 10));
    DestroyWindow(gone);
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(5, 6, 70, 80));
    const ui::WindowHandle no_windows[] = {0, 0xDEADBEEF, 0x7FFFFFF0, reinterpret_cast<ui::WindowHandle>(gone)};
    for (const ui::WindowHandle no_window : no_windows) {
        SCOPED_TRACE(no_window);
        EXPECT_FALSE(backend_.set_parent(window, no_window));
        Rect untouched{1, 2, 3, 4};
        EXPECT_FALSE(backend_.get_window_rect(no_window, untouched));
        EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
    }
    EXPECT_EQ(GetAncestor(Hwnd(window), GA_PARENT), GetDesktopWindow());
    // Only our own windows are placed: a foreign child cannot be moved by us.
    HWND host = MakeForeignWindow(Rect::XYWH(0, 0, 50, 50));
    HWND stranger = MakeForeignWindow(Rect::XYWH(0, 0, 20, 20));
    EXPECT_FALSE(
        backend_.set_parent(reinterpret_cast<ui::WindowHandle>(stranger), reinterpret_cast<ui::WindowHandle>(host)));
}

TEST_F(BackendTest, WindowRectOfAForeignWindow) {
    const Rect bounds = Rect::XYWH(21, 22, 152, 112);
    HWND host = MakeForeignWindow(bounds);
    Rect reported;
    ASSERT_TRUE(backend_.get_window_rect(reinterpret_cast<ui::WindowHandle>(host), reported));
    EXPECT_EQ(reported, bounds);
}

std::uint32_t ColorRefOf(std::uint32_t pixel) {  // 0x00RRGGBB to 0x00BBGGRR
    return RGB(ui::RedOf(pixel), ui::GreenOf(pixel), ui::BlueOf(pixel));
}

// A frame, then a part of another: the part lands exactly where it belongs
// and nothing outside it changes.
TEST_F(BackendTest, PresentPutsExactlyTheAreaOfTheFrameOnTheWindow) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(40, 30, 64, 48));
    backend_.show_window(window, true);
    const ui::Bitmap red(64, 48, ui::Rgb(255, 0, 0));
    backend_.present(window, red, red.Area());
    ui::Bitmap pattern(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            pattern.Row(y)[x] = ui::Rgb(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 0x80);
    backend_.present(window, pattern, Rect{10, 5, 30, 20});
    // Partly outside the frame: clipped to it.
    backend_.present(window, pattern, Rect{60, 44, 100, 100});

    HDC dc = GetDC(Hwnd(window));
    struct Probe {
        int x, y;
        bool from_pattern;
    };
    const Probe probes[] = {{10, 5, true},   {29, 19, true}, {20, 12, true},  {9, 5, false},
                            {30, 19, false}, {10, 4, false}, {29, 20, false}, {0, 0, false},
                            {59, 43, false}, {60, 44, true}, {63, 47, true}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        const std::uint32_t expected = probe.from_pattern ? pattern.At(probe.x, probe.y) : red.At(probe.x, probe.y);
        EXPECT_EQ(GetPixel(dc, probe.x, probe.y), ColorRefOf(expected));
    }
    ReleaseDC(Hwnd(window), dc);
}

TEST_F(BackendTest, PointerShapeFollowsTheHiddenFlag) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 50, 50));
    const auto set_cursor = [&] {
        SendMessageW(Hwnd(window), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd(window)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    backend_.set_pointer_hidden(window, true);
    set_cursor();
    EXPECT_EQ(GetCursor(), nullptr);
    backend_.set_pointer_hidden(window, false);
    set_cursor();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(BackendTest, CaptureAndReleaseThePointer) {
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 50, 50));
    backend_.show_window(window, true);
    backend_.capture_pointer(window);
    EXPECT_EQ(GetCapture(), Hwnd(window));
    backend_.release_pointer();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BackendTest, CursorPositionIsWhereThePointerIs) {
    ASSERT_TRUE(SetCursorPos(37, 41));
    EXPECT_EQ(backend_.cursor_pos(), (ui::Point{37, 41}));
}

// The suite's display size comes from the script that starts the display.
TEST_F(BackendTest, ScreenSizeIsThePrimaryScreen) {
    const char* expected = std::getenv("OMBRIVEL_TEST_SCREEN");
    if (!expected) GTEST_SKIP() << "OMBRIVEL_TEST_SCREEN (WxH) is not set";
    const ui::Size size = backend_.screen_size();
    EXPECT_EQ(std::to_string(size.width) + "x" + std::to_string(size.height), expected);
}

TEST_F(BackendTest, DensityIsTheSystemValueWithoutAPerMonitorOne) {
    HDC screen = GetDC(nullptr);
    const int system_dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const ui::WindowHandle window = MakeWindow(Rect::XYWH(0, 0, 50, 50));
    // One monitor: its density is the system's, whichever function tells it.
    EXPECT_EQ(backend_.density(window), system_dpi);
    EXPECT_EQ(backend_.density(0), system_dpi);
}

TEST_F(BackendTest, ProgramPathAndCommandLineNameThisProgram) {
    const std::string path = backend_.program_path();
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.substr(path.size() - 4), ".exe");
    EXPECT_NE(GetFileAttributesW(ui::win32::WideFromUtf8(path).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(backend_.command_line().find("win32_backend_test"), std::string::npos);
}

}  // namespace
}  // namespace win32_test
