#include "ui/backends/wayland/connection.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace ui::wayland {
namespace {

template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

constexpr wl_registry_listener kRegistryListener = {&DisplayConnection::Global, &DisplayConnection::GlobalRemove};

}  // namespace

base::Result<std::unique_ptr<DisplayConnection>> DisplayConnection::Open(const std::string& name) {
    wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (!display) {
        const char* shown = name.empty() ? std::getenv("WAYLAND_DISPLAY") : name.c_str();
        return base::make_error(std::string("cannot connect to the Wayland compositor '") +
                                (shown ? shown : "wayland-0") + "'");
    }
    std::unique_ptr<DisplayConnection> connection(new DisplayConnection(display));
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &kRegistryListener, connection.get());
    // The first round brings the globals, the second what the bound ones
    // tell at once (the outputs' scales and modes).
    if (!connection->Roundtrip() || !connection->Roundtrip())
        return base::make_error("the Wayland compositor ended the connection");
    if (!connection->compositor_ || !connection->subcompositor_ || !connection->shm_)
        return base::make_error("the Wayland compositor lacks wl_compositor, wl_subcompositor or wl_shm");
    if (!connection->layer_shell_ && !connection->wm_base_)
        return base::make_error("the Wayland compositor offers neither the layer shell nor xdg-shell");
    return connection;
}

DisplayConnection::~DisplayConnection() {
    for (const Output& output : outputs_) wl_output_destroy(output.output);
    if (seat_) wl_seat_destroy(seat_);
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (wm_base_) xdg_wm_base_destroy(wm_base_);
    if (layer_shell_) zwlr_layer_shell_v1_destroy(layer_shell_);
    if (shm_) wl_shm_destroy(shm_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool DisplayConnection::Roundtrip() { return !Lost() && wl_display_roundtrip(display_) >= 0; }

void DisplayConnection::Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
    auto* c = static_cast<DisplayConnection*>(self);
    const std::string_view what = interface;
    if (what == wl_compositor_interface.name && !c->compositor_) {
        c->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (what == wl_subcompositor_interface.name && !c->subcompositor_) {
        c->subcompositor_ = Bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, version, 1);
    } else if (what == wl_shm_interface.name && !c->shm_) {
        c->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (what == zwlr_layer_shell_v1_interface.name && !c->layer_shell_) {
        c->layer_shell_ = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
    } else if (what == xdg_wm_base_interface.name && !c->wm_base_) {
        c->wm_base_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        static constexpr xdg_wm_base_listener kPong = {
            [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};
        xdg_wm_base_add_listener(c->wm_base_, &kPong, nullptr);
    } else if (what == wp_viewporter_interface.name && !c->viewporter_) {
        c->viewporter_ = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (what == wl_seat_interface.name && !c->seat_) {
        c->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        static constexpr wl_seat_listener kSeatListener = {
            [](void* self, wl_seat*, std::uint32_t capabilities) {
                auto* connection = static_cast<DisplayConnection*>(self);
                connection->seat_capabilities_ = capabilities;
                if (connection->seat_listener_) connection->seat_listener_(capabilities);
            },
            [](void*, wl_seat*, const char*) {},
        };
        wl_seat_add_listener(c->seat_, &kSeatListener, c);
    } else if (what == wl_output_interface.name) {
        Output output;
        output.output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        output.name = name;
        static constexpr wl_output_listener kOutputListener = {
            [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
               const char*, std::int32_t) {},
            &DisplayConnection::OutputMode,
            [](void*, wl_output*) {},
            &DisplayConnection::OutputScale,
            nullptr,  // name and description: sent from version 4 on, not bound here
            nullptr,
        };
        wl_output_add_listener(output.output, &kOutputListener, c);
        c->outputs_.push_back(output);
    }
}

void DisplayConnection::GlobalRemove(void* self, wl_registry*, std::uint32_t name) {
    auto* c = static_cast<DisplayConnection*>(self);
    auto it = std::find_if(c->outputs_.begin(), c->outputs_.end(), [&](const Output& o) { return o.name == name; });
    if (it == c->outputs_.end()) return;
    wl_output_destroy(it->output);
    c->outputs_.erase(it);
}

void DisplayConnection::ListenToSeat(std::function<void(std::uint32_t capabilities)> listener) {
    seat_listener_ = std::move(listener);
    if (seat_listener_) seat_listener_(seat_capabilities_);
}

Output* DisplayConnection::MutableOutput(const wl_output* output) {
    auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const Output& o) { return o.output == output; });
    return it == outputs_.end() ? nullptr : &*it;
}

const Output* DisplayConnection::FindOutput(const wl_output* output) const {
    return const_cast<DisplayConnection*>(this)->MutableOutput(output);
}

void DisplayConnection::OutputScale(void* self, wl_output* output, std::int32_t factor) {
    if (Output* o = static_cast<DisplayConnection*>(self)->MutableOutput(output)) o->scale = std::max(1, factor);
}

void DisplayConnection::OutputMode(void* self, wl_output* output, std::uint32_t flags, std::int32_t width,
                                   std::int32_t height, std::int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    if (Output* o = static_cast<DisplayConnection*>(self)->MutableOutput(output)) {
        o->mode_width = width;
        o->mode_height = height;
    }
}

}  // namespace ui::wayland
