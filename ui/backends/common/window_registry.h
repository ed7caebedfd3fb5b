// What a backend that manages its windows itself knows of each native
// window it made: who owns it, what it was placed in, whether it shows, and
// the state of its pointer tracking. No window-system calls here: the
// window rules, the backend and its input translation read and update it.
#pragma once

#include <vector>

#include "ui/geometry.h"
#include "ui/types.h"

namespace ui::common {

struct WindowRecord {
    WindowHandle handle = 0;
    WindowHandle owner = 0;  // stays above this window (0: none)
    WindowHandle host = 0;   // the parent given by set_parent (0: a top-level window)
    Rect bounds;             // as last set: screen or parent coordinates
    bool mapped = false;
    bool alive = true;  // false once destroyed from outside
    bool leave_requested = false;
    bool pointer_inside = false;
    bool pointer_hidden = false;
    bool maximized = false;  // fills the stage, and follows its size

    bool TopLevel() const { return host == 0; }
};

class WindowRegistry {
public:
    WindowRecord& Add(WindowHandle handle, WindowHandle owner);
    void Remove(WindowHandle handle);
    WindowRecord* Find(WindowHandle handle);
    const WindowRecord* Find(WindowHandle handle) const;

    // `handle` and then every window it owns, directly or through others,
    // in creation order: the order to raise them in so owned windows end
    // above their owners.
    std::vector<WindowHandle> WithOwnedWindows(WindowHandle handle) const;
    // Our live windows placed in `host`.
    std::vector<WindowHandle> HostedBy(WindowHandle host) const;
    // Our live top-level windows that show, in creation order.
    std::vector<WindowHandle> MappedTopLevel() const;

private:
    std::vector<WindowRecord> records_;  // in creation order
};

}  // namespace ui::common
