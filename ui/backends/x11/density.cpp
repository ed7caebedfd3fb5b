/*
 * Works out a screen's density from the server's resource text, else from its reported size, else
 * from a constant. Each source gives an empty optional when it has no usable answer, which sends
 * ScreenDpi on to the next. Both computed values pass the same range check and rounding.
 */
#include "ui/backends/x11/density.h"

#include "ui/backends/x11/xlib.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ui::x11 {
namespace {

// Densities outside this range are read as a broken setting, not a screen.
constexpr double kLowestDpi = 1;
constexpr double kHighestDpi = 10000;

std::optional<int> RoundedDpi(double dpi) {
    // strtod accepts "nan", which would slip through both comparisons, so finiteness is tested
    // first.
    if (!std::isfinite(dpi) || dpi < kLowestDpi || dpi > kHighestDpi) return std::nullopt;
    return static_cast<int>(std::lround(dpi));
}

class ResourceDatabase {
public:
    explicit ResourceDatabase(const std::string& text) : database_(XrmGetStringDatabase(text.c_str())) {}
    ~ResourceDatabase() {
        if (database_) XrmDestroyDatabase(database_);
    }
    ResourceDatabase(const ResourceDatabase&) = delete;
    ResourceDatabase& operator=(const ResourceDatabase&) = delete;

    std::optional<std::string> Find(const char* name, const char* class_name) const {
        if (!database_) return std::nullopt;
        char* type = nullptr;
        XrmValue value{};
        if (!XrmGetResource(database_, name, class_name, &type, &value) || !value.addr) return std::nullopt;
        // The value points into the database's own memory, so it is copied out; strnlen leaves off
        // the terminating NUL that size counts.
        return std::string(value.addr, strnlen(value.addr, value.size));
    }

private:
    XrmDatabase database_;
};

}  // namespace

std::optional<int> DpiFromResources(std::string_view resources) {
    XrmInitialize();
    const ResourceDatabase database{std::string(resources)};
    const auto text = database.Find("Xft.dpi", "Xft.Dpi");
    if (!text) return std::nullopt;
    const char* begin = text->c_str();
    char* end = nullptr;
    const double dpi = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing blanks are accepted, but "96dpi" is refused whole, not read as 96.
    if (*end != '\0') return std::nullopt;
    return RoundedDpi(dpi);
}

std::optional<int> DpiFromScreenSize(int pixels, int millimetres) {
    if (pixels <= 0 || millimetres <= 0) return std::nullopt;
    // 25.4 mm to the inch: 1920 pixels across 508 mm give 96.
    return RoundedDpi(pixels * 25.4 / millimetres);
}

int ScreenDpi(Display* display, int screen) {
    // Xlib fetched this string when the connection opened, so a setting changed later does not
    // show here.
    if (const char* resources = XResourceManagerString(display))
        if (const auto dpi = DpiFromResources(resources)) return *dpi;
    if (const auto dpi = DpiFromScreenSize(DisplayWidth(display, screen), DisplayWidthMM(display, screen))) return *dpi;
    return kFallbackDpi;
}

}  // namespace ui::x11
