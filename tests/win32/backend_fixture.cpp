/*
 * Creates the windows the tests act on and turns the backend's events into bounded waits. What is
 * collected gathers in seen_, which waiting and collecting both extend and only a test empties. A
 * search can therefore be answered by an event from before the call, so tests clear seen_ when
 * older ones must not count.
 */
#include "backend_fixture.h"

#include <algorithm>

namespace win32_test {

HWND Hwnd(ui::WindowHandle window) { return reinterpret_cast<HWND>(window); }

ui::Rect ScreenRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

BackendTest::BackendTest() : backend_(GetModuleHandleW(nullptr)) {}

BackendTest::~BackendTest() {
    // A test may have destroyed its host already, and a failed creation leaves a null entry;
    // IsWindow skips both.
    for (HWND window : foreign_)
        if (IsWindow(window)) DestroyWindow(window);
}

ui::WindowHandle BackendTest::MakeWindow(const ui::Rect& bounds, ui::WindowHandle owner) {
    ui::NativeWindowParams params;
    params.bounds = bounds;
    params.owner = owner;
    params.caption = "test window";
    const ui::WindowHandle window = backend_.create_window(params);
    EXPECT_NE(window, 0u);
    return window;
}

HWND BackendTest::MakeForeignWindow(const ui::Rect& bounds) {
    HWND window = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, bounds.left, bounds.top, bounds.Width(),
                                  bounds.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    foreign_.push_back(window);
    return window;
}

std::optional<ui::NativeEvent> BackendTest::WaitFor(const std::function<bool(const ui::NativeEvent&)>& wanted,
                                                    ui::TimeMs within) {
    const ui::TimeMs deadline = backend_.now() + within;
    std::size_t checked = 0;
    for (;;) {
        // The index carries over between rounds, which relies on wait_events appending. Scanning
        // before the deadline check lets events from the last wait count, and a `within` of 0
        // still searches seen_.
        for (; checked < seen_.size(); ++checked)
            if (wanted(seen_[checked])) return seen_[checked];
        if (backend_.now() >= deadline) return std::nullopt;
        backend_.wait_events(deadline, seen_);
    }
}

std::optional<ui::NativeEvent> BackendTest::WaitForKind(ui::EventKind kind, ui::WindowHandle window,
                                                        ui::TimeMs within) {
    return WaitFor([&](const ui::NativeEvent& e) { return e.kind == kind && e.window == window; }, within);
}

std::vector<ui::NativeEvent> BackendTest::CollectFor(ui::TimeMs span) {
    // A separate vector keeps events collected earlier out of the result, so counts made on it
    // exclude them.
    std::vector<ui::NativeEvent> events;
    const ui::TimeMs deadline = backend_.now() + span;
    while (backend_.now() < deadline) backend_.wait_events(deadline, events);
    seen_.insert(seen_.end(), events.begin(), events.end());
    return events;
}

}  // namespace win32_test
