// The Wayland backend against a small compositor in the test process
// (fixture/test_compositor.h): what no compositor here sends on demand.
// Each test opens the real backend, drives the compositor's side and
// checks what the backend hands the core, and what the compositor got.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/wayland/fixture/test_compositor.h"
#include "ui/backends/posix/termination_signals.h"
#include "ui/backends/wayland/wayland_backend.h"
#include "ui/keys.h"

namespace ui::wayland {
namespace {

using wltest::CompositorConfig;
using wltest::OutputConfig;
using wltest::Scene;
using wltest::SurfaceRecord;
using wltest::TestCompositor;

constexpr std::uint32_t kFill = 0x00336699;

std::unique_ptr<WaylandBackend> OpenOn(const TestCompositor& compositor, const WaylandOptions& options = {}) {
    auto opened = WaylandBackend::Open({"wayland_backend_compositor_test"}, options, compositor.SocketPath());
    EXPECT_TRUE(opened) << opened.error().message;
    return opened ? std::move(opened).value() : nullptr;
}

// A window over the whole screen, shown, activated and presented: the
// slideshow window as the show has it.
WindowHandle ShowFullScreenWindow(WaylandBackend& backend) {
    const Size screen = backend.screen_size();
    NativeWindowParams params;
    params.bounds = Rect::XYWH(0, 0, screen.width, screen.height);
    const WindowHandle window = backend.create_window(params);
    backend.show_window(window, true);
    const Bitmap frame(screen.width, screen.height, kFill);
    backend.present(window, frame, frame.Area());
    return window;
}

// What the backend hands out until one event satisfies `wanted` (the
// events so far, that one last) or `limit_ms` of real time pass.
std::vector<NativeEvent> EventsUntil(WaylandBackend& backend, const std::function<bool(const NativeEvent&)>& wanted,
                                     TimeMs limit_ms = 3000) {
    std::vector<NativeEvent> seen;
    const TimeMs end = backend.now() + limit_ms;
    while (backend.now() < end) {
        std::vector<NativeEvent> out;
        backend.wait_events(end, out);
        for (const NativeEvent& e : out) {
            seen.push_back(e);
            if (wanted(e)) return seen;
        }
    }
    return seen;
}

std::function<bool(const NativeEvent&)> Kind(EventKind kind) {
    return [kind](const NativeEvent& e) { return e.kind == kind; };
}

bool Saw(const std::vector<NativeEvent>& events, EventKind kind) {
    for (const NativeEvent& e : events)
        if (e.kind == kind) return true;
    return false;
}

std::vector<Point> Moves(const std::vector<NativeEvent>& events) {
    std::vector<Point> moves;
    for (const NativeEvent& e : events)
        if (e.kind == EventKind::PointerMove) moves.push_back(e.position);
    return moves;
}

// The window's subsurface, as the compositor has it now.
SurfaceRecord WindowSurface(const Scene& scene) {
    const SurfaceRecord* stage = scene.Stage();
    if (!stage) return {};
    const auto windows = scene.Subsurfaces(stage->id);
    return windows.empty() ? SurfaceRecord{} : windows.back();
}

// Lets the backend send what it has and read what came, for `ms`.
void Settle(WaylandBackend& backend, TimeMs ms = 100) {
    EventsUntil(
        backend, [](const NativeEvent&) { return false; }, ms);
}

// Whether the thread `tid` comes to block in poll() within two seconds
// (its system call as the kernel shows it).
bool BlockedInPoll(const std::atomic<pid_t>& tid) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        if (const pid_t id = tid.load()) {
            std::ifstream file("/proc/self/task/" + std::to_string(id) + "/syscall");
            long number = -1;
            if (file >> number && (number == SYS_poll || number == SYS_ppoll)) return true;
        }
        std::this_thread::yield();
    }
    return false;
}

// --- scale ---

struct ScaleCase {
    const char* what;
    OutputConfig output;
    bool fractional_manager;
    Size screen;
    int dpi;
    int buffer_scale;
    Size destination;  // the window's viewport destination; -1 x -1: none
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }

class ScaleTest : public testing::TestWithParam<ScaleCase> {};

// The show is drawn at the output's device pixels: each frame pixel is one
// buffer pixel, shown by the buffer scale at whole scales and through a
// viewport at fractional ones.
TEST_P(ScaleTest, TheShowIsDrawnAtTheOutputsDevicePixels) {
    const ScaleCase& c = GetParam();
    CompositorConfig config;
    config.outputs = {c.output};
    config.fractional_scale = c.fractional_manager;
    TestCompositor compositor(config);
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->screen_size(), c.screen);
    EXPECT_EQ(backend->density(0), c.dpi);
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    ASSERT_TRUE(compositor.WaitFor([&](const Scene& scene) { return WindowSurface(scene).has_buffer; }));
    compositor.Do([&](Scene& scene) {
        const SurfaceRecord window = WindowSurface(scene);
        EXPECT_EQ(window.buffer_width, c.screen.width);
        EXPECT_EQ(window.buffer_height, c.screen.height);
        EXPECT_EQ(window.buffer_scale, c.buffer_scale);
        EXPECT_EQ(window.viewport.destination_width, c.destination.width);
        EXPECT_EQ(window.viewport.destination_height, c.destination.height);
        EXPECT_EQ(scene.ReadPixel(window.id, c.screen.width - 1, c.screen.height - 1), 0xFF000000u | kFill);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Wayland, ScaleTest,
    testing::Values(ScaleCase{"Scale1", {"A", 1280, 720, 1, 0}, false, {1280, 720}, 96, 1, {-1, -1}},
                    ScaleCase{"Scale2", {"A", 2560, 1440, 2, 0}, false, {2560, 1440}, 192, 2, {-1, -1}},
                    ScaleCase{"Scale2Offered", {"A", 2560, 1440, 2, 240}, true, {2560, 1440}, 192, 2, {-1, -1}},
                    ScaleCase{"Scale150", {"A", 1920, 1080, 2, 180}, true, {1920, 1080}, 144, 1, {1280, 720}},
                    ScaleCase{"Scale125", {"A", 1600, 900, 2, 150}, true, {1600, 900}, 120, 1, {1280, 720}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.what); });

// With two outputs the start waits for the compositor to say which one the
// show is on, however late it says it (here after five round trips of the
// client's, or 0.3 s), and takes that one's scale.
TEST(WaylandScale, TheStartWaitsForTheOutputTheShowIsOn) {
    CompositorConfig config;
    config.outputs = {{"Plain", 1280, 720, 1, 0}, {"HiDPI", 2560, 1440, 2, 0}};
    config.enter_on_first_buffer = false;
    TestCompositor compositor(config);
    std::unique_ptr<WaylandBackend> backend;
    std::thread opening([&] { backend = OpenOn(compositor); });
    int syncs = 0;
    const bool shown = compositor.WaitFor([&](const Scene& scene) {
        syncs = scene.Count("wl_display.sync");
        return scene.Stage() && scene.Stage()->has_buffer;
    });
    compositor.WaitFor([&](const Scene& scene) { return scene.Count("wl_display.sync") >= syncs + 5; },
                       std::chrono::milliseconds(300));
    compositor.Do([](Scene& scene) {
        if (scene.Stage()) scene.Enter(scene.Stage()->id, 1);
    });
    opening.join();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->screen_size(), (Size{2560, 1440}));
    EXPECT_EQ(backend->density(0), 192);
}

// The bytes the compositor sent that the backend has not read yet.
int Unread(const WaylandBackend& backend) {
    int bytes = -1;
    return ioctl(backend.ConnectionFd(), FIONREAD, &bytes) == 0 ? bytes : -1;
}

// The start is the one wait for the scale: a compositor that withholds it
// is waited for there, and later the screen, the density, the pointer and
// a new window are answered from what is known, without reading what the
// compositor has sent since (the run loop takes that up).
TEST(WaylandScale, AfterTheStartTheCoreIsAnsweredWithoutReadingTheCompositor) {
    CompositorConfig config;
    config.outputs = {{"Plain", 1280, 720, 1, 0}, {"HiDPI", 2560, 1440, 2, 0}};
    config.enter_on_first_buffer = false;
    TestCompositor compositor(config);
    WaylandOptions options;
    options.scale_limit_ms = 50;
    auto backend = OpenOn(compositor, options);
    ASSERT_TRUE(backend);
    compositor.Do([](Scene& scene) { EXPECT_TRUE(scene.Enter(scene.Stage()->id, 1)); });
    const int unread = Unread(*backend);
    ASSERT_GT(unread, 0);
    EXPECT_EQ(backend->screen_size(), (Size{1280, 720}));
    EXPECT_EQ(backend->density(0), 96);
    EXPECT_EQ(backend->cursor_pos(), (Point{640, 360}));
    NativeWindowParams params;
    params.bounds = Rect::XYWH(0, 0, 1280, 720);
    EXPECT_NE(backend->create_window(params), 0u);
    EXPECT_EQ(Unread(*backend), unread);
}

// A compositor of wl_surface version 6 says the buffer scale it prefers
// for the show: the start takes it, on no output entered yet and with two
// to choose from, at once rather than after the wait's limit.
TEST(WaylandScale, ThePreferredBufferScaleIsTheShowsScale) {
    if (wl_compositor_interface.version < 6) GTEST_SKIP() << "libwayland before 1.22 has no wl_surface version 6";
    CompositorConfig config;
    config.outputs = {{"Plain", 1280, 720, 1, 0}, {"HiDPI", 2560, 1440, 2, 0}};
    config.enter_on_first_buffer = false;
    config.compositor_version = 6;
    TestCompositor compositor(config);
    WaylandOptions options;
    options.scale_limit_ms = 5000;
    std::unique_ptr<WaylandBackend> backend;
    std::thread opening([&] { backend = OpenOn(compositor, options); });
    const bool shown =
        compositor.WaitFor([](const Scene& scene) { return scene.Stage() && scene.Stage()->has_buffer; });
    bool said = false;
    compositor.Do([&](Scene& scene) { said = scene.Stage() && scene.SetPreferredBufferScale(scene.Stage()->id, 2); });
    opening.join();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(said);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->screen_size(), (Size{2560, 1440}));
    EXPECT_EQ(backend->density(0), 192);
}

// Scale 1 to 2 on the same 1280 x 720 output: the window's buffer stays
// pixel for pixel (now at buffer scale 2), and pointer positions follow,
// so the zone round the pointer stays 30 device pixels wide.
TEST(WaylandScale, AScaleChangeDuringTheShowKeepsThePictureAndThePointerTogether) {
    TestCompositor compositor;
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    const WindowHandle window = ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) {
        scene.SetOutputScale(0, 2);
        scene.Configure(scene.Stage()->id, 640, 360);
    });
    Settle(*backend);
    ASSERT_TRUE(compositor.WaitFor([](const Scene& scene) { return WindowSurface(scene).buffer_scale == 2; }));
    EXPECT_EQ(backend->screen_size(), (Size{1280, 720}));
    compositor.Do([](Scene& scene) {
        const SurfaceRecord surface = WindowSurface(scene);
        EXPECT_EQ(surface.buffer_width, 1280);
        EXPECT_EQ(surface.x, 0);
        EXPECT_EQ(scene.ReadPixel(surface.id, 1279, 719), 0xFF000000u | kFill);
        scene.PointerEnter(surface.id, 320.5, 180);
    });
    const auto events = EventsUntil(*backend, Kind(EventKind::PointerMove));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().window, window);
    EXPECT_EQ(events.back().position, (Point{641, 360}));
}

// The output's mode doubles with its scale: the screen stays what the show
// got, the compositor scales the kept frames over the output (a viewport),
// and pointer positions stay on the frame's pixels.
TEST(WaylandScale, AChangeOfTheOutputsDeviceSizeScalesTheKeptFrames) {
    TestCompositor compositor;
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) {
        scene.SetOutputMode(0, 2560, 1440);
        scene.SetOutputScale(0, 2);
        scene.Configure(scene.Stage()->id, 1280, 720);
    });
    Settle(*backend);
    EXPECT_EQ(backend->screen_size(), (Size{1280, 720}));
    ASSERT_TRUE(
        compositor.WaitFor([](const Scene& scene) { return WindowSurface(scene).viewport.destination_width == 1280; }));
    compositor.Do([](Scene& scene) {
        const SurfaceRecord surface = WindowSurface(scene);
        EXPECT_EQ(surface.buffer_width, 1280);
        EXPECT_EQ(surface.buffer_scale, 1);
        scene.PointerEnter(surface.id, 640, 360);
    });
    const auto events = EventsUntil(*backend, Kind(EventKind::PointerMove));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().position, (Point{640, 360}));
}

// --- the start and the loop ---

TEST(WaylandStart, ACompositorThatNeverAnswersEndsTheStartWithOneLine) {
    CompositorConfig config;
    config.answers = false;
    TestCompositor compositor(config);
    WaylandOptions options;
    options.answer_limit_ms = 200;
    auto opened = WaylandBackend::Open({"test"}, options, compositor.SocketPath());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "the Wayland compositor did not answer within 0.2 s (waiting for its globals)");
}

TEST(WaylandStart, ASignalEndsAWaitForTheCompositorAtOnce) {
    CompositorConfig config;
    config.answers = false;
    TestCompositor compositor(config);
    posix::TerminationSignals signals;
    WaylandOptions options;
    options.end_signals = &signals;
    options.answer_limit_ms = 60000;
    raise(SIGTERM);
    auto opened = WaylandBackend::Open({"test"}, options, compositor.SocketPath());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "asked to end while waiting for the Wayland compositor");
}

// Every buffer held: the area waits, and once the compositor lets one go
// the backend asks the core to present it again; that request comes out of
// the same wait, not after the run loop's deadline.
TEST(WaylandLoop, AFrameHeldBackByBusyBuffersIsAskedForAgainAtOnce) {
    CompositorConfig config;
    config.release = CompositorConfig::Release::Never;
    TestCompositor compositor(config);
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    const WindowHandle window = ShowFullScreenWindow(*backend);
    const Bitmap frame(1280, 720, kFill);
    for (int i = 0; i < 4; ++i) backend->present(window, frame, Rect::XYWH(0, i, 10, 1));  // the fifth buffer waits
    Settle(*backend);
    compositor.Do([](Scene& scene) { EXPECT_TRUE(scene.ReleaseHeld(WindowSurface(scene).id)); });
    // One wait of the run loop's: the request comes out of it, before its deadline.
    const TimeMs deadline = backend->now() + 3000;
    std::vector<NativeEvent> out;
    while (out.empty() && backend->now() < deadline) backend->wait_events(deadline, out);
    EXPECT_LT(backend->now(), deadline);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::Expose);
    EXPECT_EQ(out[0].area, Rect::XYWH(0, 3, 10, 1));
}

// A compositor slow to read fills the socket: what could not be sent goes
// as soon as the socket takes more, not at the next event or deadline.
TEST(WaylandLoop, RequestsTheSocketCouldNotTakeGoAsSoonAsItCan) {
    TestCompositor compositor;
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    const WindowHandle window = ShowFullScreenWindow(*backend);
    Settle(*backend);
    const int smallest = 1;
    ASSERT_EQ(setsockopt(backend->ConnectionFd(), SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest), 0);
    int commits_before = 0;
    compositor.Do([&](Scene& scene) { commits_before = scene.Count("wl_surface.commit"); });
    compositor.PauseReading();
    constexpr int kCycles = 15;  // each flushes two commits; well within libwayland's own buffer
    for (int i = 0; i < kCycles; ++i) {
        backend->hide_window(window);
        backend->show_window(window, true);
    }
    const int expected = commits_before + 2 * kCycles;
    // The compositor keeps what it answers to itself: only the socket
    // taking more can wake the backend, not an event coming in.
    compositor.HoldEvents();
    // The backend waits while the socket is still full, so its first
    // flush can send nothing; then the compositor reads again.
    std::atomic<pid_t> waiter{0};
    std::thread waiting([&] {
        waiter = gettid();
        std::vector<NativeEvent> out;
        backend->wait_events(backend->now() + 1500, out);
    });
    const bool waited = BlockedInPoll(waiter);
    compositor.ResumeReading();
    auto all_came = [&](const Scene& scene) { return scene.Count("wl_surface.commit") >= expected; };
    const bool came = compositor.WaitFor(all_came, std::chrono::seconds(1));
    waiting.join();
    compositor.SendEvents();
    ASSERT_TRUE(waited) << "the backend never waited";
    EXPECT_TRUE(came) << "what the socket could not take waited for the deadline";
}

// --- faults: one line and the end, never a show that cannot be seen ---

TEST(WaylandFault, AProtocolErrorEndsTheShowAndSaysWhich) {
    TestCompositor compositor;
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    EXPECT_FALSE(backend->Fault());
    compositor.Do([](Scene& scene) { scene.PostError(WindowSurface(scene).id, 2, "buffer refused"); });
    const auto events = EventsUntil(*backend, Kind(EventKind::Shutdown));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::Shutdown);
    EXPECT_EQ(backend->Fault(),
              "the Wayland compositor ended the connection for an error in a request of ours: wl_surface error 2 "
              "(buffer refused)");
}

// Shared memory refused (here by a file size limit; a descriptor limit or
// a full memory file system take the same way).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(WaylandFault, SharedMemoryRefusedAtTheStartFailsTheStartWithOneLine) {
    TestCompositor compositor;
    FileSizeLimit none(0);
    auto opened = WaylandBackend::Open({"test"}, {}, compositor.SocketPath());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message,
              "cannot make shared memory for a picture of 1 x 1 (posix_fallocate): File too large");
}

TEST(WaylandFault, AFrameThatCannotHaveMemoryEndsTheShowWithOneLine) {
    TestCompositor compositor;
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    FileSizeLimit small(rlim_t{64} * 1024);
    ShowFullScreenWindow(*backend);
    const auto events = EventsUntil(*backend, Kind(EventKind::Shutdown));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::Shutdown);
    EXPECT_EQ(backend->Fault(),
              "cannot make shared memory for a picture of 1280 x 720 (posix_fallocate): File too large");
}

// An older compositor: only the requests its versions have.
TEST(WaylandFault, AnOlderCompositorIsAskedOnlyWhatItsVersionsHave) {
    CompositorConfig config;
    config.compositor_version = 3;  // no damage_buffer
    config.seat_version = 2;        // no wl_pointer.release
    TestCompositor compositor(config);
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) { scene.SetCapabilities(WL_SEAT_CAPABILITY_KEYBOARD); });
    Settle(*backend);
    EXPECT_FALSE(backend->Fault());
    compositor.Do([](Scene& scene) {
        EXPECT_TRUE(WindowSurface(scene).has_buffer);
        EXPECT_EQ(scene.Count("wl_surface.damage_buffer"), 0);
        EXPECT_GT(scene.Count("wl_surface.damage"), 0);
        EXPECT_EQ(scene.Count("wl_pointer.release"), 0);  // let go without a request
        EXPECT_EQ(scene.ClientCount(), 1);
    });
}

// --- input ---

CompositorConfig QuickRepeat() {
    CompositorConfig config;
    config.repeat_rate = 50;
    config.repeat_delay = 40;
    return config;
}

// A key held as the show takes the keyboard counts once held past the
// repeat delay, as a repeat would deliver it; a key let go at once (the
// key that started the program) never does.
TEST(WaylandInput, AKeyHeldWhenTheKeyboardComesCountsOnceHeldPastTheDelay) {
    TestCompositor compositor(QuickRepeat());
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    const WindowHandle window = ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) {
        scene.KeyboardLeave();
        scene.KeyboardEnter(scene.Stage()->id, {KEY_ENTER});
        scene.Key(KEY_ENTER, false);
    });
    EXPECT_FALSE(Saw(EventsUntil(*backend, Kind(EventKind::KeyDown), 300), EventKind::KeyDown));
    compositor.Do([](Scene& scene) {
        scene.KeyboardLeave();
        scene.KeyboardEnter(scene.Stage()->id, {KEY_A});
    });
    const auto events = EventsUntil(*backend, Kind(EventKind::KeyDown));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::KeyDown);
    EXPECT_EQ(events.back().key, vk::KeyA);
    EXPECT_EQ(events.back().window, window);
}

TEST(WaylandInput, AHeldKeyRepeats) {
    TestCompositor compositor(QuickRepeat());
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) {
        scene.KeyboardEnter(scene.Stage()->id);
        scene.Key(KEY_TAB, true);
    });
    int tabs = 0;
    EventsUntil(*backend,
                [&](const NativeEvent& e) { return e.kind == EventKind::KeyDown && e.key == vk::Tab && ++tabs == 3; });
    EXPECT_EQ(tabs, 3);
    compositor.Do([](Scene& scene) { scene.Key(KEY_TAB, false); });
    Settle(*backend);
    EXPECT_FALSE(Saw(EventsUntil(*backend, Kind(EventKind::KeyDown), 200), EventKind::KeyDown));
}

// A touch is the pointer moving there; with no pointer ever seen, the core
// first hears of it resting where it was told it was (the zone's centre).
TEST(WaylandInput, ATouchMovesThePointerToWhereItTouches) {
    CompositorConfig config;
    config.seat_capabilities = WL_SEAT_CAPABILITY_TOUCH | WL_SEAT_CAPABILITY_KEYBOARD;
    TestCompositor compositor(config);
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->cursor_pos(), (Point{640, 360}));
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) {
        const std::uint32_t window = WindowSurface(scene).id;
        scene.TouchDown(window, 0, 100, 120);
        scene.TouchDown(window, 1, 900, 500);  // a second finger moves nothing
        scene.TouchFrame();
        scene.TouchMotion(0, 101, 120);
        scene.TouchFrame();
    });
    std::vector<NativeEvent> events;
    EventsUntil(*backend, [&](const NativeEvent& e) {
        events.push_back(e);
        return Moves(events).size() == 3;
    });
    EXPECT_EQ(Moves(events), (std::vector<Point>{{640, 360}, {100, 120}, {101, 120}}));
    EXPECT_EQ(backend->cursor_pos(), (Point{101, 120}));
}

// A seat with no pointer at the start: the zone is placed round the
// screen's centre; a mouse plugged in later starts there.
TEST(WaylandInput, APointerThatComesLaterStartsWhereTheZoneWasPlaced) {
    CompositorConfig config;
    config.seat_capabilities = WL_SEAT_CAPABILITY_KEYBOARD;
    TestCompositor compositor(config);
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->cursor_pos(), (Point{640, 360}));
    ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do(
        [](Scene& scene) { scene.SetCapabilities(WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD); });
    Settle(*backend);
    compositor.Do([](Scene& scene) {
        scene.PointerEnter(WindowSurface(scene).id, 10, 20);
        scene.PointerMotion(33, 20);
    });
    std::vector<NativeEvent> events;
    EventsUntil(*backend, [&](const NativeEvent& e) {
        events.push_back(e);
        return Moves(events).size() == 2;
    });
    EXPECT_EQ(Moves(events), (std::vector<Point>{{640, 360}, {663, 360}}));
}

// Unplugging the mouse is no movement: no leave, and the next mouse moves
// on from where the last one was.
TEST(WaylandInput, ThePointerGoingAndComingBackIsNoMovement) {
    TestCompositor compositor;
    auto backend = OpenOn(compositor);
    ASSERT_TRUE(backend);
    const WindowHandle window = ShowFullScreenWindow(*backend);
    Settle(*backend);
    compositor.Do([](Scene& scene) { scene.PointerEnter(WindowSurface(scene).id, 100, 100); });
    ASSERT_FALSE(EventsUntil(*backend, Kind(EventKind::PointerMove)).empty());
    backend->track_pointer_leave(window);
    compositor.Do([](Scene& scene) {
        scene.PointerLeave();  // as a compositor may say before the device goes
        scene.SetCapabilities(WL_SEAT_CAPABILITY_KEYBOARD);
    });
    EXPECT_FALSE(Saw(EventsUntil(*backend, Kind(EventKind::PointerLeave), 300), EventKind::PointerLeave));
    compositor.Do(
        [](Scene& scene) { scene.SetCapabilities(WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD); });
    Settle(*backend);
    compositor.Do([](Scene& scene) { scene.PointerEnter(WindowSurface(scene).id, 500, 500); });
    const auto back = EventsUntil(*backend, Kind(EventKind::PointerMove));
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back().position, (Point{100, 100}));
}

}  // namespace
}  // namespace ui::wayland
