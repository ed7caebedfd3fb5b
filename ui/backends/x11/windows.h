// The program's X windows: made, destroyed and placed in another window
// here, and shown, hidden, moved, stacked and given the keyboard as the
// window rules (common/window_rules.h) ask.
//
// On the root (the program's own show) the windows are override-redirect:
// borderless and placed exactly where asked, with or without a window
// manager; such windows stack only as the rules raise them. Inside a stage
// window no window manager sees them.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <string>

#include "ui/backend.h"
#include "ui/backends/common/window_rules.h"
#include "ui/backends/x11/presenter.h"
#include "ui/backends/x11/stage.h"

namespace ui::x11 {

class X11Windows final : public common::WindowPrimitives {
public:
    // `takes_input`: the windows hear keys and the pointer (else only what
    // it takes to draw and to hear of a window's end).
    X11Windows(Display* display, const Stage& stage, FramePresenter& presenter, bool takes_input)
        : display_(display), stage_(stage), presenter_(presenter), takes_input_(takes_input) {}

    // A hidden window at `params.bounds` (screen coordinates of the core);
    // None when the server refuses it.
    Window Create(const NativeWindowParams& params);
    void Destroy(Window window);
    // Puts `window` into `parent` (any window, also another program's),
    // which must exist and be another window; false otherwise.
    bool Reparent(Window window, Window parent);

    bool HasKeyboardGrab() const { return keyboard_grabbed_; }

    // --- common::WindowPrimitives ---
    void Map(WindowHandle window) override;
    void Unmap(WindowHandle window) override;
    void Move(WindowHandle window, const Rect& bounds) override;
    void Restack(const std::vector<WindowHandle>& bottom_first) override;
    void RaiseInHost(WindowHandle window) override;
    void TakeKeyboard(WindowHandle window) override;
    bool FocusInHost(WindowHandle window) override;
    void ReleaseKeyboard(WindowHandle window) override;
    std::optional<Size> HostSize(WindowHandle host) override;
    void Flush() override;

private:
    Display* display_;
    const Stage& stage_;
    FramePresenter& presenter_;
    bool takes_input_;
    bool keyboard_grabbed_ = false;
};

}  // namespace ui::x11
