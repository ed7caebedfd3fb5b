// The program's start-up, written once for every backend: each platform's
// entry point (main, WinMain, the scenario runner) makes its backend and
// calls RunOmbrivel with it.
#pragma once

#include "ui/backend.h"

namespace ui {
class Observer;
}

// How the show fits the screen it is given.
enum class ShowFit {
    AsCreated,     // as the slideshow window's creation handler placed it (the program)
    FollowScreen,  // the slideshow window maximized and its slides filling it, whatever size the
                   // screen takes later (a screensaver daemon's window, which can be resized)
};

// Runs the screensaver on `backend` until it ends; returns the exit status.
int RunOmbrivel(ui::Backend& backend, ui::Observer* observer = nullptr, ShowFit fit = ShowFit::AsCreated);
