// The window management that a backend does itself where no window manager
// does it for the program's windows (X11's override-redirect windows and
// the windows placed in a daemon's window; Wayland's layer surfaces):
//
//   * an owned window stands above its owner: showing or activating a
//     window raises it with the windows it owns above it, in creation order;
//   * a minimized window hides with the windows it owns (no icon is kept);
//   * a maximized window fills the stage, or the host window it was placed
//     in, and follows the stage's size;
//   * the active window has the keyboard; a click on one of our top-level
//     windows activates it; a window placed in another program's window
//     takes the keyboard focus without activation;
//   * a leave report asked for while the pointer is already outside comes
//     at once, so a leave that happened before the request is not lost.
//
// The rules keep their book in a WindowRegistry and reach the window
// system only through the small WindowPrimitives a backend implements.
// Changes they make themselves (a window's new state, a leave report owed)
// are posted as events for the backend's next wait.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/common/stage_area.h"
#include "ui/backends/common/window_registry.h"

namespace ui::common {

class WindowPrimitives {
public:
    virtual ~WindowPrimitives() = default;
    virtual void Map(WindowHandle window) = 0;
    virtual void Unmap(WindowHandle window) = 0;
    // `bounds` in the coordinates of the window's native parent: the
    // stage's window for a top-level window, the host for a placed one.
    virtual void Move(WindowHandle window, const Rect& bounds) = 0;
    // Our top-level windows `bottom_first`, to be stacked in this order
    // above everything else of ours, each right above the one before it.
    virtual void Restack(const std::vector<WindowHandle>& bottom_first) = 0;
    // A window placed in another program's window goes to the top of that
    // window's children.
    virtual void RaiseInHost(WindowHandle window) = 0;
    // The keyboard comes to the top-level `window`, the active one.
    virtual void TakeKeyboard(WindowHandle window) = 0;
    // The keyboard focus for a window placed in another program's window,
    // taking nothing from that program; false when it was refused.
    virtual bool FocusInHost(WindowHandle window) = 0;
    // `window`, the active one, gives the keyboard back.
    virtual void ReleaseKeyboard(WindowHandle window) = 0;
    // The size of a host's client area; nothing when it cannot be read.
    virtual std::optional<Size> HostSize(WindowHandle host) = 0;
    // The end of one of the rules' operations: send what is buffered.
    virtual void Flush() {}
};

class WindowRules {
public:
    // `takes_input` false: keys and the pointer are someone else's (a
    // screensaver daemon's); nothing is ever activated or focused.
    WindowRules(WindowPrimitives& primitives, const StageArea& stage, bool takes_input,
                std::function<void(const NativeEvent&)> post)
        : primitives_(primitives), stage_(stage), takes_input_(takes_input), post_(std::move(post)) {}

    WindowRegistry& registry() { return windows_; }
    // A live window of ours; null for anything else.
    WindowRecord* Live(WindowHandle window);
    WindowHandle Active() const { return active_; }

    // --- the backend contract's window requests ---
    void Created(WindowHandle window, WindowHandle owner, const Rect& bounds);
    void Forget(WindowHandle window);
    void SetBounds(WindowHandle window, const Rect& bounds);
    void Show(WindowHandle window, bool activate);
    void ShowState(WindowHandle window, TWindowState state);
    void Hide(WindowHandle window);
    void Activate(WindowHandle window);
    // `window` now lies in `host` (0: back on the stage), at 0, 0.
    void Placed(WindowHandle window, WindowHandle host);
    void TrackPointerLeave(WindowHandle window);

    // --- news from the window system ---
    void PointerEntered(WindowHandle window);
    // The pointer left `window`; true when a leave report was asked for
    // (the one report it gets).
    bool PointerLeft(WindowHandle window);
    // A button press on `window`: a top-level window of ours that is not
    // active is raised and activated (Activated appended to `out`).
    void Clicked(WindowHandle window, std::vector<NativeEvent>& out);
    // `window` was destroyed from outside.
    void DestroyedFromOutside(WindowHandle window);
    // The stage took another size: maximized windows follow it
    // (StateChanged appended to `out` for each).
    void StageResized(std::vector<NativeEvent>& out);

private:
    // Bounds as the core gives them, in the coordinates of the window's native parent.
    Rect ToParent(const WindowRecord& record, const Rect& bounds) const;
    void RaiseWithOwnedWindows(WindowHandle window);
    void TakeActivation(WindowHandle window);
    void FocusInHost(WindowHandle window);
    void DropActivation(WindowHandle window);

    WindowPrimitives& primitives_;
    const StageArea& stage_;
    bool takes_input_;
    std::function<void(const NativeEvent&)> post_;
    WindowRegistry windows_;
    WindowHandle active_ = 0;  // the window with the keyboard
};

}  // namespace ui::common
