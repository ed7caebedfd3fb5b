// Looks at and drives a headless mutter for end-to-end tests, as a remote
// desktop client does: an org.gnome.Mutter.RemoteDesktop session with a
// ScreenCast session linked to it that records one monitor, whose frames
// come through PipeWire; the pointer and the keyboard are the remote
// desktop session's. Commands come on standard input, one a line:
//
//   shot FILE                the newest frame as a binary PPM (P6, maxval
//                            255, the header "P6\nW H\n255\n" as ImageMagick
//                            writes it)
//   key CODE press|release   an evdev key code (KEY_Q is 16)
//   abs X Y                  the pointer to X,Y of the monitor (its logical
//                            pixels, fractions allowed)
//   rel DX DY                the pointer by DX,DY
//   press left|right|middle  a button down
//   release left|right|middle
//
// Each is answered `ok` once done (for input: once mutter's method call
// has returned; its client hears of the event a moment later); scripts
// wait for that line.
//
//   mutter_remote [--cursor hidden|embedded] [--monitor CONNECTOR]
//
// The monitor is CONNECTOR (Meta-0 is mutter's first virtual monitor), or
// the primary one. --cursor is the screen cast's cursor mode: hidden (the
// default) leaves the pointer out of the frames, embedded draws it in.
// The frames come from a PipeWire daemon on the same XDG_RUNTIME_DIR; no
// session manager is needed: the link from mutter's stream to this one is
// made here. Every wait is bounded; any error is one line on standard
// error and exit status 1. The end of the input ends the sessions.
#include <gio/gio.h>
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCallTimeoutMs = 5000;   // one D-Bus call
constexpr int kSetupTimeoutMs = 5000;  // the stream's node from mutter, then the PipeWire stream streaming
constexpr int kFrameTimeoutMs = 5000;  // the first frame

constexpr const char* kRemoteDesktopName = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kRemoteDesktopSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* kScreenCastName = "org.gnome.Mutter.ScreenCast";
constexpr const char* kScreenCastSession = "org.gnome.Mutter.ScreenCast.Session";
constexpr const char* kScreenCastStream = "org.gnome.Mutter.ScreenCast.Stream";

// evdev button codes (linux/input-event-codes.h), as mutter takes them.
constexpr int32_t kButtonLeft = 0x110, kButtonRight = 0x111, kButtonMiddle = 0x112;

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "mutter_remote: %s\n", message.c_str());
    std::exit(1);
}

// --- D-Bus ---

struct Bus {
    GDBusConnection* connection = nullptr;
    std::string remote_desktop;  // the sessions' and the stream's object paths
    std::string screen_cast;
    std::string stream;
    std::optional<uint32_t> node;  // the stream's PipeWire node, once mutter says
    bool closed = false;           // mutter closed the remote desktop session, or went away
};

// One method call; dies on an error or when no answer comes in time.
GVariant* call(Bus& bus, const char* name, const std::string& path, const char* interface, const char* method,
               GVariant* arguments, const char* reply_type) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus.connection, name, path.c_str(), interface, method, arguments,
                                                  reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        std::string message = std::string(method) + ": " + (error ? error->message : "no answer");
        g_clear_error(&error);
        die(message);
    }
    return reply;
}

void call_input(Bus& bus, const char* method, GVariant* arguments) {
    g_variant_unref(call(bus, kRemoteDesktopName, bus.remote_desktop, kRemoteDesktopSession, method, arguments, "()"));
}

std::string object_path_reply(GVariant* reply) {
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string copy = path;
    g_variant_unref(reply);
    return copy;
}

void on_stream_added(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                     gpointer data) {
    uint32_t node = 0;
    g_variant_get(parameters, "(u)", &node);
    static_cast<Bus*>(data)->node = node;
}

void on_session_closed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, gpointer data) {
    static_cast<Bus*>(data)->closed = true;
}

void on_name_vanished(GDBusConnection*, const char*, gpointer data) { static_cast<Bus*>(data)->closed = true; }

gboolean on_timeout(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Runs the main context (D-Bus signals) until DONE or MS pass.
template <typename Done>
bool iterate_until(Done done, int ms) {
    bool expired = false;
    guint timer = g_timeout_add(ms, on_timeout, &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    if (!expired) g_source_remove(timer);
    return done();
}

// The monitor's size in the stream's coordinates, from the stream's
// Parameters; nullopt when mutter does not say.
std::optional<std::pair<int32_t, int32_t>> stream_size(Bus& bus) {
    GVariant* reply = call(bus, kScreenCastName, bus.stream, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", kScreenCastStream, "Parameters"), "(v)");
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    std::optional<std::pair<int32_t, int32_t>> size;
    int32_t width = 0, height = 0;
    if (g_variant_lookup(boxed, "size", "(ii)", &width, &height) && width > 0 && height > 0) size = {width, height};
    g_variant_unref(boxed);
    g_variant_unref(reply);
    return size;
}

// Opens the sessions and starts them; returns once mutter has named the
// stream's PipeWire node.
void open_sessions(Bus& bus, const std::string& connector, uint32_t cursor_mode) {
    GError* error = nullptr;
    bus.connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus.connection) {
        std::string message = std::string("no session bus: ") + (error ? error->message : "?");
        g_clear_error(&error);
        die(message);
    }
    // A bus that goes away is an error of the next command, not a signal
    // that ends this process.
    g_dbus_connection_set_exit_on_close(bus.connection, FALSE);
    g_bus_watch_name_on_connection(bus.connection, kRemoteDesktopName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                   on_name_vanished, &bus, nullptr);

    bus.remote_desktop = object_path_reply(call(bus, kRemoteDesktopName, "/org/gnome/Mutter/RemoteDesktop",
                                                kRemoteDesktopName, "CreateSession", nullptr, "(o)"));
    g_dbus_connection_signal_subscribe(bus.connection, nullptr, kRemoteDesktopSession, "Closed",
                                       bus.remote_desktop.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_session_closed,
                                       &bus, nullptr);
    GVariant* id_reply = call(bus, kRemoteDesktopName, bus.remote_desktop, "org.freedesktop.DBus.Properties", "Get",
                              g_variant_new("(ss)", kRemoteDesktopSession, "SessionId"), "(v)");
    GVariant* id = nullptr;
    g_variant_get(id_reply, "(v)", &id);
    if (!g_variant_is_of_type(id, G_VARIANT_TYPE_STRING)) die("the remote desktop session has no SessionId");

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id", id);
    bus.screen_cast = object_path_reply(call(bus, kScreenCastName, "/org/gnome/Mutter/ScreenCast", kScreenCastName,
                                             "CreateSession", g_variant_new("(a{sv})", &options), "(o)"));
    g_variant_unref(id);
    g_variant_unref(id_reply);

    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "cursor-mode", g_variant_new_uint32(cursor_mode));
    bus.stream = object_path_reply(call(bus, kScreenCastName, bus.screen_cast, kScreenCastSession, "RecordMonitor",
                                        g_variant_new("(sa{sv})", connector.c_str(), &options), "(o)"));
    g_dbus_connection_signal_subscribe(bus.connection, nullptr, kScreenCastStream, "PipeWireStreamAdded",
                                       bus.stream.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_stream_added, &bus,
                                       nullptr);

    // Starting the remote desktop session starts the screen cast linked to it.
    g_variant_unref(call(bus, kRemoteDesktopName, bus.remote_desktop, kRemoteDesktopSession, "Start", nullptr, "()"));
    if (!iterate_until([&] { return bus.node.has_value() || bus.closed; }, kSetupTimeoutMs) || bus.closed) {
        die("mutter never named the screen cast's PipeWire node");
    }
}

void close_sessions(Bus& bus) {
    if (bus.closed) return;
    GVariant* reply = g_dbus_connection_call_sync(bus.connection, kRemoteDesktopName, bus.remote_desktop.c_str(),
                                                  kRemoteDesktopSession, "Stop", nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

// --- PipeWire ---

// The newest frame, as 8-bit RGB rows without padding; written by
// PipeWire's thread, read by the main one. PipeWire's thread converts into
// `next`, its own, and swaps it in: it never waits for a shot being
// written.
struct Frames {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<uint8_t> rgb, next;
    uint32_t width = 0, height = 0;
    uint64_t count = 0;
    std::string error;  // the stream's or the daemon's, once it failed
};

struct Capture {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook core_listener{};
    pw_stream* stream = nullptr;
    spa_hook stream_listener{};
    pw_proxy* link = nullptr;
    uint32_t source_node = 0;
    spa_video_info_raw format{};
    bool have_format = false;
    pw_stream_state state = PW_STREAM_STATE_UNCONNECTED;
    Frames frames;
};

void fail_capture(Capture& capture, const std::string& message) {
    std::lock_guard<std::mutex> lock(capture.frames.mutex);
    if (capture.frames.error.empty()) capture.frames.error = message;
    capture.frames.arrived.notify_all();
}

// Makes the link from mutter's node to this stream's: there is no session
// manager to do it. It goes with this client (object.linger false).
void link_nodes(Capture& capture) {
    uint32_t own = pw_stream_get_node_id(capture.stream);
    if (capture.link || own == SPA_ID_INVALID) return;
    std::string output = std::to_string(capture.source_node), input = std::to_string(own);
    spa_dict_item items[] = {
        SPA_DICT_ITEM_INIT(PW_KEY_LINK_OUTPUT_NODE, output.c_str()),
        SPA_DICT_ITEM_INIT(PW_KEY_LINK_INPUT_NODE, input.c_str()),
        SPA_DICT_ITEM_INIT(PW_KEY_OBJECT_LINGER, "false"),
    };
    spa_dict props = SPA_DICT_INIT_ARRAY(items);
    capture.link = static_cast<pw_proxy*>(
        pw_core_create_object(capture.core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props, 0));
    if (!capture.link) fail_capture(capture, "PipeWire made no link to mutter's stream");
}

void on_state_changed(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    auto& capture = *static_cast<Capture*>(data);
    capture.state = state;
    if (state == PW_STREAM_STATE_ERROR)
        fail_capture(capture, std::string("the stream failed: ") + (error ? error : "?"));
    if (state == PW_STREAM_STATE_PAUSED) link_nodes(capture);
    pw_thread_loop_signal(capture.loop, false);
}

void on_param_changed(void* data, uint32_t id, const spa_pod* param) {
    auto& capture = *static_cast<Capture*>(data);
    if (id != SPA_PARAM_Format || !param) return;
    uint32_t media_type = 0, media_subtype = 0;
    spa_video_info_raw format{};
    if (spa_format_parse(param, &media_type, &media_subtype) < 0 || media_type != SPA_MEDIA_TYPE_video ||
        media_subtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &format) < 0) {
        fail_capture(capture, "mutter's stream offers no raw video");
        return;
    }
    capture.format = format;
    capture.have_format = true;
}

// 4 bytes a pixel: where red, green and blue are in each.
struct Layout {
    int r, g, b;
};
std::optional<Layout> layout_of(uint32_t format) {
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA: return Layout{2, 1, 0};
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA: return Layout{0, 1, 2};
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB: return Layout{1, 2, 3};
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR: return Layout{3, 2, 1};
    default: return std::nullopt;
    }
}

// Keeps the newest buffer's picture; buffers without one (a cursor move
// alone, a corrupted frame) are handed back untouched. mutter sends a
// frame only when the screen has changed: the newest is the screen.
void on_process(void* data) {
    auto& capture = *static_cast<Capture*>(data);
    pw_buffer* newest = nullptr;
    while (pw_buffer* next = pw_stream_dequeue_buffer(capture.stream)) {
        if (newest) pw_stream_queue_buffer(capture.stream, newest);
        newest = next;
    }
    if (!newest) return;
    spa_buffer* buffer = newest->buffer;
    auto* header =
        static_cast<spa_meta_header*>(spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
    const spa_data& plane = buffer->datas[0];
    auto layout = capture.have_format ? layout_of(capture.format.format) : std::nullopt;
    uint32_t width = capture.format.size.width, height = capture.format.size.height;
    bool usable = buffer->n_datas > 0 && plane.data && plane.chunk->size > 0 &&
                  !(plane.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) &&
                  !(header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED)) && layout && width > 0 && height > 0;
    int32_t stride = plane.chunk->stride ? plane.chunk->stride : static_cast<int32_t>(width * 4);
    if (usable &&
        (stride < static_cast<int32_t>(width * 4) ||
         plane.chunk->offset + static_cast<uint64_t>(stride) * (height - 1) + uint64_t{width} * 4 > plane.maxsize)) {
        usable = false;
        fail_capture(capture, "a frame smaller than its format says");
    }
    if (usable) {
        const auto* source = static_cast<const uint8_t*>(plane.data) + plane.chunk->offset;
        auto& frames = capture.frames;
        frames.next.resize(static_cast<size_t>(width) * height * 3);
        uint8_t* out = frames.next.data();
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* row = source + static_cast<size_t>(stride) * y;
            for (uint32_t x = 0; x < width; ++x, out += 3) {
                const uint8_t* pixel = row + size_t{x} * 4;
                out[0] = pixel[layout->r];
                out[1] = pixel[layout->g];
                out[2] = pixel[layout->b];
            }
        }
        std::lock_guard<std::mutex> lock(frames.mutex);
        frames.rgb.swap(frames.next);
        frames.width = width;
        frames.height = height;
        ++frames.count;
        frames.arrived.notify_all();
    }
    pw_stream_queue_buffer(capture.stream, newest);
}

void on_core_error(void* data, uint32_t id, int, int res, const char* message) {
    auto& capture = *static_cast<Capture*>(data);
    fail_capture(capture, "PipeWire: " + std::string(message ? message : "?") + " (object " + std::to_string(id) +
                              ", " + std::strerror(-res) + ")");
    pw_thread_loop_signal(capture.loop, false);
}

pw_stream_events stream_events() {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = on_state_changed;
    events.param_changed = on_param_changed;
    events.process = on_process;
    return events;
}
const pw_stream_events kStreamEvents = stream_events();

pw_core_events core_events() {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = on_core_error;
    return events;
}
const pw_core_events kCoreEvents = core_events();

// Connects to mutter's node and waits until frames may flow.
void start_capture(Capture& capture, uint32_t node) {
    pw_init(nullptr, nullptr);
    capture.source_node = node;
    capture.loop = pw_thread_loop_new("mutter_remote", nullptr);
    if (!capture.loop) die("PipeWire: no thread loop");
    capture.context = pw_context_new(pw_thread_loop_get_loop(capture.loop), nullptr, 0);
    if (!capture.context) die("PipeWire: no context");
    if (pw_thread_loop_start(capture.loop) < 0) die("PipeWire: the loop's thread did not start");
    pw_thread_loop_lock(capture.loop);
    capture.core = pw_context_connect(capture.context, nullptr, 0);
    if (!capture.core) {
        pw_thread_loop_unlock(capture.loop);
        die("cannot connect to the PipeWire daemon (is one running on this XDG_RUNTIME_DIR?)");
    }
    pw_core_add_listener(capture.core, &capture.core_listener, &kCoreEvents, &capture);
    capture.stream = pw_stream_new(capture.core, "mutter_remote",
                                   pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                     PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    pw_stream_add_listener(capture.stream, &capture.stream_listener, &kStreamEvents, &capture);

    // Any size, the formats a screen comes in, frames as often as mutter
    // draws them (0/1: as they come; up to 60 a second).
    uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
    spa_rectangle size{1280, 720}, min_size{1, 1}, max_size{16384, 16384};
    spa_fraction rate{0, 1}, max_rate{60, 1}, min_rate{1, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                               SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &min_size, &max_size), SPA_FORMAT_VIDEO_framerate,
        SPA_POD_Fraction(&rate), SPA_FORMAT_VIDEO_maxFramerate,
        SPA_POD_CHOICE_RANGE_Fraction(&max_rate, &min_rate, &max_rate)));
    if (pw_stream_connect(capture.stream, PW_DIRECTION_INPUT, PW_ID_ANY,
                          static_cast<pw_stream_flags>(PW_STREAM_FLAG_MAP_BUFFERS), params, 1) < 0) {
        pw_thread_loop_unlock(capture.loop);
        die("PipeWire: the stream would not connect");
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSetupTimeoutMs);
    std::string error;
    while (capture.state != PW_STREAM_STATE_STREAMING) {
        {
            std::lock_guard<std::mutex> lock(capture.frames.mutex);
            error = capture.frames.error;
        }
        if (!error.empty() || std::chrono::steady_clock::now() >= deadline) break;
        timespec until{};
        pw_thread_loop_get_time(capture.loop, &until, 200 * SPA_NSEC_PER_MSEC);
        pw_thread_loop_timed_wait_full(capture.loop, &until);
    }
    bool streaming = capture.state == PW_STREAM_STATE_STREAMING;
    pw_thread_loop_unlock(capture.loop);
    if (!error.empty()) die(error);
    if (!streaming) die("mutter's stream never started streaming to this one");
}

void stop_capture(Capture& capture) {
    pw_thread_loop_lock(capture.loop);
    if (capture.link) pw_proxy_destroy(capture.link);
    pw_stream_destroy(capture.stream);
    pw_core_disconnect(capture.core);
    pw_thread_loop_unlock(capture.loop);
    pw_thread_loop_stop(capture.loop);
    pw_context_destroy(capture.context);
    pw_thread_loop_destroy(capture.loop);
}

// --- commands ---

// Writes the newest frame to PATH; waits for the first one.
void shot(Capture& capture, const std::string& path) {
    auto& frames = capture.frames;
    std::unique_lock<std::mutex> lock(frames.mutex);
    frames.arrived.wait_for(lock, std::chrono::milliseconds(kFrameTimeoutMs),
                            [&] { return frames.count > 0 || !frames.error.empty(); });
    if (!frames.error.empty()) die(frames.error);
    if (frames.count == 0) die("no frame came from mutter");
    std::vector<uint8_t> rgb = frames.rgb;
    uint32_t width = frames.width, height = frames.height;
    lock.unlock();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) die("shot: cannot write " + path + ": " + std::strerror(errno));
    bool written = std::fprintf(file, "P6\n%u %u\n255\n", width, height) > 0 &&
                   std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    if (std::fclose(file) != 0 || !written) die("shot: cannot write " + path);
}

// A finite number, the whole word.
bool number(const std::string& word, double& value) {
    std::istringstream in(word);
    return (in >> value) && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

std::optional<int32_t> button_code(const std::string& name) {
    if (name == "left") return kButtonLeft;
    if (name == "right") return kButtonRight;
    if (name == "middle") return kButtonMiddle;
    return std::nullopt;
}

// Carries out one command line; dies on a bad one.
void run(Bus& bus, Capture& capture, const std::optional<std::pair<int32_t, int32_t>>& size, const std::string& line) {
    std::istringstream words(line);
    std::string verb, rest;
    words >> verb;
    auto end_of_line = [&] { return !(words >> rest); };
    // Mutter may have closed the session, or ended, while this waited for
    // input: its last frame would be taken for the screen.
    while (g_main_context_iteration(nullptr, FALSE)) {}
    if (bus.closed) die("mutter closed the remote desktop session");
    if (verb == "shot") {
        std::string path;
        std::getline(words >> std::ws, path);
        if (path.empty()) die("usage: shot FILE");
        shot(capture, path);
    } else if (verb == "key") {
        long code = -1;
        std::string state;
        if (!(words >> code >> state) || !end_of_line() || code < 0 || code > 0x2ff ||
            (state != "press" && state != "release")) {
            die("usage: key CODE press|release");
        }
        call_input(bus, "NotifyKeyboardKeycode", g_variant_new("(ub)", static_cast<uint32_t>(code), state == "press"));
    } else if (verb == "abs") {
        std::string x_word, y_word;
        double x = 0, y = 0;
        if (!(words >> x_word >> y_word) || !end_of_line() || !number(x_word, x) || !number(y_word, y)) {
            die("usage: abs X Y");
        }
        if (size && (x < 0 || y < 0 || x >= size->first || y >= size->second)) {
            die("abs: " + x_word + "," + y_word + " is outside the monitor's " + std::to_string(size->first) + "x" +
                std::to_string(size->second));
        }
        call_input(bus, "NotifyPointerMotionAbsolute", g_variant_new("(sdd)", bus.stream.c_str(), x, y));
    } else if (verb == "rel") {
        double dx = 0, dy = 0;
        if (!(words >> dx >> dy) || !end_of_line() || !std::isfinite(dx) || !std::isfinite(dy)) {
            die("usage: rel DX DY");
        }
        call_input(bus, "NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
    } else if (verb == "press" || verb == "release") {
        std::string name;
        words >> name;
        auto code = button_code(name);
        if (!code || !end_of_line()) die("usage: " + verb + " left|right|middle");
        call_input(bus, "NotifyPointerButton", g_variant_new("(ib)", *code, verb == "press"));
    } else {
        die("unknown command '" + verb + "' (shot, key, abs, rel, press, release)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string connector;
    uint32_t cursor_mode = 0;  // hidden
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--cursor" && i + 1 < argc) {
            std::string mode = argv[++i];
            if (mode == "hidden") {
                cursor_mode = 0;
            } else if (mode == "embedded") {
                cursor_mode = 1;
            } else {
                die("--cursor is hidden or embedded, not " + mode);
            }
        } else if (arg == "--monitor" && i + 1 < argc) {
            connector = argv[++i];
        } else {
            die("usage: mutter_remote [--cursor hidden|embedded] [--monitor CONNECTOR] < commands");
        }
    }

    Bus bus;
    open_sessions(bus, connector, cursor_mode);
    auto size = stream_size(bus);
    Capture capture;
    start_capture(capture, *bus.node);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        run(bus, capture, size, line);
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    }

    stop_capture(capture);
    close_sessions(bus);
    g_object_unref(bus.connection);
    return 0;
}
