// preview_host: plays the part of the screensaver settings dialog for the
// preview, under Wine in the end-to-end tests.
//
//   preview_host SAVER.scr [SLOWNESS]
//
// Makes a host window (the dialog's 152 x 112 preview box, a child of a
// small frame window), starts the saver with "/p" and the host's handle,
// and checks, each step bounded in time:
//   1. the saver's window becomes a child of the host at 0, 0 with its size;
//   2. key presses while its splash still covers the screen end nothing
//      (the preview has the keyboard, not the splash);
//   3. once the splash has gone, pointer moves, clicks and key presses over
//      it end nothing;
//   4. destroying the host ends the saver with exit status 0.
// SLOWNESS (a whole number, default 1) multiplies every time bound, for a
// saver run under emulation.
// Prints what it finds; exits 0 when every check holds, 1 otherwise.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr int kHostWidth = 152;
constexpr int kHostHeight = 112;
constexpr DWORD kAppearWithinMs = 20000;
constexpr DWORD kInputSettleMs = 2000;
constexpr DWORD kExitWithinMs = 10000;
DWORD slowness = 1;

struct Process {
    PROCESS_INFORMATION info{};
    ~Process() {
        if (info.hProcess) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 99);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
};

bool Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    std::fflush(stdout);
    return false;
}

// Runs this thread's messages (the saver's SetParent and the host's
// destruction need them answered) until `process` ends or `ms` have passed.
// True when the process ended.
bool PumpUntilExit(HANDLE process, DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        const DWORD result =
            MsgWaitForMultipleObjects(1, &process, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) return true;
    }
}

struct ChildSearch {
    DWORD process_id;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ChildSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process_id) search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> SaverChildrenOf(HWND host, DWORD process_id) {
    ChildSearch search{process_id, {}};
    EnumChildWindows(host, &CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectVisibleTopLevel(HWND window, LPARAM context) {
    if (IsWindowVisible(window)) CollectChild(window, context);
    return TRUE;
}

// The saver's windows that show on the desktop: its splash, for a second.
bool SaverShowsOnDesktop(DWORD process_id) {
    ChildSearch search{process_id, {}};
    EnumWindows(&CollectVisibleTopLevel, reinterpret_cast<LPARAM>(&search));
    return !search.found.empty();
}

RECT RectRelativeTo(HWND window, HWND host) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void SendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        INPUT press{}, release{};
        press.type = release.type = INPUT_KEYBOARD;
        press.ki.wVk = release.ki.wVk = key;
        release.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(press);
        inputs.push_back(release);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendPointerAndKeys(HWND preview) {
    RECT r{};
    GetWindowRect(preview, &r);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    SetCursorPos(cx, cy);
    std::vector<INPUT> inputs;
    for (int step = 1; step <= 30; ++step) {
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;
        move.mi.dx = step % 2 ? 2 : -1;
        move.mi.dy = 1;
        inputs.push_back(move);
    }
    INPUT down{}, up{};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    inputs.push_back(down);
    inputs.push_back(up);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    SendKeys({'A', VK_MENU, VK_F10, VK_ESCAPE, VK_SPACE});
    // The same straight to the window, whichever window the system gives
    // the keyboard to.
    PostMessageW(preview, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    PostMessageW(preview, WM_MOUSEMOVE, 0, MAKELPARAM(140, 100));
    PostMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PostMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    PostMessageW(preview, WM_KEYDOWN, 'A', 1);
    PostMessageW(preview, WM_SYSKEYDOWN, VK_MENU, 0x20000001);
    PostMessageW(preview, WM_SYSKEYDOWN, VK_F10, 0x20000001);
}

bool Run(const std::wstring& saver) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND frame = CreateWindowExW(0, L"STATIC", L"Screen Saver Settings", WS_POPUP | WS_VISIBLE | WS_BORDER, 60, 60, 280,
                                 220, nullptr, nullptr, instance, nullptr);
    HWND host = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, 40, 30, kHostWidth, kHostHeight, frame,
                                nullptr, instance, nullptr);
    if (!frame || !host) return Fail("cannot create the host window");
    std::printf("host window %llu, %d x %d\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host)),
                kHostWidth, kHostHeight);

    std::wstring command = L"\"" + saver + L"\" /p " + std::to_wstring(reinterpret_cast<UINT_PTR>(host));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    Process saver_process;
    if (!CreateProcessW(saver.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &saver_process.info)) {
        return Fail("cannot start the saver");
    }

    // 1. The saver's window inside the host, at 0, 0 with the host's size.
    HWND preview = nullptr;
    const ULONGLONG give_up = GetTickCount64() + kAppearWithinMs * slowness;
    while (!preview && GetTickCount64() < give_up) {
        if (PumpUntilExit(saver_process.info.hProcess, 50)) return Fail("the saver ended before its window appeared");
        for (HWND child : SaverChildrenOf(host, saver_process.info.dwProcessId)) {
            const RECT r = RectRelativeTo(child, host);
            if (r.left == 0 && r.top == 0 && r.right == kHostWidth && r.bottom == kHostHeight && IsWindowVisible(child))
                preview = child;
        }
    }
    if (!preview) {
        for (HWND child : SaverChildrenOf(host, saver_process.info.dwProcessId)) {
            const RECT r = RectRelativeTo(child, host);
            std::printf("saver child %p at %ld,%ld-%ld,%ld visible=%d\n", static_cast<void*>(child), r.left, r.top,
                        r.right, r.bottom, IsWindowVisible(child) ? 1 : 0);
        }
        return Fail("no visible saver window at 0, 0 with the host's size inside the host");
    }
    const RECT placed = RectRelativeTo(preview, host);
    std::printf("preview window %llu: parent is the host: %s; at %ld,%ld size %ld x %ld\n",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(preview)),
                GetAncestor(preview, GA_PARENT) == host ? "yes" : "no", placed.left, placed.top,
                placed.right - placed.left, placed.bottom - placed.top);
    if (GetAncestor(preview, GA_PARENT) != host) return Fail("the preview's parent is not the host");

    // 2. Keys during the splash's second end nothing.
    if (SaverShowsOnDesktop(saver_process.info.dwProcessId)) {
        SendKeys({'A', VK_ESCAPE});
        if (PumpUntilExit(saver_process.info.hProcess, 300 * slowness))
            return Fail("a key pressed during the splash ended the preview");
        std::printf("keys pressed while the splash showed: still running\n");
    } else {
        std::printf("the splash had gone before keys could be pressed during it\n");
    }

    // 3. Input over it ends nothing. Not while the splash covers the screen:
    //    a click would land on the splash, and a key after it ends the saver.
    const ULONGLONG splash_gone_by = GetTickCount64() + kAppearWithinMs * slowness;
    while (SaverShowsOnDesktop(saver_process.info.dwProcessId)) {
        if (GetTickCount64() >= splash_gone_by) return Fail("the saver's splash never went away");
        if (PumpUntilExit(saver_process.info.hProcess, 50)) return Fail("the saver ended during its splash");
    }
    SetForegroundWindow(frame);
    SendPointerAndKeys(preview);
    if (PumpUntilExit(saver_process.info.hProcess, kInputSettleMs * slowness))
        return Fail("input over the preview ended the saver");
    if (!IsWindow(preview)) return Fail("the preview window went away after input");
    std::printf("after pointer moves, a click and key presses over it: still running\n");

    // 4. The host goes away: the saver ends with status 0.
    DestroyWindow(host);
    if (!PumpUntilExit(saver_process.info.hProcess, kExitWithinMs * slowness))
        return Fail("the saver did not end after the host went away");
    DWORD status = 1;
    GetExitCodeProcess(saver_process.info.hProcess, &status);
    std::printf("host destroyed: the saver ended with status %lu\n", status);
    DestroyWindow(frame);
    if (status != 0) return Fail("the saver's exit status is not 0");
    return true;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 2 || count > 3 || (count == 3 && _wtoi(args[2]) < 1)) {
        std::printf("usage: preview_host SAVER.scr [SLOWNESS]\n");
        return 2;
    }
    const std::wstring saver = args[1];
    if (count == 3) slowness = static_cast<DWORD>(_wtoi(args[2]));
    LocalFree(args);
    const bool passed = Run(saver);
    std::printf(passed ? "preview host: every check held\n" : "preview host: failed\n");
    return passed ? 0 : 1;
}
