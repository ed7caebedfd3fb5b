#include "ui/backends/common/window_rules.h"

namespace ui::common {

WindowRecord* WindowRules::Live(WindowHandle window) {
    WindowRecord* record = windows_.Find(window);
    return record && record->alive ? record : nullptr;
}

Rect WindowRules::ToParent(const WindowRecord& record, const Rect& bounds) const {
    return record.TopLevel() ? bounds.Offset(stage_.area().left, stage_.area().top) : bounds;
}

void WindowRules::Created(WindowHandle window, WindowHandle owner, const Rect& bounds) {
    windows_.Add(window, owner).bounds = bounds;
}

void WindowRules::Forget(WindowHandle window) {
    DropActivation(window);
    windows_.Remove(window);
}

void WindowRules::SetBounds(WindowHandle window, const Rect& bounds) {
    WindowRecord* record = Live(window);
    if (!record) return;
    record->bounds = bounds;
    primitives_.Move(window, ToParent(*record, bounds));
}

void WindowRules::Show(WindowHandle window, bool activate) {
    WindowRecord* record = Live(window);
    if (!record) return;
    record->mapped = true;
    primitives_.Map(window);
    RaiseWithOwnedWindows(window);
    if (activate && record->TopLevel()) TakeActivation(window);
    else if (activate) FocusInHost(window);
    primitives_.Flush();
}

// No icon is kept for a minimized window: it and the windows it owns are
// simply not shown. A maximized one takes the stage's whole area, or its
// host's.
void WindowRules::ShowState(WindowHandle window, TWindowState state) {
    WindowRecord* record = Live(window);
    if (!record) return;
    if (state == wsMinimized) {
        for (WindowHandle w : windows_.WithOwnedWindows(window)) {
            DropActivation(w);
            primitives_.Unmap(w);
        }
        record->mapped = false;
    } else {
        if (state == wsMaximized) {
            Size size = stage_.size();
            if (!record->TopLevel())
                if (const auto host = primitives_.HostSize(record->host)) size = *host;
            SetBounds(window, Rect::XYWH(0, 0, size.width, size.height));
        }
        record->maximized = state == wsMaximized;
        Show(window, true);
    }
    NativeEvent changed = MakeEvent(EventKind::StateChanged, window);
    changed.state = state;
    changed.area = record->bounds;
    post_(changed);
    primitives_.Flush();
}

void WindowRules::Hide(WindowHandle window) {
    WindowRecord* record = Live(window);
    if (!record) return;
    record->mapped = false;
    DropActivation(window);
    primitives_.Unmap(window);
    primitives_.Flush();
}

void WindowRules::Activate(WindowHandle window) {
    WindowRecord* record = Live(window);
    if (!record || !record->mapped || !record->TopLevel()) return;
    RaiseWithOwnedWindows(window);
    TakeActivation(window);
    primitives_.Flush();
}

void WindowRules::Placed(WindowHandle window, WindowHandle host) {
    WindowRecord* record = Live(window);
    if (!record) return;
    DropActivation(window);  // no keyboard inside a host until it is shown there
    record->host = host;
    record->bounds = Rect::XYWH(0, 0, record->bounds.Width(), record->bounds.Height());
}

// One report per request.
void WindowRules::TrackPointerLeave(WindowHandle window) {
    WindowRecord* record = Live(window);
    if (!record) return;
    if (record->pointer_inside) {
        record->leave_requested = true;
        return;
    }
    record->leave_requested = false;
    post_(MakeEvent(EventKind::PointerLeave, window));
}

// The stack is built from the top down, each window put right below the one
// that belongs above it, so the window under the pointer never changes on
// the way (raising the owner to the very top first would send the pointer
// out of the owned window and back).
void WindowRules::RaiseWithOwnedWindows(WindowHandle window) {
    const WindowRecord* record = windows_.Find(window);
    if (!record) return;
    std::vector<WindowHandle> stack;  // top-level windows, bottom first
    for (WindowHandle w : windows_.WithOwnedWindows(window)) {
        const WindowRecord* r = windows_.Find(w);
        if (r->alive && r->TopLevel() && (w == window || r->mapped)) stack.push_back(w);
    }
    // A window placed in another program's window is raised among that
    // window's children; the windows it owns are still top-level ones.
    if (!record->TopLevel()) primitives_.RaiseInHost(window);
    if (!stack.empty()) primitives_.Restack(stack);
}

void WindowRules::TakeActivation(WindowHandle window) {
    if (!takes_input_) return;
    primitives_.TakeKeyboard(window);
    active_ = window;
}

void WindowRules::FocusInHost(WindowHandle window) {
    if (!takes_input_) return;
    if (active_) DropActivation(active_);
    if (primitives_.FocusInHost(window)) active_ = window;
}

void WindowRules::DropActivation(WindowHandle window) {
    if (active_ != window || !window) return;
    primitives_.ReleaseKeyboard(window);
    active_ = 0;
}

// --- news from the window system ---

void WindowRules::PointerEntered(WindowHandle window) {
    if (WindowRecord* record = Live(window)) record->pointer_inside = true;
}

bool WindowRules::PointerLeft(WindowHandle window) {
    WindowRecord* record = Live(window);
    if (!record) return false;
    record->pointer_inside = false;
    if (!record->leave_requested) return false;
    record->leave_requested = false;
    return true;
}

void WindowRules::Clicked(WindowHandle window, std::vector<NativeEvent>& out) {
    WindowRecord* record = Live(window);
    if (!record || !record->TopLevel() || !record->mapped || active_ == window) return;
    RaiseWithOwnedWindows(window);
    TakeActivation(window);
    if (!takes_input_) return;
    out.push_back(MakeEvent(EventKind::Activated, window));
}

void WindowRules::DestroyedFromOutside(WindowHandle window) {
    if (WindowRecord* record = windows_.Find(window)) record->alive = false;
    DropActivation(window);
}

void WindowRules::StageResized(std::vector<NativeEvent>& out) {
    const Rect area = Rect::XYWH(0, 0, stage_.size().width, stage_.size().height);
    for (WindowHandle window : windows_.MappedTopLevel()) {
        if (!windows_.Find(window)->maximized) continue;
        SetBounds(window, area);
        NativeEvent changed = MakeEvent(EventKind::StateChanged, window);
        changed.state = wsMaximized;
        changed.area = area;
        out.push_back(changed);
    }
}

}  // namespace ui::common
