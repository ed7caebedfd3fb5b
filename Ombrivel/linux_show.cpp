// ombrivel: the show on Wayland or X11 (see backend_choice.h), ended by the
// user's input as on Windows, or by a termination signal. Without a window
// system to show on, one line says so and the program ends with status 1;
// so does a show the window system ends for a fault (a request it refused,
// memory for a frame it could not have); a wrong OMBRIVEL_BACKEND ends it
// with status 2 (--help and --version are answered before: main_linux.cpp,
// gnu_questions.h). A second show on a display where one runs ends at once,
// with status 0 (show_lock.h); a preview is not a show and takes no lock.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "Ombrivel/backend_choice.h"
#include "Ombrivel/linux_programs.h"
#include "Ombrivel/ombrivel.h"
#include "Ombrivel/show_lock.h"
#include "Unit5/Unit5.h"
#include "ui/backends/wayland/wayland_backend.h"
#include "ui/backends/x11/x11_backend.h"

namespace ombrivel {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

base::Result<std::unique_ptr<ui::posix::UnixBackend>> Open(WindowSystem system,
                                                           const std::vector<std::string>& arguments,
                                                           ui::posix::TerminationSignals& end_signals,
                                                           const std::function<bool()>& claim) {
    if (system == WindowSystem::Wayland) {
        ui::wayland::WaylandOptions options;
        options.end_signals = &end_signals;
        options.claim = claim;
        auto backend = ui::wayland::WaylandBackend::Open(arguments, options);
        if (!backend) return backend.error();
        return std::unique_ptr<ui::posix::UnixBackend>(std::move(backend).value());
    }
    ui::x11::X11Options options;
    options.end_signals = &end_signals;
    options.claim = claim;
    auto backend = ui::x11::X11Backend::Open(arguments, options);
    if (!backend) return backend.error();
    return std::unique_ptr<ui::posix::UnixBackend>(std::move(backend).value());
}

// A preview's host that names no window ends the preview as it always
// has (at once, status 0); one line says why.
void SayWhenNoHost(ui::posix::UnixBackend& backend, const std::vector<std::string>& options) {
    const std::string handle = options.size() > 1 ? options[1] : std::string();
    // The handle read as the preview itself reads it (TForm5::PreviewInHost).
    const auto host = static_cast<ui::WindowHandle>(static_cast<std::intptr_t>(_StrToInt(handle)));
    ui::Rect bounds{};
    if (!backend.get_window_rect(host, bounds))
        std::fprintf(stderr, "ombrivel: no window 0x%lx on the display (/p %s): nothing to preview in\n",
                     static_cast<unsigned long>(host), handle.c_str());
}

// The show on `backend` until it ends; 1, with one line, when the window
// system ended it for a fault.
int Show(ui::posix::UnixBackend& backend) {
    const int status = RunOmbrivel(backend);
    if (const auto fault = backend.Fault()) {
        std::fprintf(stderr, "ombrivel: %s\n", fault->c_str());
        return 1;
    }
    return status;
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
    // The show's lock, for the display that answered, before the screen is
    // taken; a preview is not a show and takes none.
    std::optional<RuntimeLock> lock;
    bool shown_elsewhere = false;
    std::string failures;
    for (WindowSystem system : plan->tries) {
        const auto claim = [&] {
            if (plan->preview) return true;
            const std::string display =
                system == WindowSystem::Wayland
                    ? WaylandDisplayKey(Variable("WAYLAND_DISPLAY"), Variable("XDG_RUNTIME_DIR"))
                    : X11DisplayKey(Variable("DISPLAY"), ThisHost());
            lock = TakeShowLock(Variable("XDG_RUNTIME_DIR"), display);
            shown_elsewhere = lock->state() == RuntimeLock::State::HeldElsewhere;
            return !shown_elsewhere;
        };
        auto backend = Open(system, arguments, end_signals, claim);
        if (end_signals.Came()) return 0;  // asked to end while the window system was opened
        if (shown_elsewhere) return 0;     // the show on this display runs already
        if (!backend) {
            failures += (failures.empty() ? "" : "; ") + backend.error().message;
            continue;
        }
        if (plan->preview) SayWhenNoHost(**backend, options);
        return Show(**backend);
    }
    if (plan->preview) std::fprintf(stderr, "ombrivel: a preview needs X11: %s\n", failures.c_str());
    else std::fprintf(stderr, "ombrivel: %s\n", failures.c_str());
    return 1;
}

}  // namespace ombrivel
