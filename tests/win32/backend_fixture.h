// A Win32 backend on the real window system (Wine in the test suite), with
// helpers to wait, bounded, for the events a test expects.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "ui/backends/win32/win32_backend.h"

namespace win32_test {

class BackendTest : public ::testing::Test {
protected:
    BackendTest();
    ~BackendTest() override;

    // One of our windows at `bounds` (screen), hidden.
    ui::WindowHandle MakeWindow(const ui::Rect& bounds, ui::WindowHandle owner = 0);
    // A window that is not the backend's (a stand-in for another program's).
    HWND MakeForeignWindow(const ui::Rect& bounds);

    // Collects events until one satisfies `wanted` or `within` ms have passed
    // on the backend's clock. Everything collected is kept in `seen_`.
    std::optional<ui::NativeEvent> WaitFor(const std::function<bool(const ui::NativeEvent&)>& wanted,
                                           ui::TimeMs within = 3000);
    std::optional<ui::NativeEvent> WaitForKind(ui::EventKind kind, ui::WindowHandle window, ui::TimeMs within = 3000);
    // Collects every event that comes within `span` ms.
    std::vector<ui::NativeEvent> CollectFor(ui::TimeMs span);

    ui::win32::Win32Backend backend_;
    std::vector<ui::NativeEvent> seen_;

private:
    std::vector<HWND> foreign_;
};

ui::Rect ScreenRectOf(HWND window);
HWND Hwnd(ui::WindowHandle window);

}  // namespace win32_test
