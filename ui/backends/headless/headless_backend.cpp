#include "ui/backends/headless/headless_backend.h"

#include <algorithm>
#include <cstring>

namespace ui::headless {
namespace {

constexpr std::uint32_t kHostFill = 0x00808080;  // a host window's own background: mid grey
constexpr TColor kButtonFace = 0x00F0F0F0;

}  // namespace

HeadlessBackend::HeadlessBackend(Config config) : config_(std::move(config)) {
    pointer_ = config_.pointer.value_or(Point{config_.screen.width / 2, config_.screen.height / 2});
}

// --- the timeline ---

void HeadlessBackend::Schedule(TimeMs at, Action action) {
    timeline_.emplace(std::make_pair(at, next_order_++), std::move(action));
}

void HeadlessBackend::MovePointer(TimeMs at, Point to) {
    Schedule(at, [this, to](std::vector<NativeEvent>& out) { DeliverMove(to, out); });
}

void HeadlessBackend::PressButton(TimeMs at, MouseButton button) {
    Schedule(at, [this, button](std::vector<NativeEvent>& out) { DeliverButton(button, true, out); });
}

void HeadlessBackend::ReleaseButton(TimeMs at, MouseButton button) {
    Schedule(at, [this, button](std::vector<NativeEvent>& out) { DeliverButton(button, false, out); });
}

void HeadlessBackend::PressKey(TimeMs at, int key, ShiftState shift) {
    Schedule(at, [this, key, shift](std::vector<NativeEvent>& out) {
        if (!focus_ || !windows_.count(focus_)) return;  // no window has the keyboard
        NativeEvent e;
        e.kind = EventKind::KeyDown;
        e.window = focus_;
        e.key = key;
        e.shift = shift;
        e.shift.bits |= ButtonState().bits;
        out.push_back(e);
    });
}

void HeadlessBackend::Busy(TimeMs at, TimeMs duration) {
    Schedule(at, [this, duration](std::vector<NativeEvent>&) { now_ += duration; });
}

void HeadlessBackend::Stop(TimeMs at) {
    Schedule(at, [](std::vector<NativeEvent>& out) { out.push_back(MakeEvent(EventKind::Shutdown)); });
}

void HeadlessBackend::RestoreFromTaskbar(TimeMs at) {
    Schedule(at, [this](std::vector<NativeEvent>& out) {
        for (auto& [h, w] : windows_) {
            if (!w.taskbar_button || w.state != wsMinimized) continue;
            w.state = wsNormal;
            activate_window(h);
            NativeEvent restored = MakeEvent(EventKind::StateChanged, h);
            restored.area = w.bounds;
            out.push_back(restored);
            out.push_back(MakeEvent(EventKind::Activated, h));
            PointerSurfaceChanged();
            return;
        }
    });
}

void HeadlessBackend::At(TimeMs at, std::function<void()> action) {
    Schedule(at, [action = std::move(action)](std::vector<NativeEvent>&) { action(); });
}

// Timers due at the same moment as scheduled input come first: input at t
// is delivered only when the loop waits for a moment after t.
void HeadlessBackend::wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    for (;;) {
        if (timeline_.empty()) {
            if (!deadline) {
                out.push_back(MakeEvent(EventKind::Shutdown));
                return;
            }
            now_ = std::max(now_, *deadline);
            return;
        }
        const TimeMs next = std::max(now_, timeline_.begin()->first.first);
        if (deadline && *deadline <= next) {
            now_ = std::max(now_, *deadline);
            return;
        }
        now_ = next;
        Action action = std::move(timeline_.begin()->second);
        timeline_.erase(timeline_.begin());
        const TimeMs before = now_;
        action(out);
        if (!out.empty() || now_ != before) return;  // events to handle, or time jumped (busy)
    }
}

// --- input routing ---

ShiftState HeadlessBackend::ButtonState() const {
    ShiftState s;
    if (left_down_) s.bits |= ShiftState::Left;
    return s;
}

void HeadlessBackend::DeliverMove(Point to, std::vector<NativeEvent>& out) {
    pointer_ = to;
    const WindowHandle target = capture_ && windows_.count(capture_) ? capture_ : WindowAt(to);
    if (under_pointer_ && under_pointer_ != target) {
        auto it = windows_.find(under_pointer_);
        if (it != windows_.end() && it->second.tracking_leave) {
            it->second.tracking_leave = false;
            out.push_back(MakeEvent(EventKind::PointerLeave, under_pointer_));
        }
    }
    under_pointer_ = target;
    pointer_shown_ = !(target && windows_.at(target).ours && windows_.at(target).pointer_hidden);
    if (!target || !windows_.at(target).ours) return;
    const Rect r = ScreenRect(target);
    NativeEvent e;
    e.kind = EventKind::PointerMove;
    e.window = target;
    e.position = {to.x - r.left, to.y - r.top};
    e.shift = ButtonState();
    out.push_back(e);
}

void HeadlessBackend::PointerSurfaceChanged() {
    if (surface_move_pending_ || WindowAt(pointer_) == under_pointer_) return;
    surface_move_pending_ = true;
    Schedule(now_, [this](std::vector<NativeEvent>& out) {
        surface_move_pending_ = false;
        if (WindowAt(pointer_) != under_pointer_) DeliverMove(pointer_, out);
    });
}

void HeadlessBackend::DeliverButton(MouseButton button, bool down, std::vector<NativeEvent>& out) {
    if (button == MouseButton::Left) left_down_ = down;
    const WindowHandle target = capture_ && windows_.count(capture_) ? capture_ : WindowAt(pointer_);
    if (!target || !windows_.at(target).ours) return;
    if (down && button == MouseButton::Left) {
        // A click activates the top-level window clicked, unless it is embedded in another program's window.
        const WindowHandle top = TopLevelOf(target);
        if (top == target && active_ != target) {
            activate_window(target);
            out.push_back(MakeEvent(EventKind::Activated, target));
        }
    }
    const Rect r = ScreenRect(target);
    NativeEvent e;
    e.kind = down ? EventKind::ButtonDown : EventKind::ButtonUp;
    e.window = target;
    e.button = button;
    e.position = {pointer_.x - r.left, pointer_.y - r.top};
    e.shift = ButtonState();
    out.push_back(e);
}

// --- windows ---

WindowHandle HeadlessBackend::CreateHostWindow(const Rect& bounds) {
    const WindowHandle h = next_handle_++;
    Window w;
    w.ours = false;
    w.bounds = bounds;
    w.visible = true;
    w.fill = kHostFill;
    windows_[h] = std::move(w);
    stack_.push_back(h);
    return h;
}

void HeadlessBackend::DestroyHostWindow(TimeMs at, WindowHandle host) {
    Schedule(at, [this, host](std::vector<NativeEvent>& out) {
        if (!windows_.count(host)) return;
        for (auto& [h, w] : windows_) {
            if (w.parent != host) continue;
            w.parent = 0;
            w.visible = false;
            if (w.ours) out.push_back(MakeEvent(EventKind::Destroyed, h));
        }
        windows_.erase(host);
        std::erase(stack_, host);
        if (active_ == host) active_ = 0;
        if (focus_ && (!windows_.count(focus_) || !windows_.at(focus_).visible)) focus_ = 0;
        if (under_pointer_ == host) under_pointer_ = 0;
        PointerSurfaceChanged();
    });
}

WindowHandle HeadlessBackend::create_window(const NativeWindowParams& params) {
    const WindowHandle h = next_handle_++;
    Window w;
    w.bounds = params.bounds;
    w.owner = params.owner;
    w.taskbar_button = params.taskbar_button;
    windows_[h] = std::move(w);
    stack_.push_back(h);
    Raise(h);
    return h;
}

void HeadlessBackend::destroy_window(WindowHandle window) {
    windows_.erase(window);
    std::erase(stack_, window);
    if (active_ == window) active_ = 0;
    if (focus_ == window) focus_ = 0;
    if (capture_ == window) capture_ = 0;
    if (under_pointer_ == window) under_pointer_ = 0;
    PointerSurfaceChanged();
}

void HeadlessBackend::set_window_bounds(WindowHandle window, const Rect& bounds) {
    if (auto it = windows_.find(window); it != windows_.end()) it->second.bounds = bounds;
}

// A window raised to the top takes the windows it owns along above it, so
// an owned window always stands above its owner.
void HeadlessBackend::Raise(WindowHandle window) {
    if (std::find(stack_.begin(), stack_.end(), window) == stack_.end()) return;
    std::vector<WindowHandle> moving{window};
    for (std::size_t i = 0; i < moving.size(); ++i)
        for (WindowHandle h : stack_)
            if (windows_.count(h) && windows_.at(h).owner == moving[i] &&
                std::find(moving.begin(), moving.end(), h) == moving.end())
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

void HeadlessBackend::show_window(WindowHandle window, bool activate) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.visible = true;
    if (!it->second.parent) {
        Raise(window);
        if (activate) active_ = focus_ = window;
    } else if (activate) {
        // Inside a host: the keyboard comes to us, the host's window is the active one.
        active_ = TopLevelOf(window);
        focus_ = window;
    }
    PointerSurfaceChanged();
}

void HeadlessBackend::show_window_state(WindowHandle window, TWindowState state) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    Window& w = it->second;
    if (state == wsMinimized) {
        w.visible = true;
        w.state = wsMinimized;
        DropActivation(window);
    } else {
        if (state == wsMaximized) {
            const Rect area =
                w.parent ? ScreenRect(w.parent) : Rect::FromBounds(0, 0, config_.screen.width, config_.screen.height);
            w.bounds = Rect::FromBounds(0, 0, area.Width(), area.Height());
        }
        w.state = state;
        show_window(window, true);
    }
    ReportState(window);
    PointerSurfaceChanged();
}

void HeadlessBackend::ReportState(WindowHandle window) {
    Schedule(now_, [this, window](std::vector<NativeEvent>& out) {
        auto it = windows_.find(window);
        if (it == windows_.end()) return;
        NativeEvent e = MakeEvent(EventKind::StateChanged, window);
        e.state = it->second.state;
        e.area = it->second.bounds;
        out.push_back(e);
    });
}

void HeadlessBackend::DropActivation(WindowHandle window) {
    auto owned_by_window = [&](WindowHandle h) {
        for (; h && windows_.count(h); h = windows_.at(h).owner)
            if (h == window) return true;
        return false;
    };
    if (owned_by_window(active_)) active_ = 0;
    if (owned_by_window(focus_)) focus_ = 0;
}

void HeadlessBackend::hide_window(WindowHandle window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.visible = false;
    if (active_ == window) active_ = 0;
    if (focus_ == window) focus_ = 0;
    PointerSurfaceChanged();
}

void HeadlessBackend::activate_window(WindowHandle window) {
    if (!windows_.count(window) || windows_.at(window).parent) return;
    Raise(window);
    active_ = focus_ = window;
}

bool HeadlessBackend::set_parent(WindowHandle window, WindowHandle parent) {
    auto it = windows_.find(window);
    if (it == windows_.end() || parent == window || !windows_.count(parent)) return false;
    it->second.parent = parent;
    std::erase(stack_, window);
    if (active_ == window) active_ = 0;
    if (focus_ == window) focus_ = 0;
    PointerSurfaceChanged();
    return true;
}

bool HeadlessBackend::get_window_rect(WindowHandle window, Rect& rect) {
    if (!windows_.count(window)) return false;
    rect = ScreenRect(window);
    return true;
}

void HeadlessBackend::set_pointer_hidden(WindowHandle window, bool hidden) {
    if (auto it = windows_.find(window); it != windows_.end()) it->second.pointer_hidden = hidden;
}

void HeadlessBackend::track_pointer_leave(WindowHandle window) {
    if (auto it = windows_.find(window); it != windows_.end()) it->second.tracking_leave = true;
}

void HeadlessBackend::present(WindowHandle window, const Bitmap& frame, const Rect& area) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    Bitmap& surface = it->second.surface;
    if (surface.width != frame.width || surface.height != frame.height) {
        surface = frame;  // a new size: the whole frame, whatever part was asked
        return;
    }
    const Rect r = area.Intersect(frame.Area());
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(surface.Row(y) + r.left, frame.Row(y) + r.left, static_cast<std::size_t>(r.Width()) * 4);
}

TColor HeadlessBackend::system_color(int index) { return index == kSystemColorBtnFace ? kButtonFace : clBlack; }

void HeadlessBackend::report_error(const std::string& caption, const std::string& text) {
    errors_.push_back({caption, text});
}

// --- geometry and pictures ---

WindowHandle HeadlessBackend::TopLevelOf(WindowHandle window) const {
    while (windows_.count(window) && windows_.at(window).parent) window = windows_.at(window).parent;
    return window;
}

Rect HeadlessBackend::ScreenRect(WindowHandle window) const {
    auto it = windows_.find(window);
    if (it == windows_.end()) return {};
    Rect r = it->second.bounds;
    if (it->second.parent) {
        const Rect p = ScreenRect(it->second.parent);
        r = r.Offset(p.left, p.top);
    }
    return r;
}

bool HeadlessBackend::Iconified(WindowHandle window) const {
    for (WindowHandle h = window; h;) {
        auto it = windows_.find(h);
        if (it == windows_.end()) return false;
        if (it->second.state == wsMinimized) return true;
        h = it->second.owner;
    }
    return false;
}

bool HeadlessBackend::ShownOnScreen(WindowHandle window) const {
    for (WindowHandle h = window; h;) {
        auto it = windows_.find(h);
        if (it == windows_.end() || !it->second.visible || Iconified(h)) return false;
        h = it->second.parent;
    }
    return true;
}

bool HeadlessBackend::IsVisible(WindowHandle window) const { return windows_.count(window) && ShownOnScreen(window); }

WindowHandle HeadlessBackend::ParentOf(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.parent;
}

std::vector<WindowHandle> HeadlessBackend::VisibleStack() const {
    std::vector<WindowHandle> out;
    for (WindowHandle h : stack_)
        if (ShownOnScreen(h)) out.push_back(h);
    return out;
}

WindowHandle HeadlessBackend::ChildAt(WindowHandle window, Point p) const {
    WindowHandle found = 0;
    for (const auto& [h, w] : windows_)  // later handles were made later: they lie on top
        if (w.parent == window && w.visible && ScreenRect(h).Intersect(ScreenRect(window)).Contains(p)) found = h;
    return found ? (ChildAt(found, p) ? ChildAt(found, p) : found) : 0;
}

WindowHandle HeadlessBackend::WindowAt(Point p) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (!ShownOnScreen(*it) || !ScreenRect(*it).Contains(p)) continue;
        const WindowHandle child = ChildAt(*it, p);
        return child ? child : *it;
    }
    return 0;
}

void HeadlessBackend::DrawWindow(Bitmap& target, WindowHandle window, Point origin, const Rect& clip) const {
    const Window& w = windows_.at(window);
    const Rect area = Rect::FromBounds(origin.x, origin.y, w.bounds.Width(), w.bounds.Height()).Intersect(clip);
    if (area.Empty()) return;
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* out = target.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            const int sx = x - origin.x, sy = y - origin.y;
            out[x] = (w.ours && sx < w.surface.width && sy < w.surface.height) ? w.surface.At(sx, sy) : w.fill;
        }
    }
    for (const auto& [h, child] : windows_)
        if (child.parent == window && child.visible)
            DrawWindow(target, h, {origin.x + child.bounds.left, origin.y + child.bounds.top}, area);
}

Bitmap HeadlessBackend::Snapshot() const {
    Bitmap screen(config_.screen.width, config_.screen.height);
    for (WindowHandle h : stack_) {
        const Window& w = windows_.at(h);
        if (ShownOnScreen(h)) DrawWindow(screen, h, {w.bounds.left, w.bounds.top}, screen.Area());
    }
    return screen;
}

Bitmap HeadlessBackend::SnapshotWindow(WindowHandle window) const {
    if (!windows_.count(window)) return {};
    const Rect r = windows_.at(window).bounds;
    Bitmap out(r.Width(), r.Height());
    DrawWindow(out, window, {0, 0}, out.Area());
    return out;
}

}  // namespace ui::headless
