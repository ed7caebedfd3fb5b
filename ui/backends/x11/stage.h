// The part of the X display that the core takes for its screen, and the
// window its top-level windows go into.
//
//   primary monitor  the program's own show: override-redirect windows on
//                    the root, the screen being the primary monitor's
//                    rectangle of it, fixed at start
//   a given window   a window someone else made and hands over (a
//                    screensaver daemon's, or the root): the program's
//                    windows become its children, the screen is its whole
//                    area and follows its size; its end ends the program
//   an own window    a normal, managed, resizable window of our own for
//                    trying a saver out; the window manager's close button
//                    ends the program
#pragma once

#include "ui/backends/x11/xlib.h"

#include <memory>
#include <string>

#include "base/result.h"
#include "ui/geometry.h"

namespace ui::x11 {

class Stage {
public:
    static std::unique_ptr<Stage> OnPrimaryMonitor(Display* display, int screen);
    // Fails when `window` names no window on the display.
    static base::Result<std::unique_ptr<Stage>> InWindow(Display* display, Window window);
    static std::unique_ptr<Stage> InOwnWindow(Display* display, int screen, Size size, const std::string& title);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Window window() const { return window_; }
    // The screen, in the coordinates of window().
    const Rect& area() const { return area_; }
    // Top-level windows are override-redirect children of the root.
    bool OnMonitor() const { return monitor_; }

    enum class Change { Unchanged, Resized, Gone };
    // What an event means for the stage: its window took another size (the
    // area follows), or it went away or was asked to close.
    Change Take(const XEvent& event);

private:
    Stage(Display* display, Window window, Rect area, bool monitor, bool own);

    Display* display_;
    Window window_;
    Rect area_;
    bool monitor_;
    bool own_;
    Atom delete_request_ = None;
};

}  // namespace ui::x11
