// A window layout: the controls of one window in creation order, with their
// design values (pixels at 96 dpi), settings, pictures and event bindings.
//
// Layouts are written by hand as text (Unit5/Unit5.layout, Unit1/Unit1.layout),
// packed at build time into a binary resource ("TFORM5", "TFORM1") and read
// back from the executable when the window is created.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace layout {

enum class Kind : std::uint8_t { Window = 1, Picture = 2, Label = 3, Timer = 4 };

const char* kind_name(Kind kind);

// Design values are bounded so that no layout can ask for a window or
// control too large to draw: left and top within +-kMaxDesignPosition,
// width and height at most kMaxDesignExtent.
inline constexpr std::int32_t kMaxDesignPosition = 16384;
inline constexpr std::int32_t kMaxDesignExtent = 8192;

struct Bounds {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
    bool InRange() const {
        auto pos_ok = [](std::int32_t v) { return v >= -kMaxDesignPosition && v <= kMaxDesignPosition; };
        return pos_ok(left) && pos_ok(top) && width >= 0 && height >= 0 && width <= kMaxDesignExtent &&
               height <= kMaxDesignExtent;
    }
};

// Colours are 0x00BBGGRR; with the top byte 0xFF the low byte names a system
// colour instead (15 is the button face).
constexpr std::uint32_t kSystemColorFlag = 0xFF000000u;
constexpr std::uint32_t kColorBtnFace = kSystemColorFlag | 15u;
constexpr std::uint32_t kColorWhite = 0x00FFFFFFu;

enum class PictureMode : std::uint8_t { Natural = 0, Center = 1, Stretch = 2 };

struct Font {
    std::string name;
    std::int32_t height = 0;  // negative: character height in pixels
    bool operator==(const Font&) const = default;
};

struct EventBinding {
    std::string event;    // e.g. "OnCreate", "OnTimer", "OnMouseLeave"
    std::string handler;  // name of the handler method, e.g. "FormCreate"
    bool operator==(const EventBinding&) const = default;
};

struct Item {
    Kind kind = Kind::Window;
    std::string name;        // Form5, Image1, Label1, Timer1 ...
    std::string class_name;  // windows only: TForm5
    std::optional<Bounds> bounds;
    std::optional<bool> visible;
    std::optional<bool> border_none;
    std::optional<std::string> caption;
    std::optional<std::uint32_t> color;
    std::optional<Font> font;
    std::optional<PictureMode> picture_mode;
    std::optional<std::int32_t> interval;
    std::optional<bool> enabled;
    // The picture as stored: the byte 9, "TPngImage", then the PNG file.
    // In a layout read from a resource this points into the resource.
    std::span<const std::uint8_t> picture;
    // Text layouts name the picture file instead (relative to the layout).
    std::string picture_file;
    std::vector<EventBinding> events;
};

struct Layout {
    std::vector<Item> items;  // items[0] is the window itself
};

// The class-name prefix that stands before a picture's PNG bytes.
inline constexpr std::string_view kPictureClass = "TPngImage";

// A PNG file in its stored form: the byte 9, "TPngImage", then the file.
std::vector<std::uint8_t> store_picture(std::span<const std::uint8_t> png);

// Splits a stored picture into its PNG bytes; empty when the prefix is wrong.
std::span<const std::uint8_t> png_bytes_of(std::span<const std::uint8_t> stored);

}  // namespace layout
