// The program's start-up, written once for every backend: each platform's
// entry point (main, WinMain, the scenario runner) makes its backend and
// calls RunOmbrivel with it.
#pragma once

#include "ui/backend.h"

namespace ui {
class Observer;
}

// Runs the screensaver on `backend` until it ends; returns the exit status.
int RunOmbrivel(ui::Backend& backend, ui::Observer* observer = nullptr);
