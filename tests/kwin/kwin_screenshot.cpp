// A screenshot of KWin's screen through its D-Bus screenshot interface
// (org.kde.KWin.ScreenShot2), written as a binary PPM with ImageMagick's
// header ("P6\nW H\n255\n"), so that it compares byte for byte with the
// scenario runner's pictures converted by ImageMagick.
//
//   kwin_screenshot [--cursor] [--screen NAME | --area X Y W H] [FILE]
//
// The active screen (or the output NAME, or the rectangle of W x H logical
// pixels at X,Y), at its native resolution: the device pixels of an
// output of scale s, s times its logical size. A small area comes back
// several times quicker than a whole screen.
// --cursor draws the pointer into it, as KWin shows it. FILE defaults to
// standard output. KWin answers the call with the picture's size and
// format and writes the pixels into a pipe that comes with the call; the
// whole takes at most 10 s. Any error is one line on standard error and
// exit status 1.
//
// KWin serves the interface only to programs it trusts, unless it runs
// with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 (kwin_session.sh does).
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTimeoutMs = 10000;

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "kwin_screenshot: %s\n", message.c_str());
    std::exit(1);
}

std::string take_error(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// What KWin writes into the pipe, read until it closes its end or the
// deadline passes.
struct PipeReader {
    int fd = -1;
    std::chrono::steady_clock::time_point deadline;
    std::vector<uint8_t> bytes;
    std::string error;

    void run() {
        uint8_t chunk[65536];
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                error = "KWin wrote no whole picture within " + std::to_string(kTimeoutMs / 1000) + " s";
                return;
            }
            pollfd ready{fd, POLLIN, 0};
            int polled = poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno != EINTR) {
                error = std::string("poll: ") + std::strerror(errno);
                return;
            }
            if (polled <= 0) continue;
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got == 0) return;
            if (got < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                error = std::string("reading the pipe: ") + std::strerror(errno);
                return;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    }
};

uint32_t result_uint(GVariant* results, const char* key) {
    guint32 value = 0;
    if (!g_variant_lookup(results, key, "u", &value)) die(std::string("KWin's answer has no '") + key + "'");
    return value;
}

// The byte offsets of red, green and blue in a pixel of QImage format
// FORMAT, and its size; false for a format this does not read.
bool channels(uint32_t format, int& r, int& g, int& b, int& size) {
    switch (format) {
    case 4:  // QImage::Format_RGB32: 0xffRRGGBB in native order (little endian)
    case 5:  // Format_ARGB32
    case 6:  // Format_ARGB32_Premultiplied; a screen is opaque, so as stored
        r = 2, g = 1, b = 0, size = 4;
        return true;
    case 16:  // Format_RGBX8888: R, G, B, X in memory
    case 17:  // Format_RGBA8888
    case 18:  // Format_RGBA8888_Premultiplied
        r = 0, g = 1, b = 2, size = 4;
        return true;
    case 13:  // Format_RGB888
        r = 0, g = 1, b = 2, size = 3;
        return true;
    default: return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool cursor = false;
    std::string screen, path;
    int area[4] = {0, 0, 0, 0};  // x, y, width, height; a width of 0: no area
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--cursor") {
            cursor = true;
        } else if (arg == "--screen" && i + 1 < argc && area[2] == 0) {
            screen = argv[++i];
        } else if (arg == "--area" && i + 4 < argc && screen.empty()) {
            for (int& value : area) value = std::atoi(argv[++i]);
            if (area[0] < 0 || area[1] < 0 || area[2] <= 0 || area[3] <= 0) die("--area needs X Y W H, W and H > 0");
        } else if ((arg == "-" || arg[0] != '-') && path.empty()) {
            path = arg;
        } else {
            die("usage: kwin_screenshot [--cursor] [--screen NAME | --area X Y W H] [FILE]");
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);

    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) die("no session bus: " + take_error(error));

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) die(std::string("pipe: ") + std::strerror(errno));
    GUnixFDList* fds = g_unix_fd_list_new();
    int handle = g_unix_fd_list_append(fds, ends[1], &error);  // a copy: ours is closed now
    close(ends[1]);
    if (handle < 0) die("passing the pipe: " + take_error(error));

    // Read while KWin writes: it may fill the pipe before answering.
    PipeReader reader{ends[0], deadline, {}, {}};
    std::thread reading([&reader] { reader.run(); });

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(cursor));
    GVariant* parameters = nullptr;
    const char* method = "CaptureActiveScreen";
    if (area[2] > 0) {
        method = "CaptureArea";
        parameters = g_variant_new("(iiuua{sv}h)", area[0], area[1], static_cast<guint32>(area[2]),
                                   static_cast<guint32>(area[3]), &options, handle);
    } else if (!screen.empty()) {
        method = "CaptureScreen";
        parameters = g_variant_new("(sa{sv}h)", screen.c_str(), &options, handle);
    } else {
        parameters = g_variant_new("(a{sv}h)", &options, handle);
    }
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", method, parameters,
        G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, fds, nullptr, nullptr, &error);
    g_object_unref(fds);  // the last write end on this side: the reader sees KWin's close
    if (!reply) {
        reading.detach();
        die("KWin refused the screenshot: " + take_error(error));
    }
    reading.join();
    close(ends[0]);
    if (!reader.error.empty()) die(reader.error);

    GVariant* results = g_variant_get_child_value(reply, 0);
    const char* type = nullptr;
    if (g_variant_lookup(results, "type", "&s", &type) && std::strcmp(type, "raw") != 0) {
        die(std::string("KWin sent a picture of type '") + type + "', not raw pixels");
    }
    uint32_t width = result_uint(results, "width"), height = result_uint(results, "height");
    uint32_t stride = result_uint(results, "stride"), format = result_uint(results, "format");
    int r = 0, g = 0, b = 0, size = 0;
    if (!channels(format, r, g, b, size)) die("KWin sent pixels of QImage format " + std::to_string(format));
    if (width == 0 || height == 0 || stride < uint64_t{width} * size) {
        die("KWin's picture is " + std::to_string(width) + "x" + std::to_string(height) + ", stride " +
            std::to_string(stride));
    }
    if (reader.bytes.size() < uint64_t{stride} * height) {
        die("KWin wrote " + std::to_string(reader.bytes.size()) + " bytes, not the " +
            std::to_string(uint64_t{stride} * height) + " of a " + std::to_string(width) + "x" +
            std::to_string(height) + " picture");
    }
    g_variant_unref(results);
    g_variant_unref(reply);
    g_object_unref(bus);

    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    size_t header = ppm.size();
    ppm.resize(header + size_t{width} * height * 3);
    char* out = ppm.data() + header;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = reader.bytes.data() + size_t{stride} * y;
        for (uint32_t x = 0; x < width; ++x, row += size) {
            *out++ = static_cast<char>(row[r]);
            *out++ = static_cast<char>(row[g]);
            *out++ = static_cast<char>(row[b]);
        }
    }
    FILE* file = path.empty() || path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (!file) die("cannot write " + path + ": " + std::strerror(errno));
    if (std::fwrite(ppm.data(), 1, ppm.size(), file) != ppm.size() || std::fflush(file) != 0) {
        die("cannot write " + (path.empty() ? std::string("the picture") : path) + ": " + std::strerror(errno));
    }
    if (file != stdout) std::fclose(file);
    return 0;
}
