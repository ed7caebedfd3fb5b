// start_with: starts a program with a show command, as a shortcut set to
// "Run: Maximized" or `start /min` does, for the end-to-end tests.
//
//   start_with SHOW PROGRAM [ARGS...]
//
// SHOW is the STARTUPINFO show command as a number (3: maximized, 7:
// minimized without activation). Prints "idle" once the program has made
// its start and waits for input (WaitForInputIdle: its first look into an
// empty message queue), "ended" if it ended before that. Waits for the
// program and exits with its exit status; 2 for bad arguments, 3 when it
// cannot be started.
#include <cstdio>
#include <string>

#include <windows.h>

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3 || _wtoi(args[1]) < 0 || _wtoi(args[1]) > 11) {
        std::printf("usage: start_with SHOW PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring command;
    for (int i = 2; i < count; ++i) command += (i > 2 ? L" \"" : L"\"") + std::wstring(args[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(_wtoi(args[1]));
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(args[2], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("start_with: cannot start the program (error %lu)\n", GetLastError());
        return 3;
    }
    LocalFree(args);
    // Returns when the program is idle or has ended, whichever comes first.
    WaitForInputIdle(process.hProcess, INFINITE);
    std::printf("%s\n", WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 ? "ended" : "idle");
    std::fflush(stdout);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
