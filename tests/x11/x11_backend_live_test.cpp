// The X11 backend against a real X server (run under Xvfb by
// run_with_xvfb.sh, which sets DISPLAY). A second connection plays the
// other programs: a preview host, a client holding the keyboard.

#include <gtest/gtest.h>

#include <csignal>

// (GoogleTest before the X headers: X.h defines None, which GoogleTest uses as a name.)
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <cmath>
#include <memory>

#include "ui/backends/posix/termination_signals.h"
#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/presenter.h"
#include "ui/backends/x11/x11_backend.h"
#include "ui/backends/x11/xlib.h"

namespace ui::x11 {
namespace {

// A value-returning helper cannot use ASSERT, so a failed opening is recorded here and gives null;
// each caller must still check the pointer before use. The argument with a space and the empty one
// are there for the test of command_line().
std::unique_ptr<X11Backend> OpenBackend() {
    auto backend = X11Backend::Open({"/opt/ombrivel/bin/ombrivel", "/p", "two words", ""});
    if (!backend) ADD_FAILURE() << backend.error().message;
    return backend ? std::move(backend).value() : nullptr;
}

// Closing the connection makes the server destroy the windows made through it, so a test that
// returns early leaves no host or stage window behind for the next one.
struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using OtherClient = std::unique_ptr<Display, DisplayCloser>;

// Gives null without recording a failure when the server cannot be reached, so the caller has to
// assert on it.
OtherClient OpenOtherClient() { return OtherClient(XOpenDisplay(nullptr)); }

// The screen's pixels under `rect`, read back from the server as 0x00RRGGBB.
Bitmap ReadScreen(Display* display, const Rect& rect) {
    // An image of the root window includes the visible parts of the windows on top of it, so this
    // reads what a viewer would see. The rectangle must lie within the default screen, or the
    // server refuses the request.
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                  static_cast<unsigned>(rect.Height()), AllPlanes, ZPixmap);
    Bitmap out(rect.Width(), rect.Height());
    if (!image) return out;
    // The mask drops the byte above the 24 colour bits. The pixel is taken as it stands, so red
    // has to lie in bits 16 to 23, as in the frames it is compared with.
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) out.Row(y)[x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// Makes a colour that depends on the position alone, so a picture drawn one pixel off shows up as
// a difference. Pixel (8,4) gets red 40, green 12 and blue 8 ^ 4 = 12. Red wraps at x = 52 (260
// becomes 4) and green at y = 86 (258 becomes 2), where the blue part still changes.
Bitmap Pattern(int width, int height) {
    Bitmap frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.Row(y)[x] = Rgb(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 3),
                                  static_cast<std::uint8_t>((x ^ y) & 0xFF));
    return frame;
}

// Waits (up to a bound, blocking in wait_events) for an event of `kind`.
std::optional<NativeEvent> WaitFor(X11Backend& backend, EventKind kind, TimeMs within_ms = 3000) {
    // One deadline on the backend's own clock covers all rounds, so a stream of events of other
    // kinds cannot stretch the wait.
    const TimeMs deadline = backend.now() + within_ms;
    while (backend.now() < deadline) {
        std::vector<NativeEvent> events;
        backend.wait_events(deadline, events);
        // Events of other kinds are dropped, and so is whatever follows the match in the same
        // batch. A test that needs two kinds must therefore wait for them in the order they come,
        // or cause the second one only after the first was seen.
        for (const NativeEvent& e : events)
            if (e.kind == kind) return e;
    }
    // Tests that expect no event end here after the whole time given, which is why they pass a
    // short within_ms.
    return std::nullopt;
}

// Lets the backend take in everything the server has sent so far.
void Drain(X11Backend& backend) {
    // The round trip makes the server work through every request sent so far and puts the
    // resulting events in Xlib's queue. False keeps that queue; True would throw the events away
    // before the backend saw them.
    XSync(backend.display(), False);
    std::vector<NativeEvent> events;
    // A deadline of now takes what is there without blocking. Passes repeat until one brings
    // nothing, and the vector is cleared before each because its being empty is what ends the
    // loop.
    do {
        events.clear();
        backend.wait_events(backend.now(), events);
    } while (!events.empty());
}

// An owner of 0 makes an unowned window. The splash windows below pass the main window here, which
// ties their stacking to it.
NativeWindowParams At(const Rect& bounds, WindowHandle owner = 0) {
    NativeWindowParams params;
    params.bounds = bounds;
    params.owner = owner;
    params.caption = "live test";
    return params;
}

// XQueryTree lists children from the bottom of the stack to the top, so back() of the result is
// the topmost window. A failed query gives an empty list.
std::vector<Window> RootChildren(Display* display) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        out.assign(children, children + count);
        XFree(children);
    }
    return out;
}

// --- frames ---

class PresenterTest : public ::testing::TestWithParam<bool> {};

// Draws one part of a frame into a bare window of a plain client, without a backend, and reads the
// screen back. It runs once for each way of handing pixels to the server.
TEST_P(PresenterTest, PutsTheAreaWhereItBelongsAndNothingElse) {
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(client);
    Display* d = client.get();
    XSetWindowAttributes attributes{};
    // No window manager may move or decorate this window, since the pixels are read back at fixed
    // screen coordinates.
    attributes.override_redirect = True;
    // A background of 0 gives every pixel that Present must not touch a known value to compare
    // with.
    attributes.background_pixel = 0;
    const Window window = XCreateWindow(d, DefaultRootWindow(d), 40, 30, 64, 48, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, window);
    XSync(d, False);

    FramePresenter presenter(d, DefaultScreen(d), /*try_shared_memory=*/GetParam());
    // Drawing through the socket would give the same pixels, so the way used is checked by itself.
    // The shared memory run therefore needs a server that can share memory with this process.
    EXPECT_EQ(presenter.UsesSharedMemory(), GetParam());
    const Bitmap frame = Pattern(64, 48);
    presenter.Present(window, frame, Rect::XYWH(8, 4, 20, 10));
    XSync(d, False);

    const Bitmap screen = ReadScreen(d, Rect::XYWH(40, 30, 64, 48));
    int checked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The bounds are half open: x from 8 to 27 and y from 4 to 13, so 200 pixels must come
            // from the frame and the other 2872 must still be background. The frame is read at the
            // same x,y, because the area picks a part of the frame and does not shift it.
            const bool inside = x >= 8 && x < 28 && y >= 4 && y < 14;
            const std::uint32_t want = inside ? frame.At(x, y) : 0;
            if (screen.At(x, y) != want) {
                // The first wrong pixel ends the test, so a misplaced picture gives one message
                // and not thousands.
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << screen.At(x, y) << " wanted " << want;
                return;
            }
            ++checked;
        }
    EXPECT_EQ(checked, 64 * 48);

    // The whole frame, then a smaller frame (the window shrank): the
    // staging image follows the frame's size.
    presenter.Present(window, frame, frame.Area());
    const Bitmap small = Pattern(16, 16);
    presenter.Present(window, small, small.Area());
    XSync(d, False);
    const Bitmap after = ReadScreen(d, Rect::XYWH(40, 30, 64, 48));
    EXPECT_EQ(after.At(15, 15), small.At(15, 15));
    // The 16 x 16 frame covers positions 0 to 15 only. From (16,16) on, the window must still show
    // the larger frame presented before it.
    EXPECT_EQ(after.At(16, 16), frame.At(16, 16));
    EXPECT_EQ(after.At(63, 47), frame.At(63, 47));
    // An area reaching outside the frame is cut to it.
    presenter.Present(window, small, Rect::XYWH(-5, -5, 100, 100));
    XSync(d, False);
    XDestroyWindow(d, window);
}

// The names given here replace the indexes 0 and 1 in the test names, so a failure tells which way
// of drawing broke.
INSTANTIATE_TEST_SUITE_P(SharedMemoryOrSocket, PresenterTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SharedMemory" : "Socket"; });

TEST(X11Backend, AShownWindowShowsItsFrameAndCoversWhatItWasGiven) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    const Size screen = backend->screen_size();
    EXPECT_EQ(screen.width, DisplayWidth(backend->display(), DefaultScreen(backend->display())));
    EXPECT_EQ(screen.height, DisplayHeight(backend->display(), DefaultScreen(backend->display())));

    const WindowHandle window = backend->create_window(At(Rect::XYWH(0, 0, 100, 100)));
    ASSERT_NE(window, 0u);
    // The window is resized between its creation and its first showing, so both the frame and the
    // rectangle read later must follow the new bounds and not the 100 x 100 it was made with.
    backend->set_window_bounds(window, Rect::XYWH(0, 0, screen.width, screen.height));
    const Bitmap frame = Pattern(screen.width, screen.height);
    backend->present(window, frame, frame.Area());  // while hidden: kept back
    backend->show_window(window, true);
    // Lets the backend handle the events that showing the window causes before the pixels are read
    // back.
    Drain(*backend);

    Rect rect;
    ASSERT_TRUE(backend->get_window_rect(window, rect));
    EXPECT_EQ(rect, Rect::XYWH(0, 0, screen.width, screen.height));
    // Two opposite corners of a small square in the middle stand for the whole screen. On a 1024 x
    // 768 screen the probe starts at 512,384, so its pixel (7,7) must equal the frame's pixel
    // (519,391).
    const Rect probe = Rect::XYWH(screen.width / 2, screen.height / 2, 8, 8);
    const Bitmap seen = ReadScreen(backend->display(), probe);
    EXPECT_EQ(seen.At(0, 0), frame.At(probe.left, probe.top));
    EXPECT_EQ(seen.At(7, 7), frame.At(probe.left + 7, probe.top + 7));
    // Showing a window with true as the second argument takes the keyboard as well.
    EXPECT_TRUE(backend->HasKeyboardGrab());
    backend->destroy_window(window);
    EXPECT_FALSE(backend->get_window_rect(window, rect));
}

// --- handles that name no window ---

TEST(X11Backend, ForeignHandlesThatNameNoWindowAreRefused) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    const WindowHandle ours = backend->create_window(At(Rect::XYWH(0, 0, 10, 10)));
    // X ids use 29 bits, so 0x1FFFFFFF is the largest well-formed one and 0x20000000 the first
    // beyond them. The handle with 2^32 added has the low 32 bits of a real window: cut to 32 bits
    // it would pass for ours, so the range has to be checked before any narrowing.
    const WindowHandle bad[] = {
        0, 1, 0x1E240, 0x1FFFFFFF, 0x20000000, 0xFFFFFFFF, WindowHandle{0x100000000ull} + ours, ~WindowHandle{0}};
    for (WindowHandle handle : bad) {
        Rect rect{1, 2, 3, 4};
        EXPECT_FALSE(backend->get_window_rect(handle, rect)) << std::hex << handle;
        // A refused query must not write to its output, so a caller keeps the rectangle it had.
        EXPECT_EQ(rect, (Rect{1, 2, 3, 4})) << "left alone";
        EXPECT_FALSE(backend->set_parent(ours, handle)) << std::hex << handle;
    }
    EXPECT_FALSE(backend->set_parent(ours, ours));
    // The root window is a valid parent; what is refused is the child, which must be a window this
    // backend made.
    EXPECT_FALSE(backend->set_parent(0x1E240, DefaultRootWindow(backend->display())));  // not ours
    // The backend still works after all those errors.
    Rect rect;
    EXPECT_TRUE(backend->get_window_rect(ours, rect));
    EXPECT_EQ(rect, Rect::XYWH(0, 0, 10, 10));
}

TEST(X11Backend, RequestsAboutUnknownWindowsChangeNothing) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    // A well-formed id that this backend never handed out. The calls below return nothing to
    // check, so the test looks at what they leave behind.
    const WindowHandle stranger = 0x1E240;
    backend->show_window(stranger, true);
    backend->hide_window(stranger);
    backend->activate_window(stranger);
    backend->set_window_bounds(stranger, Rect::XYWH(0, 0, 5, 5));
    backend->set_pointer_hidden(stranger, true);
    backend->track_pointer_leave(stranger);
    backend->capture_pointer(stranger);
    backend->release_pointer();
    backend->present(stranger, Pattern(4, 4), Rect::XYWH(0, 0, 4, 4));
    backend->destroy_window(stranger);
    std::vector<NativeEvent> events;
    // The short wait gives late answers time to arrive. An event here would mean that a request
    // was taken up for the unknown handle, such as a leave report for a pointer that is not over
    // it.
    backend->wait_events(backend->now() + 20, events);
    EXPECT_TRUE(events.empty());
}

// --- preview: a window placed in another program's window ---

TEST(X11Backend, APlacedWindowFollowsItsHostAndHearsWhenItGoes) {
    auto backend = OpenBackend();
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(backend && client);
    Display* other = client.get();
    const Window host = XCreateSimpleWindow(other, DefaultRootWindow(other), 200, 150, 152, 112, 0, 0, 0x808080);
    XMapWindow(other, host);
    // The server keeps requests in order only within one connection. Without this round trip the
    // backend could ask about the host before the server has made it; the same holds wherever the
    // other client syncs below.
    XSync(other, False);

    Rect host_rect;
    ASSERT_TRUE(backend->get_window_rect(host, host_rect));
    EXPECT_EQ(host_rect, Rect::XYWH(200, 150, 152, 112));

    const WindowHandle main = backend->create_window(At(Rect::XYWH(0, 0, 868, 590)));
    ASSERT_TRUE(backend->set_parent(main, host));
    // Once the window is placed, its bounds count from the host's corner, while get_window_rect
    // answers in screen coordinates. Bounds of 0,0 with 152 x 112 must thus read back as 200,150
    // with 152 x 112, the same as host_rect.
    backend->set_window_bounds(main, Rect::XYWH(0, 0, host_rect.Width(), host_rect.Height()));
    // A splash-like window of ours holds the keyboard first, as at start-up.
    const WindowHandle splash = backend->create_window(At(Rect::XYWH(0, 0, 100, 100), main));
    backend->show_window(splash, true);
    ASSERT_TRUE(backend->HasKeyboardGrab());
    backend->show_window(main, true);
    Drain(*backend);
    EXPECT_FALSE(backend->HasKeyboardGrab()) << "a placed window takes no grab, and the splash gave its own up";
    Window focus = None;
    int revert = 0;
    // Focus and grab are separate things in X: the grab takes all keys away from other programs,
    // while the focus only directs them. The preview must have the second without the first.
    XGetInputFocus(backend->display(), &focus, &revert);
    EXPECT_EQ(focus, main) << "the placed window has the keyboard focus";

    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // The parent is asked of the server, so the check does not rest on what the backend has noted
    // for itself.
    ASSERT_TRUE(XQueryTree(backend->display(), main, &root, &parent, &children, &count));
    if (children) XFree(children);
    EXPECT_EQ(parent, host);
    Rect rect;
    ASSERT_TRUE(backend->get_window_rect(main, rect));
    EXPECT_EQ(rect, host_rect);

    // Destroying a window destroys its children too, so the server takes our window along without
    // any request from the backend, which can learn of it only through an event.
    XDestroyWindow(other, host);
    XSync(other, False);
    const auto destroyed = WaitFor(*backend, EventKind::Destroyed);
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(destroyed->window, main);
    // Once only, and the window is gone for every request after.
    std::vector<NativeEvent> events;
    backend->wait_events(backend->now() + 50, events);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(backend->get_window_rect(main, rect));
    backend->destroy_window(main);  // what the core does next: no error, nothing happens
    // Both ids have named real windows, but neither does any more, so placing must fail here too.
    EXPECT_FALSE(backend->set_parent(main, host));
}

TEST(X11Backend, AHostThatIsGoneBeforePlacingRefusesIt) {
    auto backend = OpenBackend();
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(backend && client);
    const Window host = XCreateSimpleWindow(client.get(), DefaultRootWindow(client.get()), 0, 0, 10, 10, 0, 0, 0);
    // The id was valid a moment ago and now names nothing, as when a settings dialog closes while
    // the preview is starting. The sync after it makes sure the window is gone before the backend
    // asks.
    XDestroyWindow(client.get(), host);
    XSync(client.get(), False);
    const WindowHandle main = backend->create_window(At(Rect::XYWH(0, 0, 10, 10)));
    EXPECT_FALSE(backend->set_parent(main, host));
    Rect rect;
    EXPECT_FALSE(backend->get_window_rect(host, rect));
}

// --- a stage handed over, as for a screensaver daemon ---

// The screen is the given window: the core's windows go inside it, its
// size is the screen's and follows it, maximized windows follow too; input
// is left alone; SIGTERM and the window's end stop the run loop.
TEST(X11Backend, AGivenWindowIsTheScreenAndInputIsLeftAlone) {
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(client);
    Display* other = client.get();
    const Window stage = XCreateSimpleWindow(other, DefaultRootWindow(other), 50, 40, 640, 360, 0, 0, 0);
    XMapWindow(other, stage);
    XSync(other, False);

    X11Options options;
    options.stage = X11Options::StageKind::GivenWindow;
    options.window = stage;
    options.takes_input = false;
    // The backend is given a pointer to this object. Declared before `opened`, it is destroyed
    // after it and so outlives the backend.
    posix::TerminationSignals signals;
    options.end_signals = &signals;
    auto opened = X11Backend::Open({"ombrivel-saver"}, options);
    ASSERT_TRUE(opened) << opened.error().message;
    X11Backend& backend = **opened;
    // The size reported is the stage's, not that of the display it lies on.
    EXPECT_EQ(backend.screen_size(), (ui::Size{640, 360}));

    const WindowHandle main = backend.create_window(At(Rect::XYWH(0, 0, 640, 360)));
    // Only the maximized state is set here, and the size change further down must reach the window
    // through it: no bounds are set again after this.
    backend.show_window_state(main, ui::wsMaximized);
    backend.show_window(main, true);
    Drain(backend);
    // The window was shown with true, which takes the keyboard elsewhere; with takes_input off it
    // must not.
    EXPECT_FALSE(backend.HasKeyboardGrab());
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(backend.display(), main, &root, &parent, &children, &count));
    if (children) XFree(children);
    // No set_parent was called: with a given stage, a window is made inside it from the start.
    EXPECT_EQ(parent, stage);

    // A key sent to it is not reported.
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = main;
    key.xkey.root = DefaultRootWindow(other);
    key.xkey.keycode = XKeysymToKeycode(other, XK_a);
    key.xkey.same_screen = True;
    // With KeyPressMask the event goes to the clients that have selected key presses on this
    // window, and to none if nobody has. It does not travel up to the stage, as propagation is
    // off.
    XSendEvent(other, main, False, KeyPressMask, &key);
    XSync(other, False);
    EXPECT_FALSE(WaitFor(backend, EventKind::KeyDown, 200));

    // A burst of size changes (an edge dragged) is taken as one, at the last size.
    for (int step = 0; step < 10; ++step) XResizeWindow(other, stage, 310 + 10 * step, 300);
    // The loop asks for widths of 310, 320 and so on up to 310 + 10 * 9 = 400, all sent together
    // by this sync.
    XSync(other, False);
    const auto resized = WaitFor(backend, EventKind::StateChanged);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->window, main);
    EXPECT_EQ(resized->area, Rect::XYWH(0, 0, 400, 300));
    EXPECT_EQ(backend.screen_size(), (ui::Size{400, 300}));
    EXPECT_FALSE(WaitFor(backend, EventKind::StateChanged, 200)) << "one change for the whole burst";

    // The handler set up by `signals` must be in place by now, as the default action of SIGTERM
    // would end the test program itself.
    raise(SIGTERM);
    EXPECT_TRUE(WaitFor(backend, EventKind::Shutdown, 1000)) << "SIGTERM ends the run loop";

    XDestroyWindow(other, stage);
    XSync(other, False);
    EXPECT_TRUE(WaitFor(backend, EventKind::Shutdown)) << "the stage's end ends the run loop";
}

// A window of its own: managed, with the window manager's close button
// (WM_DELETE_WINDOW) ending the run loop.
TEST(X11Backend, AnOwnStageWindowClosesOnTheWindowManagersRequest) {
    // No window is named, so the backend makes the stage itself, at the 1280 x 720 checked below.
    X11Options options;
    options.stage = X11Options::StageKind::OwnWindow;
    options.takes_input = false;
    auto opened = X11Backend::Open({"ombrivel-saver"}, options);
    ASSERT_TRUE(opened) << opened.error().message;
    X11Backend& backend = **opened;
    EXPECT_EQ(backend.screen_size(), (ui::Size{1280, 720}));
    Drain(backend);

    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(client);
    Display* other = client.get();
    XWindowAttributes attributes{};
    // The attributes are read over the other connection, as a window manager would see them.
    ASSERT_TRUE(XGetWindowAttributes(other, backend.StageWindow(), &attributes));
    EXPECT_FALSE(attributes.override_redirect) << "a window manager manages it";
    // Sends a client message that carries the WM_DELETE_WINDOW atom each time; only its type and
    // format vary, so these two alone decide whether it counts as a close request.
    auto send = [&](Atom type, int format) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = backend.StageWindow();
        message.xclient.message_type = type;
        message.xclient.format = format;
        message.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
        // With an empty event mask the server delivers the message to the client that made the
        // window, whatever events that client has selected.
        XSendEvent(other, backend.StageWindow(), False, NoEventMask, &message);
        XSync(other, False);
    };
    // Only WM_PROTOCOLS in 32-bit format is the close request; another
    // message that happens to carry the same atom is not.
    send(XInternAtom(other, "_OMBRIVEL_OTHER_MESSAGE", False), 32);
    send(XInternAtom(other, "WM_PROTOCOLS", False), 8);
    // One wait covers both messages above. It must end without a Shutdown before the real request
    // is sent, or that one would prove nothing.
    EXPECT_FALSE(WaitFor(backend, EventKind::Shutdown, 300));
    send(XInternAtom(other, "WM_PROTOCOLS", False), 32);
    EXPECT_TRUE(WaitFor(backend, EventKind::Shutdown));
}

TEST(X11Backend, AnInputOnlyStageWindowIsRefusedWithOneLine) {
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(client);
    Display* other = client.get();
    XSetWindowAttributes none{};
    // An InputOnly window must have depth 0 and no border, hence the two zeros after the size. It
    // cannot be drawn on or hold windows that can, so it is useless as a stage.
    const Window input_only =
        XCreateWindow(other, DefaultRootWindow(other), 0, 0, 200, 100, 0, 0, InputOnly, CopyFromParent, 0, &none);
    XSync(other, False);
    X11Options options;
    options.stage = X11Options::StageKind::GivenWindow;
    options.window = input_only;
    auto opened = X11Backend::Open({"ombrivel-saver"}, options);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("InputOnly"), std::string::npos) << opened.error().message;
    EXPECT_EQ(opened.error().message.find('\n'), std::string::npos);
}

// A daemon's window on the display's second screen: the program's windows
// are made for that screen and show their frames there.
TEST(X11Backend, AStageWindowOnAnotherScreenIsDrawnWithThatScreen) {
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(client);
    Display* other = client.get();
    // Screens count from 0, so the stage below on screen 1 needs a server with at least two.
    ASSERT_GE(ScreenCount(other), 2) << "run_with_xvfb.sh starts a second screen";
    const Window stage = XCreateSimpleWindow(other, RootWindow(other, 1), 20, 10, 160, 120, 0, 0, 0);
    XMapWindow(other, stage);
    XSync(other, False);

    X11Options options;
    options.stage = X11Options::StageKind::GivenWindow;
    options.window = stage;
    options.takes_input = false;
    auto opened = X11Backend::Open({"ombrivel-saver"}, options);
    ASSERT_TRUE(opened) << opened.error().message;
    X11Backend& backend = **opened;
    const WindowHandle main = backend.create_window(At(Rect::XYWH(0, 0, 160, 120)));
    ASSERT_NE(main, 0u);
    const Bitmap frame = Pattern(160, 120);
    backend.present(main, frame, frame.Area());
    backend.show_window(main, true);
    Drain(backend);
    // The first present came while the window was hidden; this one draws on the visible window, so
    // both paths run on the second screen.
    backend.present(main, frame, frame.Area());
    Drain(backend);

    // ReadScreen looks at the default screen only, so the stage itself is read here. Its image
    // includes the program's window, which covers it fully. The Drain before it has made the
    // server finish the backend's drawing, which this other connection could otherwise overtake.
    XImage* image = XGetImage(other, stage, 0, 0, 160, 120, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != frame.At(x, y)) ++wrong;
    XDestroyImage(image);
    EXPECT_EQ(wrong, 0) << "pixels of the stage window that do not show the frame";
}

TEST(X11Backend, AStageWindowThatDoesNotExistIsRefused) {
    X11Options options;
    options.stage = X11Options::StageKind::GivenWindow;
    // The id is well formed, so the refusal must come from looking the window up and not from a
    // range check.
    options.window = 0x1FFFFFF;
    auto opened = X11Backend::Open({"ombrivel-saver"}, options);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "no window 0x1ffffff on the display");
}

// --- stacking and keyboard ---

TEST(X11Backend, OwnedWindowsStayAboveTheirOwner) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    // Both windows get the same rectangle, so whichever is on top hides the other completely.
    const Rect full = Rect::XYWH(0, 0, 300, 200);
    const WindowHandle main = backend->create_window(At(full));
    const WindowHandle splash = backend->create_window(At(full, main));
    backend->show_window(splash, true);
    backend->show_window(main, true);  // the run loop shows the main window last
    XSync(backend->display(), False);

    const auto order = RootChildren(backend->display());  // bottom first
    // Gives a window's place in the stack, higher meaning nearer the top. A window not in the list
    // gets the place past the end and would seem topmost, so the check of back() below also shows
    // that the splash is really there.
    const auto at = [&](Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_GT(at(splash), at(main));
    EXPECT_EQ(order.back(), splash);

    // Activating the owner brings it forward, and the windows it owns must end up above it again.
    backend->activate_window(main);
    XSync(backend->display(), False);
    EXPECT_EQ(RootChildren(backend->display()).back(), splash);

    // Hidden, the owned window is not raised; shown again, it is on top.
    backend->hide_window(splash);
    backend->activate_window(main);
    XSync(backend->display(), False);
    backend->show_window(splash, false);
    XSync(backend->display(), False);
    EXPECT_EQ(RootChildren(backend->display()).back(), splash);
}

TEST(X11Backend, KeysReachTheActiveWindowAsVirtualKeys) {
    auto backend = OpenBackend();
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(backend && client);
    const WindowHandle window = backend->create_window(At(Rect::XYWH(0, 0, 50, 50)));
    backend->show_window(window, true);
    Drain(*backend);

    // A key event as another program would send it.
    Display* other = client.get();
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = other;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(other);
    // Key codes depend on the server's keyboard map, so the code for Tab is looked up. The lookup
    // gives 0 when no key has the symbol, which the assertion below catches.
    key.xkey.keycode = XKeysymToKeycode(other, XK_Tab);
    key.xkey.state = Mod1Mask;
    key.xkey.same_screen = True;
    ASSERT_NE(key.xkey.keycode, 0u);
    XSendEvent(other, window, False, KeyPressMask, &key);
    XSync(other, False);

    const auto got = WaitFor(*backend, EventKind::KeyDown);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->window, window);
    // The X symbol for Tab is 0xFF09, while the backend reports the Windows virtual key 0x09. The
    // Mod1 state must arrive as Alt in the same event.
    EXPECT_EQ(got->key, 0x09);
    EXPECT_EQ(got->shift.bits, ShiftState::Alt);
}

TEST(X11Backend, AKeyboardHeldByAnotherClientIsWaitedForBrieflyThenDoneWithout) {
    auto backend = OpenBackend();
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(backend && client);
    Display* other = client.get();
    const Window holder = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(other, holder);
    XSync(other, False);
    // A grab needs a viewable window, which is why the holder was mapped first. While this client
    // holds the keyboard, the server refuses every other client's grab.
    ASSERT_EQ(XGrabKeyboard(other, holder, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XSync(other, False);

    const WindowHandle window = backend->create_window(At(Rect::XYWH(0, 0, 50, 50)));
    // The retries happen inside show_window, so timing that one call measures them.
    const TimeMs before = backend->now();
    backend->show_window(window, true);
    const TimeMs took = backend->now() - before;
    EXPECT_FALSE(backend->HasKeyboardGrab());
    EXPECT_LT(took, 2000) << "the retries are bounded";
    Rect rect;
    EXPECT_TRUE(backend->get_window_rect(window, rect)) << "and the window goes on without the grab";

    XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
    // The earlier refusal must not be final: activating the window tries for the keyboard again.
    // The sync before this makes sure the server has seen the other client let go.
    backend->activate_window(window);
    EXPECT_TRUE(backend->HasKeyboardGrab());
}

// --- pointer ---

TEST(X11Backend, PointerMovesAndOneLeaveReportPerRequest) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    Display* d = backend->display();
    const Window root = DefaultRootWindow(d);
    // Parks the pointer away from the spot where the window will appear, so the warp to 110,120 is
    // a real entry and move.
    XWarpPointer(d, None, root, 0, 0, 0, 0, 5, 5);
    const WindowHandle window = backend->create_window(At(Rect::XYWH(100, 100, 50, 50)));
    backend->show_window(window, false);
    Drain(*backend);

    XWarpPointer(d, None, root, 0, 0, 0, 0, 110, 120);
    auto move = WaitFor(*backend, EventKind::PointerMove);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->window, window);
    // Positions count from the window's corner at 100,100, so 110,120 on the screen is 10,20 here,
    // while cursor_pos stays in screen coordinates.
    EXPECT_EQ(move->position, (Point{10, 20}));
    EXPECT_EQ(backend->cursor_pos(), (Point{110, 120}));
    Drain(*backend);

    backend->track_pointer_leave(window);
    XWarpPointer(d, None, root, 0, 0, 0, 0, 300, 300);
    auto leave = WaitFor(*backend, EventKind::PointerLeave);
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->window, window);

    // In and out again without a new request: no report.
    XWarpPointer(d, None, root, 0, 0, 0, 0, 120, 120);
    XWarpPointer(d, None, root, 0, 0, 0, 0, 300, 300);
    XSync(d, False);
    // The first leave has used up the request, so a second one is reported only after
    // track_pointer_leave is called again.
    EXPECT_FALSE(WaitFor(*backend, EventKind::PointerLeave, 100));

    // Asked while the pointer is already outside: reported at once.
    backend->track_pointer_leave(window);
    // The pointer rests at 300,300, outside the window, so no crossing will follow that could
    // trigger the report; the request itself has to.
    leave = WaitFor(*backend, EventKind::PointerLeave, 100);
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->window, window);
}

TEST(X11Backend, TheCaptureReportsMovesOutsideTheWindow) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    Display* d = backend->display();
    const Window root = DefaultRootWindow(d);
    const WindowHandle window = backend->create_window(At(Rect::XYWH(100, 100, 50, 50)));
    backend->show_window(window, false);
    XWarpPointer(d, None, root, 0, 0, 0, 0, 110, 110);
    Drain(*backend);

    backend->capture_pointer(window);
    XWarpPointer(d, None, root, 0, 0, 0, 0, 20, 30);
    auto move = WaitFor(*backend, EventKind::PointerMove);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->window, window);
    // With the capture, positions may be negative: 20 - 100 = -80 and 30 - 100 = -70.
    EXPECT_EQ(move->position, (Point{-80, -70}));
    backend->release_pointer();
    // Takes in the moves still under way from the time of the capture. The next warp goes to a new
    // place, since one to the same spot would move nothing and show nothing.
    Drain(*backend);
    XWarpPointer(d, None, root, 0, 0, 0, 0, 25, 30);
    EXPECT_FALSE(WaitFor(*backend, EventKind::PointerMove, 100)) << "released: moves outside are not ours";
}

// Whether the pointer shape the server shows now has any visible pixel.
bool PointerShapeVisible(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    // A shape that cannot be read counts as visible, so the checks for a hidden pointer fail
    // rather than pass by accident. XFixesQueryExtension has to be called on the display before
    // this.
    if (!image) return true;
    bool visible = false;
    // Each pixel holds its alpha in bits 24 to 31, and a pixel counts as visible as soon as that
    // is not 0.
    for (int i = 0; i < image->width * image->height; ++i) visible |= (image->pixels[i] >> 24) != 0;
    XFree(image);
    return visible;
}

TEST(X11Backend, AHiddenPointerShowsNothingOverTheWindow) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    Display* d = backend->display();
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XFixesQueryExtension(d, &event_base, &error_base));
    const WindowHandle window = backend->create_window(At(Rect::XYWH(0, 0, 100, 100)));
    backend->show_window(window, false);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 50, 50);
    Drain(*backend);
    // Without this check a server that shows no pointer at all would pass the hidden test below.
    ASSERT_TRUE(PointerShapeVisible(d));

    backend->set_pointer_hidden(window, true);
    XSync(d, False);
    EXPECT_FALSE(PointerShapeVisible(d));
    backend->set_pointer_hidden(window, false);
    XSync(d, False);
    EXPECT_TRUE(PointerShapeVisible(d));
    backend->set_pointer_hidden(window, true);
    // The hiding belongs to the window and not to the pointer: away from it, the shape shows again
    // although the window still asks for hiding.
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 300, 300);  // outside: the shape of what is there
    XSync(d, False);
    EXPECT_TRUE(PointerShapeVisible(d));
}

// --- system ---

TEST(X11Backend, WaitingEndsAtTheDeadline) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    // An event left over from opening would end the timed wait early and spoil the measurement.
    Drain(*backend);
    const TimeMs deadline = backend->now() + 40;
    std::vector<NativeEvent> events;
    backend->wait_events(deadline, events);
    EXPECT_TRUE(events.empty());
    EXPECT_GE(backend->now(), deadline);
    // The lower bound is exact, while the upper one leaves a second of slack for a busy machine.
    EXPECT_LT(backend->now(), deadline + 1000);
    // A deadline that has passed returns at once.
    backend->wait_events(backend->now() - 5, events);
    EXPECT_TRUE(events.empty());
}

TEST(X11Backend, CommandLineAndProgramPathComeFromTheArguments) {
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    // The argument with a space is quoted and the empty one is written as two quotes, so splitting
    // the line again gives the same arguments.
    EXPECT_EQ(backend->command_line(), "/opt/ombrivel/bin/ombrivel /p \"two words\" \"\"");
    EXPECT_EQ(backend->program_path(), "/opt/ombrivel/bin/ombrivel");
    EXPECT_GE(backend->density(0), 1);
    EXPECT_EQ(backend->system_color(kSystemColorBtnFace), 0xF0F0F0u);
}

TEST(X11Backend, DensityComesFromXftDpiElseFromTheScreenSize) {
    OtherClient client = OpenOtherClient();
    ASSERT_TRUE(client);
    Display* other = client.get();
    const Window root = DefaultRootWindow(other);
    // The wanted entry comes second, so the lookup has to find it by name among other resources.
    const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t144\n";
    XChangeProperty(other, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(other, False);
    {
        // The property is on the server before this backend opens, and a new backend is opened
        // after it is removed, so neither check rests on a value read earlier.
        auto backend = OpenBackend();
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->density(0), 144);
    }
    // The property lives on the root window and would outlast this test, giving later backends a
    // density of 144.
    XDeleteProperty(other, root, XA_RESOURCE_MANAGER);
    XSync(other, False);
    auto backend = OpenBackend();
    ASSERT_TRUE(backend);
    const int screen = DefaultScreen(other);
    // There are 25.4 mm to the inch: a screen 1280 pixels and 339 mm wide gives 95.9, which rounds
    // to 96.
    const double from_size = DisplayWidth(other, screen) * 25.4 / DisplayWidthMM(other, screen);
    EXPECT_EQ(backend->density(0), static_cast<int>(std::lround(from_size)));
}

TEST(X11Backend, OpeningANamedDisplayWithoutAServerFailsWithItsName) {
    auto backend = X11Backend::Open({"ombrivel"}, ":4097");
    ASSERT_FALSE(backend);
    EXPECT_EQ(backend.error().message, "cannot open display ':4097'");
}

// --- the last round trip of a program that is ending ---

// What a program gives back as it ends (the idle watcher, the user's
// screen saver) is handled by the server before the program is gone: the
// signal that ends it makes Sync give up at once, the last round trip does
// not.
TEST(X11Connection, WhatIsGivenBackAfterASignalIsHandledBeforeTheProgramGoes) {
    posix::TerminationSignals signals;
    ASSERT_TRUE(signals.Armed());
    auto connection = DisplayConnection::Open("", {&signals, kAnswerLimitMs});
    ASSERT_TRUE(connection) << connection.error().message;
    Display* d = (*connection)->display();
    OtherClient other = OpenOtherClient();
    ASSERT_TRUE(other);
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(other.get(), &timeout, &interval, &blanking, &exposures);
    // Picks a timeout the server does not have yet, 1235 if it already stands at 1234, so the last
    // check cannot pass on the old value.
    const int given_back = timeout == 1234 ? 1235 : 1234;

    raise(SIGTERM);  // the pipe only: the process lives on
    ASSERT_TRUE(signals.Came());
    XSetScreenSaver(d, given_back, 0, blanking, exposures);
    // The signal came before this call, so it gives up without waiting for the server, and its
    // result says nothing about whether the setting above has arrived.
    EXPECT_EQ((*connection)->Sync(), DisplayConnection::WaitEnd::Signalled);
    // The server handles one connection's requests in order, so an answer to this round trip means
    // that the screen saver setting sent before it has been carried out.
    EXPECT_EQ((*connection)->SyncBeforeLeaving(1000), DisplayConnection::WaitEnd::Answered);
    // Nothing of the ending connection runs any more: the other client sees
    // what the server already holds.
    connection->reset();
    XGetScreenSaver(other.get(), &timeout, &interval, &blanking, &exposures);
    EXPECT_EQ(timeout, given_back);
    XSetScreenSaver(other.get(), -1, -1, blanking, exposures);  // the server's default again
    XSync(other.get(), False);
}

}  // namespace
}  // namespace ui::x11
