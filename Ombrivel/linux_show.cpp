// ombrivel: the show on Wayland or X11 (see backend_choice.h), ended by the
// user's input as on Windows, or by a termination signal. Without a window
// system to show on, one line says so and the program ends with status 1;
// a wrong OMBRIVEL_BACKEND ends it with status 2.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "Ombrivel/backend_choice.h"
#include "Ombrivel/linux_programs.h"
#include "Ombrivel/ombrivel.h"
#include "ui/backends/wayland/wayland_backend.h"
#include "ui/backends/x11/x11_backend.h"

namespace ombrivel {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

base::Result<std::unique_ptr<ui::Backend>> Open(WindowSystem system, const std::vector<std::string>& arguments,
                                                ui::posix::TerminationSignals& end_signals) {
    if (system == WindowSystem::Wayland) {
        ui::wayland::WaylandOptions options;
        options.end_signals = &end_signals;
        auto backend = ui::wayland::WaylandBackend::Open(arguments, options);
        if (!backend) return backend.error();
        return std::unique_ptr<ui::Backend>(std::move(backend).value());
    }
    ui::x11::X11Options options;
    options.end_signals = &end_signals;
    auto backend = ui::x11::X11Backend::Open(arguments, options);
    if (!backend) return backend.error();
    return std::unique_ptr<ui::Backend>(std::move(backend).value());
}

}  // namespace

int RunShow(const std::vector<std::string>& arguments, ui::posix::TerminationSignals& end_signals) {
    // The command line after the program name (a process may be started with none at all).
    const std::vector<std::string> options(arguments.empty() ? arguments.end() : arguments.begin() + 1,
                                           arguments.end());
    const auto plan = ChooseBackend(Variable("OMBRIVEL_BACKEND"), Variable("WAYLAND_DISPLAY"), options);
    if (!plan) {
        std::fprintf(stderr, "ombrivel: %s\n", plan.error().message.c_str());
        return 2;
    }
    std::string failures;
    for (WindowSystem system : plan->tries) {
        auto backend = Open(system, arguments, end_signals);
        if (end_signals.Came()) return 0;  // asked to end while the window system was opened
        if (backend) return RunOmbrivel(**backend);
        failures += (failures.empty() ? "" : "; ") + backend.error().message;
    }
    if (plan->preview) std::fprintf(stderr, "ombrivel: a preview needs X11: %s\n", failures.c_str());
    else std::fprintf(stderr, "ombrivel: %s\n", failures.c_str());
    return 1;
}

}  // namespace ombrivel
