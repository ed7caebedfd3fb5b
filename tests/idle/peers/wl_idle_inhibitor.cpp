// A Wayland window that holds idle off, as a video player's does: an
// xdg-shell toplevel with a plain buffer and a zwp_idle_inhibitor_v1 on its
// surface, for ombrivel-idle's end-to-end tests. It prints "inhibiting"
// once the compositor has shown the window, and lets go (destroys the
// inhibitor and the window, and ends) at the end of its standard input.
// Any error is one line on standard error and exit status 1.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Puts up a small grey window with an idle inhibitor on its surface, then waits on standard input
// and the Wayland connection together. Client carries state from the listener callbacks to main:
// the registry callback fills its pointers, and the xdg_surface callback raises configured, which
// main awaits before it attaches a buffer. The callbacks run inside main's roundtrip and dispatch
// calls, on the same thread, so the state needs no lock.
constexpr int kSize = 64;

[[noreturn]] void Die(const char* message) {
    std::fprintf(stderr, "wl_idle_inhibitor: %s\n", message);
    std::exit(1);
}

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    zwp_idle_inhibit_manager_v1* inhibit_manager = nullptr;
    bool configured = false;
};

// Runs once per announced global, during main's first roundtrip. An interface the compositor does
// not announce leaves its pointer null, which main checks afterwards. Binding at version 1 keeps
// out events and rules of later versions.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* c = static_cast<Client*>(data);
    const std::string_view what = interface;
    if (what == wl_compositor_interface.name)
        c->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (what == wl_shm_interface.name)
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (what == xdg_wm_base_interface.name)
        c->wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (what == zwp_idle_inhibit_manager_v1_interface.name)
        c->inhibit_manager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
// A listener needs a function for each event that can arrive, since libwayland aborts on a null
// one; hence the empty handlers here and in kToplevel.
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry = {&Global, &GlobalRemove};

const xdg_wm_base_listener kWmBase = {
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};
// The acknowledgement has to go out before the commit that carries the first buffer; sending it
// here, before configured is set, guarantees that order.
const xdg_surface_listener kXdgSurface = {[](void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}};
// The suggested size and the close request are both ignored: the window stays 64 by 64, and a
// close from the compositor does not end the program.
const xdg_toplevel_listener kToplevel = {
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

wl_buffer* GreyBuffer(wl_shm* shm) {
    // Four bytes a pixel: 64 * 4 = 256 bytes a row, and 256 * 64 = 16384 bytes in all.
    const int stride = kSize * 4, bytes = stride * kSize;
    const int fd = memfd_create("wl_idle_inhibitor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, bytes) != 0) Die("no shared memory");
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) Die("no shared memory");
    std::memset(pixels, 0x80, bytes);
    munmap(pixels, bytes);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, bytes);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
    // request was queued, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) Die("no compositor");
    Client c;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    wl_display_roundtrip(display);
    if (!c.compositor || !c.shm || !c.wm_base) Die("the compositor lacks wl_compositor, wl_shm or xdg_wm_base");
    if (!c.inhibit_manager) Die("the compositor offers no zwp_idle_inhibit_manager_v1");
    xdg_wm_base_add_listener(c.wm_base, &kWmBase, nullptr);

    wl_surface* surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* xdg = xdg_wm_base_get_xdg_surface(c.wm_base, surface);
    xdg_surface_add_listener(xdg, &kXdgSurface, &c);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
    xdg_toplevel_set_title(toplevel, "wl_idle_inhibitor");
    // xdg-shell wants a first commit without a buffer; it prompts the configure event. Attaching a
    // buffer before that event is a protocol error.
    wl_surface_commit(surface);
    while (!c.configured)
        if (wl_display_dispatch(display) < 0) Die("the compositor ended the connection");
    wl_buffer* buffer = GreyBuffer(c.shm);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, kSize, kSize);
    zwp_idle_inhibitor_v1* inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(c.inhibit_manager, surface);
    wl_surface_commit(surface);
    // Waits until the compositor has handled the inhibitor and the commit, so the line printed
    // next does not come too early.
    if (wl_display_roundtrip(display) < 0) Die("the compositor ended the connection");
    std::printf("inhibiting\n");
    std::fflush(stdout);

    // Until the end of the input; the compositor's events are handled meanwhile.
    for (;;) {
        // Sends queued requests, such as a pong from the last dispatch, before poll can block
        // indefinitely.
        wl_display_flush(display);
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents & (POLLIN | POLLHUP)) {
            if (wl_display_dispatch(display) < 0) Die("the compositor ended the connection");
        }
        if (watched[0].revents & (POLLIN | POLLHUP)) {
            char byte;
            if (read(STDIN_FILENO, &byte, 1) <= 0) break;
        }
    }
    // Role objects go before what they are built on: toplevel, then xdg_surface, then wl_surface.
    // The roundtrip after them makes sure the compositor has handled the requests before the
    // disconnect.
    zwp_idle_inhibitor_v1_destroy(inhibitor);
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(xdg);
    wl_surface_destroy(surface);
    wl_buffer_destroy(buffer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
