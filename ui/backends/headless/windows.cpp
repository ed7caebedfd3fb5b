/*
 * Keeps one record per window in a map and the order of the top-level ones in a separate list,
 * bottom first. Requests edit both and move or clear the active and focus handles with them;
 * queries work out position and visibility afresh by following parent and owner links, so nothing
 * derived needs updating. A handle in the list must have a record, while a window with a parent is
 * in the map alone. Events only go into the caller's vector.
 */
#include "ui/backends/headless/windows.h"

#include <algorithm>

namespace ui::headless {

// --- windows made and gone ---

WindowHandle WindowTable::Create(const NativeWindowParams& params) {
    WindowRecord w;
    w.bounds = params.bounds;
    w.owner = params.owner;
    w.taskbar_button = params.taskbar_button;
    const WindowHandle h = Add(w);
    Raise(h);
    return h;
}

WindowHandle WindowTable::CreateHost(const Rect& bounds) {
    WindowRecord w;
    w.ours = false;
    w.bounds = bounds;
    w.visible = true;
    return Add(w);
}

// Links to it in other records stay as they are: handles are not reused, so they find nothing, and
// a window whose parent is gone counts as not visible.
void WindowTable::Destroy(WindowHandle window) {
    windows_.erase(window);
    std::erase(stack_, window);
    Deactivate(window);
}

bool WindowTable::DestroyHost(WindowHandle host, std::vector<NativeEvent>& out) {
    if (!Find(host)) return false;
    for (auto& [h, w] : windows_) {
        if (w.parent != host) continue;
        w.parent = 0;
        w.visible = false;
        if (w.ours) out.push_back(MakeEvent(EventKind::Destroyed, h));
    }
    Destroy(host);
    // Destroy cleared the focus only if the host itself had it; a child that had it is recognised
    // by being hidden now.
    if (const WindowRecord* focus = Find(focus_); !focus || !focus->visible) focus_ = 0;  // it was in the host
    return true;
}

// --- what the program asks for ---

bool WindowTable::Show(WindowHandle window, bool activate) {
    WindowRecord* w = Find(window);
    if (!w) return false;
    w->visible = true;
    if (!w->parent) {
        Raise(window);
        if (activate) active_ = focus_ = window;
    } else if (activate) {
        // Inside a host: the keyboard comes to us, the host's window is the active one.
        active_ = TopLevelOf(window);
        focus_ = window;
    }
    return true;
}

bool WindowTable::SetState(WindowHandle window, TWindowState state) {
    WindowRecord* w = Find(window);
    if (!w) return false;
    if (state == wsMinimized) {
        // Marked visible so that the state alone keeps it off the screen; RestoreFromTaskbar
        // resets the state and does not touch this flag.
        w->visible = true;
        w->state = wsMinimized;
        DropActivation(window);
        return true;
    }
    if (state == wsMaximized) {
        // Bounds are relative to the parent, so only the size of the area counts: in a host at
        // (100, 50) sized 400 by 300 the window gets (0, 0) and 400 by 300. The former bounds are
        // overwritten, not saved.
        const Rect area = w->parent ? ScreenRect(w->parent) : Rect::XYWH(0, 0, screen_.width, screen_.height);
        w->bounds = Rect::XYWH(0, 0, area.Width(), area.Height());
    }
    w->state = state;
    return true;
}

bool WindowTable::Hide(WindowHandle window) {
    WindowRecord* w = Find(window);
    if (!w) return false;
    w->visible = false;
    // Windows it owns keep the activation, unlike on minimizing, because a hidden owner does not
    // take them off the screen.
    Deactivate(window);
    return true;
}

void WindowTable::Activate(WindowHandle window) {
    const WindowRecord* w = Find(window);
    if (!w || w->parent) return;
    Raise(window);
    active_ = focus_ = window;
}

bool WindowTable::SetParent(WindowHandle window, WindowHandle parent) {
    WindowRecord* w = Find(window);
    if (!w || parent == window || !Find(parent)) return false;
    // The bounds are left alone and from here on count from the parent's corner.
    w->parent = parent;
    std::erase(stack_, window);
    Deactivate(window);
    return true;
}

void WindowTable::SetBounds(WindowHandle window, const Rect& bounds) {
    if (WindowRecord* w = Find(window)) w->bounds = bounds;
}

void WindowTable::ReportState(WindowHandle window, std::vector<NativeEvent>& out) const {
    const WindowRecord* w = Find(window);
    if (!w) return;
    NativeEvent e = MakeEvent(EventKind::StateChanged, window);
    e.state = w->state;
    e.area = w->bounds;
    out.push_back(e);
}

// --- what the user does ---

bool WindowTable::RestoreFromTaskbar(std::vector<NativeEvent>& out) {
    // The map runs by handle, so the window made first wins, and one call restores one window.
    for (auto& [h, w] : windows_) {
        if (!w.taskbar_button || w.state != wsMinimized) continue;
        w.state = wsNormal;
        Activate(h);
        ReportState(h, out);
        out.push_back(MakeEvent(EventKind::Activated, h));
        return true;
    }
    return false;
}

// A click activates the top-level window clicked, unless it is embedded in another program's window.
void WindowTable::Clicked(WindowHandle window, std::vector<NativeEvent>& out) {
    if (TopLevelOf(window) != window || active_ == window) return;
    Activate(window);
    out.push_back(MakeEvent(EventKind::Activated, window));
}

// --- what stands on the screen ---

WindowRecord* WindowTable::Find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const WindowRecord* WindowTable::Find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

WindowHandle WindowTable::ParentOf(WindowHandle window) const {
    const WindowRecord* w = Find(window);
    return w ? w->parent : 0;
}

// Adds up the offsets through all parents, without clipping: a child at (10, 20) in a host at
// (100, 50) starts at (110, 70).
Rect WindowTable::ScreenRect(WindowHandle window) const {
    const WindowRecord* w = Find(window);
    if (!w) return {};
    Rect r = w->bounds;
    if (w->parent) {
        const Rect p = ScreenRect(w->parent);
        r = r.Offset(p.left, p.top);
    }
    return r;
}

bool WindowTable::IsVisible(WindowHandle window) const {
    if (!Find(window)) return false;
    // Each step up also checks the owners of the window reached, so minimizing a parent's owner
    // hides the child too.
    for (WindowHandle h = window; h;) {
        const WindowRecord* w = Find(h);
        if (!w || !w->visible || Iconified(h)) return false;
        h = w->parent;
    }
    return true;
}

std::vector<WindowHandle> WindowTable::VisibleStack() const {
    std::vector<WindowHandle> out;
    for (WindowHandle h : stack_)
        if (IsVisible(h)) out.push_back(h);
    return out;
}

std::vector<WindowHandle> WindowTable::VisibleChildren(WindowHandle window) const {
    std::vector<WindowHandle> out;
    for (const auto& [h, w] : windows_)  // later handles were made later
        if (w.parent == window && w.visible) out.push_back(h);
    return out;
}

WindowHandle WindowTable::WindowAt(Point p) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (!IsVisible(*it) || !ScreenRect(*it).Contains(p)) continue;
        const WindowHandle child = ChildAt(*it, p);
        return child ? child : *it;
    }
    return 0;
}

// --- inside ---

WindowHandle WindowTable::Add(WindowRecord record) {
    // Handles only grow, which makes the map's order the order of creation; VisibleChildren and
    // RestoreFromTaskbar rely on that.
    const WindowHandle h = next_handle_++;
    windows_[h] = record;
    stack_.push_back(h);
    return h;
}

// A window raised to the top takes the windows it owns along above it.
void WindowTable::Raise(WindowHandle window) {
    if (std::find(stack_.begin(), stack_.end(), window) == stack_.end()) return;
    std::vector<WindowHandle> moving{window};
    // The list grows while it is walked, so windows owned by owned windows are gathered too, and
    // the duplicate test ends it even if owners form a circle. With 0x10, 0x11, 0x12 stacked and
    // 0x12 owned by 0x10, raising 0x10 gives 0x11, 0x10, 0x12.
    for (std::size_t i = 0; i < moving.size(); ++i)
        for (WindowHandle h : stack_)
            if (Find(h)->owner == moving[i] && std::find(moving.begin(), moving.end(), h) == moving.end())
                moving.push_back(h);
    std::vector<WindowHandle> order;
    for (WindowHandle h : stack_)
        if (std::find(moving.begin(), moving.end(), h) == moving.end()) order.push_back(h);
    for (WindowHandle h : stack_)  // keep the moving windows' own order, owner first
        if (h == window) order.push_back(h);
    for (WindowHandle h : stack_)
        if (h != window && std::find(moving.begin(), moving.end(), h) != moving.end()) order.push_back(h);
    stack_ = std::move(order);
}

void WindowTable::Deactivate(WindowHandle window) {
    if (active_ == window) active_ = 0;
    if (focus_ == window) focus_ = 0;
}

void WindowTable::DropActivation(WindowHandle window) {
    // Climbs from the window holding the activation or focus through its owners, which avoids
    // collecting everything `window` owns.
    auto owned_by_window = [&](WindowHandle h) {
        for (; h && Find(h); h = Find(h)->owner)
            if (h == window) return true;
        return false;
    };
    if (owned_by_window(active_)) active_ = 0;
    if (owned_by_window(focus_)) focus_ = 0;
}

bool WindowTable::Iconified(WindowHandle window) const {
    for (WindowHandle h = window; h;) {
        const WindowRecord* w = Find(h);
        if (!w) return false;
        if (w->state == wsMinimized) return true;
        h = w->owner;
    }
    return false;
}

WindowHandle WindowTable::TopLevelOf(WindowHandle window) const {
    for (const WindowRecord* w = Find(window); w && w->parent; w = Find(window)) window = w->parent;
    return window;
}

// Each level is clipped to its parent, so a child's overhang is not hit, and the search goes on
// only inside the topmost match.
WindowHandle WindowTable::ChildAt(WindowHandle window, Point p) const {
    WindowHandle found = 0;
    for (WindowHandle h : VisibleChildren(window))  // the last one found lies on top
        if (ScreenRect(h).Intersect(ScreenRect(window)).Contains(p)) found = h;
    if (!found) return 0;
    const WindowHandle inner = ChildAt(found, p);
    return inner ? inner : found;
}

}  // namespace ui::headless
