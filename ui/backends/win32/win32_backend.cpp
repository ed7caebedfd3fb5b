#include "ui/backends/win32/win32_backend.h"

#include <algorithm>
#include <iterator>

#include "ui/backends/win32/input.h"
#include "ui/backends/win32/presenter.h"
#include "ui/backends/win32/text_encoding.h"

namespace ui::win32 {
namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle ToHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

// A window whose parent is the desktop (owned popups included), as opposed
// to one placed inside another window.
bool IsTopLevel(HWND window) { return GetAncestor(window, GA_PARENT) == GetDesktopWindow(); }

Rect RectFrom(const RECT& r) {
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

}  // namespace

Win32Backend::Win32Backend(HINSTANCE instance)
    : class_(instance, &Win32Backend::WindowProcedure), arrow_(LoadCursorW(nullptr, IDC_ARROW)) {}

Win32Backend::~Win32Backend() {
    // Windows the framework left open go now, while the class still exists.
    std::vector<HWND> open;
    open.reserve(windows_.size());
    for (const auto& entry : windows_) open.push_back(entry.first);
    ++destroying_;
    for (HWND window : open) {
        if (IsWindow(window)) DestroyWindow(window);
    }
    --destroying_;
}

// --- native windows ---

WindowHandle Win32Backend::create_window(const NativeWindowParams& params) {
    if (!class_.registered()) return 0;
    // A tool window has no taskbar button of its own; an app window has one.
    const DWORD ex_style = params.taskbar_button ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    const std::wstring caption = WideFromUtf8(params.caption);
    // For a popup window, the "parent" of CreateWindowEx is its owner: the
    // window it always stays above.
    HWND window = CreateWindowExW(ex_style, class_.name(), caption.c_str(), WS_POPUP | WS_CLIPCHILDREN,
                                  params.bounds.left, params.bounds.top, params.bounds.Width(), params.bounds.Height(),
                                  ToHwnd(params.owner), nullptr, class_.instance(), this);
    return ToHandle(window);
}

void Win32Backend::destroy_window(WindowHandle window) {
    if (!StateOf(window)) return;
    ++destroying_;
    DestroyWindow(ToHwnd(window));
    --destroying_;
}

void Win32Backend::set_window_bounds(WindowHandle window, const Rect& bounds) {
    if (!StateOf(window)) return;
    SetWindowPos(ToHwnd(window), nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Backend::show_window(WindowHandle window, bool activate) {
    WindowState* state = StateOf(window);
    if (!state) return;
    state->shown = true;
    HWND hwnd = ToHwnd(window);
    if (IsTopLevel(hwnd)) {
        ShowWindow(hwnd, activate ? SW_SHOW : SW_SHOWNA);
        if (activate) SetForegroundWindow(hwnd);
        return;
    }
    // A window inside another program's window (the preview) is not
    // activated, which would be the host's business, but it takes the
    // keyboard focus: the host's top-level window becomes the active one.
    ShowWindow(hwnd, SW_SHOWNA);
    if (activate) SetFocus(hwnd);
}

void Win32Backend::show_window_state(WindowHandle window, TWindowState state) {
    WindowState* record = StateOf(window);
    if (!record) return;
    record->shown = true;
    HWND hwnd = ToHwnd(window);
    switch (state) {
    case wsMinimized:
        // The owned windows go first: one that is active (the splash of a
        // start minimized) hands the activation on while the icon is not
        // yet shown, so it goes to the next window and not to the icon.
        FollowOwner(hwnd, false);
        ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
        break;
    case wsMaximized:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        if (IsTopLevel(hwnd)) SetForegroundWindow(hwnd);
        break;
    case wsNormal:
        ShowWindow(hwnd, SW_SHOWNORMAL);
        if (IsTopLevel(hwnd)) SetForegroundWindow(hwnd);
        break;
    }
}

void Win32Backend::hide_window(WindowHandle window) {
    WindowState* state = StateOf(window);
    if (!state) return;
    state->shown = false;
    ShowWindow(ToHwnd(window), SW_HIDE);
}

void Win32Backend::activate_window(WindowHandle window) {
    if (!StateOf(window)) return;
    HWND hwnd = ToHwnd(window);
    if (IsTopLevel(hwnd)) SetForegroundWindow(hwnd);  // never the preview inside a host
}

bool Win32Backend::set_parent(WindowHandle window, WindowHandle parent) {
    HWND child = ToHwnd(window);
    HWND host = ToHwnd(parent);
    if (!StateOf(window) || !IsWindow(host)) return false;
    // The style stays WS_POPUP, which Windows accepts for a window with a
    // parent; positions are from then on relative to the host's client area.
    SetLastError(ERROR_SUCCESS);
    HWND previous = SetParent(child, host);
    return previous != nullptr || GetLastError() == ERROR_SUCCESS;
}

bool Win32Backend::get_window_rect(WindowHandle window, Rect& rect) {
    HWND hwnd = ToHwnd(window);
    RECT bounds{};
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &bounds)) return false;
    rect = RectFrom(bounds);
    return true;
}

// --- pointer ---

Point Win32Backend::cursor_pos() {
    POINT position{};
    if (!GetCursorPos(&position)) return {};
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

void Win32Backend::set_pointer_hidden(WindowHandle window, bool hidden) {
    // Takes effect with the next WM_SETCURSOR, which every pointer move brings.
    if (WindowState* state = StateOf(window)) state->pointer_hidden = hidden;
}

void Win32Backend::track_pointer_leave(WindowHandle window) {
    if (!StateOf(window)) return;
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof(request);
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = ToHwnd(window);
    TrackMouseEvent(&request);
}

void Win32Backend::capture_pointer(WindowHandle window) {
    if (StateOf(window)) SetCapture(ToHwnd(window));
}

void Win32Backend::release_pointer() { ReleaseCapture(); }

// --- drawing ---

void Win32Backend::present(WindowHandle window, const Bitmap& frame, const Rect& area) {
    if (!StateOf(window)) return;
    PresentFrame(ToHwnd(window), frame, area);
}

// --- system ---

Size Win32Backend::screen_size() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

int Win32Backend::density(WindowHandle window) { return density_.ForWindow(ToHwnd(window)); }

TColor Win32Backend::system_color(int index) {
    // A COLORREF is 0x00BBGGRR, the framework's TColor layout.
    return static_cast<TColor>(GetSysColor(index));
}

TimeMs Win32Backend::now() { return clock_.Now(); }

// The show command that whoever started us passed (a shortcut set to run
// maximized or minimized, `start /max`, `start /min`): the two that ask
// something of the main window.
TWindowState Win32Backend::requested_window_state() {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return wsNormal;
    if (startup.wShowWindow == SW_SHOWMAXIMIZED) return wsMaximized;
    if (startup.wShowWindow == SW_SHOWMINNOACTIVE) return wsMinimized;
    return wsNormal;
}

void Win32Backend::wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    for (;;) {
        DispatchQueuedMessages();
        if (!pending_.empty()) {
            std::move(pending_.begin(), pending_.end(), std::back_inserter(out));
            pending_.clear();
            return;
        }
        DWORD timeout = INFINITE;
        if (deadline) {
            const TimeMs left = *deadline - now();
            if (left <= 0) return;
            timeout = static_cast<DWORD>(std::min<TimeMs>(left, 0x7FFFFFFF));
        }
        // Sleeps until a message arrives (also one already seen by an earlier
        // peek) or the time is up; the loop then dispatches it.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void Win32Backend::report_error(const std::string& caption, const std::string& text) {
    const std::wstring wide_caption = WideFromUtf8(caption);
    const std::wstring wide_text = WideFromUtf8(text);
    // Topmost and brought forward, so it is seen above a full-screen window.
    MessageBoxW(nullptr, wide_text.c_str(), wide_caption.c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
}

std::string Win32Backend::command_line() { return Utf8FromWide(GetCommandLineW()); }

std::string Win32Backend::program_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);  // truncated: try again with more room
    }
}

// --- messages ---

LRESULT CALLBACK Win32Backend::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!backend) return DefWindowProcW(window, message, wparam, lparam);
    return backend->HandleMessage(window, message, wparam, lparam);
}

LRESULT Win32Backend::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (IsInputMessage(message)) {
        if (auto event = EventFromInput({window, message, wparam, lparam}, CurrentModifierKeys())) {
            pending_.push_back(*event);
            return 0;  // WM_SYSKEYDOWN included: no menu mode (see below)
        }
    }
    switch (message) {
    case WM_NCCREATE: windows_.emplace(window, WindowState{}); break;
    case WM_NCDESTROY:
        windows_.erase(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    case WM_DESTROY:
        // Not asked for by the framework: the host window we were placed
        // in went away (its children go with it), or someone closed us.
        if (destroying_ == 0) Queue(EventKind::Destroyed, window);
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // Alt and F10 are plain keys here: DefWindowProc would turn them
        // into menu mode (and Alt+F4 into a close request).
        return 0;
    case WM_MOUSELEAVE: Queue(EventKind::PointerLeave, window); return 0;
    case WM_SIZE: NoteSize(window, wparam); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_CLICKACTIVE) Queue(EventKind::Activated, window);
        break;
    case WM_ERASEBKGND: return 1;  // the next present covers the whole area
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        const Rect area = RectFrom(paint.rcPaint);
        EndPaint(window, &paint);
        if (!area.Empty()) {
            Queue(EventKind::Expose, window);
            pending_.back().area = area;
        }
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT) {
            const WindowState* state = StateOf(ToHandle(window));
            SetCursor(state && state->pointer_hidden ? nullptr : arrow_);
            return TRUE;
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Backend::Queue(EventKind kind, HWND window) {
    NativeEvent event;
    event.kind = kind;
    event.window = ToHandle(window);
    pending_.push_back(event);
}

void Win32Backend::NoteSize(HWND window, WPARAM kind) {
    WindowState* state = StateOf(ToHandle(window));
    if (!state || kind > SIZE_MAXIMIZED) return;  // SIZE_MAXSHOW, SIZE_MAXHIDE: about other windows
    const TWindowState now = kind == SIZE_MINIMIZED ? wsMinimized : kind == SIZE_MAXIMIZED ? wsMaximized : wsNormal;
    if (now == state->state) return;  // sizes the framework set itself come with its own state
    if (now == wsMinimized || state->state == wsMinimized) FollowOwner(window, now != wsMinimized);
    state->state = now;
    RECT r{};
    GetWindowRect(window, &r);  // no frame: the window is its client area
    if (!IsTopLevel(window)) MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    Queue(EventKind::StateChanged, window);
    pending_.back().state = now;
    pending_.back().area = RectFrom(r);
}

// Windows hides owned windows with their owner and brings back the ones it
// hid; Wine does so only when the user minimizes, and may bring back one
// that was hidden meanwhile. Here each follows what the framework asked.
void Win32Backend::FollowOwner(HWND owner, bool owner_shows) {
    for (const auto& [window, state] : windows_) {
        HWND up = GetWindow(window, GW_OWNER);
        while (up && up != owner) up = GetWindow(up, GW_OWNER);
        if (!up) continue;
        const bool show = owner_shows && state.shown;
        if (show != static_cast<bool>(IsWindowVisible(window))) ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
    }
}

Win32Backend::WindowState* Win32Backend::StateOf(WindowHandle window) {
    const auto found = windows_.find(ToHwnd(window));
    return found == windows_.end() ? nullptr : &found->second;
}

void Win32Backend::DispatchQueuedMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            Queue(EventKind::Shutdown, nullptr);
            continue;
        }
        // No TranslateMessage: the framework wants key presses, not characters.
        DispatchMessageW(&message);
    }
}

}  // namespace ui::win32
