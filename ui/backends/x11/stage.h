// What of the X display the core takes for its screen, and the window its
// top-level windows go into (the neutral half, its area and how it changes,
// is common::StageArea):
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
//
// The program draws on the stage window's X screen, which for a given
// window need not be the display's default one.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <memory>
#include <string>

#include "base/result.h"
#include "ui/backends/common/stage_area.h"
#include "ui/geometry.h"

namespace ui::x11 {

class Stage {
public:
    static std::unique_ptr<Stage> OnPrimaryMonitor(Display* display, int screen);
    // Fails when `window` names no window on the display, or one that
    // cannot be drawn in (an InputOnly window).
    static base::Result<std::unique_ptr<Stage>> InWindow(Display* display, Window window);
    static std::unique_ptr<Stage> InOwnWindow(Display* display, int screen, Size size, const std::string& title);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Window window() const { return window_; }
    // The X screen the stage window is on; the program's windows, pictures
    // and pointer shapes are made for it.
    int screen() const { return screen_; }
    // The screen, in the coordinates of window().
    const common::StageArea& area() const { return area_; }

    using Change = common::StageArea::Change;
    // What an event means for the stage: its window took another size (the
    // area follows; a burst of size changes already queued is taken as one,
    // at the last size), or it went away or was asked to close.
    Change Take(const XEvent& event);

private:
    Stage(Display* display, Window window, int screen, Rect area, bool follows_size, bool own);

    Display* display_;
    Window window_;
    int screen_;
    common::StageArea area_;
    bool own_;
    Atom protocols_ = None;       // WM_PROTOCOLS, for the own window's close request
    Atom delete_request_ = None;  // WM_DELETE_WINDOW
};

}  // namespace ui::x11
