// The Linux program: the X11 backend on the display named by DISPLAY, then
// the screensaver on it. Without a display there is nothing to show: one
// line says so and the program ends with status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "Ombrivel/ombrivel.h"
#include "ui/backends/x11/x11_backend.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    auto backend = ui::x11::X11Backend::Open(std::move(arguments));
    if (!backend) {
        std::fprintf(stderr, "ombrivel: %s\n", backend.error().message.c_str());
        return 1;
    }
    return RunOmbrivel(**backend);
}
