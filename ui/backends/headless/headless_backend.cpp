/*
 * Turns scripted input and the run loop's requests into calls on the clock, window table, input
 * router and presenter. Scripted input is only put on the timeline as a closure; it runs later,
 * inside wait_events, and appends its events to the list that wait fills. Window requests act on
 * the table at once. Where they may change what lies under a resting pointer, the router is told
 * afterwards.
 */
#include "ui/backends/headless/headless_backend.h"

#include "ui/backends/common/system_colors.h"

namespace ui::headless {

// Members are built in the order the header declares them: config_ first, since later ones read
// it, and the clock and window table before the router that refers to them. With no pointer given,
// a 1920 by 1080 screen starts it at 960, 540.
HeadlessBackend::HeadlessBackend(Config config)
    : config_(std::move(config)),
      windows_(config_.screen),
      input_(windows_, clock_, config_.pointer.value_or(Point{config_.screen.width / 2, config_.screen.height / 2})),
      presenter_(windows_, config_.screen) {}

// --- the timeline ---

void HeadlessBackend::MovePointer(TimeMs at, Point to) {
    clock_.Schedule(at, [this, to](std::vector<NativeEvent>& out) { input_.Move(to, out); });
}

void HeadlessBackend::PressButton(TimeMs at, MouseButton button) {
    clock_.Schedule(at, [this, button](std::vector<NativeEvent>& out) { input_.Button(button, true, out); });
}

void HeadlessBackend::ReleaseButton(TimeMs at, MouseButton button) {
    clock_.Schedule(at, [this, button](std::vector<NativeEvent>& out) { input_.Button(button, false, out); });
}

void HeadlessBackend::PressKey(TimeMs at, int key, ShiftState shift) {
    clock_.Schedule(at, [this, key, shift](std::vector<NativeEvent>& out) { input_.Key(key, shift, out); });
}

void HeadlessBackend::Busy(TimeMs at, TimeMs duration) { clock_.Busy(at, duration); }

void HeadlessBackend::Stop(TimeMs at) {
    clock_.Schedule(at, [](std::vector<NativeEvent>& out) { out.push_back(MakeEvent(EventKind::Shutdown)); });
}

void HeadlessBackend::RestoreFromTaskbar(TimeMs at) {
    clock_.Schedule(at, [this](std::vector<NativeEvent>& out) {
        if (windows_.RestoreFromTaskbar(out)) input_.PointerSurfaceChanged();
    });
}

void HeadlessBackend::At(TimeMs at, std::function<void()> action) {
    // The action is given no event list, so on its own it does not end the wait: the clock goes on
    // to the next entry.
    clock_.Schedule(at, [action = std::move(action)](std::vector<NativeEvent>&) { action(); });
}

void HeadlessBackend::wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    clock_.Wait(deadline, out);
}

// --- windows ---

WindowHandle HeadlessBackend::CreateHostWindow(const Rect& bounds) { return windows_.CreateHost(bounds); }

void HeadlessBackend::DestroyHostWindow(TimeMs at, WindowHandle host) {
    clock_.Schedule(at, [this, host](std::vector<NativeEvent>& out) {
        if (!windows_.DestroyHost(host, out)) return;
        presenter_.Forget(host);
        input_.WindowGone(host);
    });
}

void HeadlessBackend::destroy_window(WindowHandle window) {
    windows_.Destroy(window);
    presenter_.Forget(window);
    // Comes last because the router looks up what now lies under the pointer, and the table must
    // have dropped the window by then.
    input_.WindowGone(window);
}

void HeadlessBackend::show_window(WindowHandle window, bool activate) {
    if (windows_.Show(window, activate)) input_.PointerSurfaceChanged();
}

void HeadlessBackend::show_window_state(WindowHandle window, TWindowState state) {
    if (!windows_.SetState(window, state)) return;
    if (state != wsMinimized) show_window(window, true);
    // This call has no event list, so the report is queued for the current moment. A later wait
    // delivers it without moving the clock, though a deadline already due comes first.
    clock_.Schedule(clock_.Now(), [this, window](std::vector<NativeEvent>& out) { windows_.ReportState(window, out); });
    input_.PointerSurfaceChanged();
}

void HeadlessBackend::hide_window(WindowHandle window) {
    if (windows_.Hide(window)) input_.PointerSurfaceChanged();
}

bool HeadlessBackend::set_parent(WindowHandle window, WindowHandle parent) {
    if (!windows_.SetParent(window, parent)) return false;
    input_.PointerSurfaceChanged();
    return true;
}

bool HeadlessBackend::get_window_rect(WindowHandle window, Rect& rect) {
    if (!Exists(window)) return false;
    rect = windows_.ScreenRect(window);
    return true;
}

// --- pointer, pictures, system ---

void HeadlessBackend::set_pointer_hidden(WindowHandle window, bool hidden) { input_.SetPointerHidden(window, hidden); }

void HeadlessBackend::track_pointer_leave(WindowHandle window) { input_.TrackLeave(window); }

void HeadlessBackend::present(WindowHandle window, const Bitmap& frame, const Rect& area) {
    presenter_.Present(window, frame, area);
}

TColor HeadlessBackend::system_color(int index) { return common::DefaultSystemColor(index); }

void HeadlessBackend::report_error(const std::string& caption, const std::string& text) {
    errors_.push_back({caption, text});
}

}  // namespace ui::headless
