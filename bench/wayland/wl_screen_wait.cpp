// wl_screen_wait: waits until a Wayland output shows a given picture, seen
// through wlroots' screencopy protocol (sway and its kind).
//
//   wl_screen_wait EXPECTED.png TIMEOUT_MS
//
// Copies the first output about every 10 ms and compares it with
// EXPECTED.png (the output's size in device pixels), without the pointer.
// Exit status 0 as soon as they match, 1 when TIMEOUT_MS passed without a
// match (the last difference is printed), 2 for bad arguments, files or a
// compositor without screencopy.
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include <wayland-client.h>

#include "screen_match.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace {

// Filled by Global() while main waits in its roundtrip. A pointer still null after that means the
// compositor did not announce the interface.
struct Globals {
    wl_shm* shm = nullptr;
    wl_output* output = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
};

// Called once for each object the compositor announces; name is the number to bind it by. The null
// checks keep the first of each kind, so a second output is ignored. Binding screencopy at version
// 1 also decides which frame events can arrive, see kFrameListener.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* g = static_cast<Globals*>(data);
    // As a string_view the name is compared by its characters; two char pointers would be compared
    // by address.
    const std::string_view what = interface;
    if (what == wl_shm_interface.name && !g->shm)
        g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (what == wl_output_interface.name && !g->output)
        g->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    else if (what == zwlr_screencopy_manager_v1_interface.name && !g->screencopy)
        g->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
}

// One copy of the output into shared memory.
struct Copy {
    wl_shm* shm = nullptr;
    void* pixels = nullptr;
    std::size_t bytes = 0;
    wl_buffer* buffer = nullptr;
    std::uint32_t width = 0, height = 0, stride = 0;
    bool y_invert = false;
    bool done = false, failed = false;

    ~Copy() {
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels) munmap(pixels, bytes);
    }
};

// The compositor states the format and size it wants. This makes a matching shared buffer and at
// once asks for the copy, which version 1 of the protocol allows as it sends no later event to
// wait for.
void Buffer(void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t format, std::uint32_t width,
            std::uint32_t height, std::uint32_t stride) {
    auto* c = static_cast<Copy*>(data);
    if (!c->buffer) {
        c->width = width;
        c->height = height;
        c->stride = stride;
        // The stride is in bytes and may exceed width * 4. With a stride of 7680 and 1080 rows
        // this is 8,294,400 bytes.
        c->bytes = std::size_t{stride} * height;
        // An anonymous file that the compositor can map too. It starts with length zero, so
        // ftruncate has to size it before it is used.
        const int fd = memfd_create("wl_screen_wait", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(c->bytes)) != 0) {
            c->failed = true;
            return;
        }
        c->pixels = mmap(nullptr, c->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        wl_shm_pool* pool = wl_shm_create_pool(c->shm, fd, static_cast<std::int32_t>(c->bytes));
        // The mapping does not need the descriptor, and libwayland has taken its own duplicate for
        // sending.
        close(fd);
        c->buffer =
            wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                      static_cast<std::int32_t>(stride), format);
        // The buffer keeps the pool's memory alive, so the pool object can go now.
        wl_shm_pool_destroy(pool);
    }
    zwlr_screencopy_frame_v1_copy(frame, c->buffer);
}

void Flags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
    static_cast<Copy*>(data)->y_invert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

// The arguments are the time of the copy, not needed here. The pixels are complete only once this
// event has come, so Capture reads them only when done is set.
void Ready(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
    static_cast<Copy*>(data)->done = true;
}

void Failed(void* data, zwlr_screencopy_frame_v1*) { static_cast<Copy*>(data)->failed = true; }

// The three null entries are for events added after protocol version 1. libwayland aborts when an
// event meets a null handler, so binding a higher version in Global() needs handlers here first.
constexpr zwlr_screencopy_frame_v1_listener kFrameListener = {&Buffer, &Flags,  &Ready, &Failed,
                                                              nullptr, nullptr, nullptr};

// The output now, as 0x00RRGGBB (the copy is XRGB8888 or ARGB8888).
bool Capture(wl_display* display, const Globals& g, ui::Bitmap& out) {
    // The listener holds this object's address, so it has to outlive the frame; the frame is
    // destroyed below before any return.
    Copy copy;
    copy.shm = g.shm;
    // The 0 leaves the pointer out of the picture.
    zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output(g.screencopy, 0, g.output);
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &copy);
    // Each dispatch blocks until events arrive and runs the handlers above. A lost connection
    // gives a negative result and leaves done false, so the capture counts as failed.
    while (!copy.done && !copy.failed)
        if (wl_display_dispatch(display) < 0) break;
    zwlr_screencopy_frame_v1_destroy(frame);
    if (!copy.done) return false;
    out = ui::Bitmap(static_cast<int>(copy.width), static_cast<int>(copy.height));
    for (int y = 0; y < out.height; ++y) {
        // An inverted copy has its bottom row first: with a height of 1080, row 0 of the result
        // comes from row 1079.
        const int from_row = copy.y_invert ? out.height - 1 - y : y;
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(copy.pixels) +
                                                                  std::size_t{copy.stride} * from_row);
        // Clears the top byte, which is alpha or undefined: 0xFF102030 becomes 0x00102030.
        for (int x = 0; x < out.width; ++x) out.Row(y)[x] = from[x] & 0x00FFFFFFu;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wl_screen_wait EXPECTED.png TIMEOUT_MS\n");
        return 2;
    }
    auto expected = screen_match::LoadPicture(argv[1]);
    if (!expected) {
        std::fprintf(stderr, "wl_screen_wait: %s: %s\n", argv[1], expected.error().message.c_str());
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wl_screen_wait: no Wayland compositor answers\n");
        return 2;
    }
    Globals globals;
    static constexpr wl_registry_listener kRegistry = {&Global, [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &globals);
    // Waits until the compositor has handled the registry request, by which time Global() has run
    // for the objects it offers.
    wl_display_roundtrip(display);
    if (!globals.shm || !globals.output || !globals.screencopy) {
        std::fprintf(stderr, "wl_screen_wait: the compositor offers no screencopy of an output\n");
        return 2;
    }
    // Counted from here, so loading the picture and connecting do not use up the timeout.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stol(argv[2]));
    screen_match::Report report;
    ui::Bitmap screen;
    for (;;) {
        // A failed copy ends the program at once and is not tried again until the deadline.
        if (!Capture(display, globals, screen)) {
            std::fprintf(stderr, "wl_screen_wait: the output could not be copied\n");
            return 2;
        }
        report = screen_match::Compare(screen, *expected, {}, 0);
        if (report.Matches()) return 0;
        // Tested after the comparison, so even a timeout of 0 compares one picture, and report
        // holds the last difference for the message below.
        if (std::chrono::steady_clock::now() >= give_up) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "wl_screen_wait: no match: %ld pixels differ (%s)\n", report.mismatches, report.first.c_str());
    return 1;
}
