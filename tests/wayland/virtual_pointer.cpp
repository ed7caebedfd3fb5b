// Moves and clicks the pointer of a wlroots compositor (sway) through its
// virtual-pointer protocol, for end-to-end tests: a headless compositor has
// no pointer device of its own. Commands come on standard input, one a
// line (input_commands.h): the pointer's, abs X Y (to X,Y of the output in
// its logical pixels, whole ones: the surface pixels of a full-screen
// window), rel DX DY (fractions allowed), press, release and wheel. Each
// is sent with a frame and followed by a round trip, so the compositor has
// handled it when `ok` is printed; scripts wait for that line.
//
//   wl_virtual_pointer [--output NAME | --layout] [--extent W H]
//
// The output is NAME, or the first one the compositor announces; its size
// comes from xdg-output (its logical size), else from its mode over its
// scale; --extent gives it instead. The compositor keeps a pointer tied to
// an output on that output, relative moves included. --layout ties it to
// none: it moves over the whole layout of outputs, and abs, which then
// covers the layout's bounding box, needs --extent (the box's logical
// size). Any error is one line on standard error and exit status 1.
#include <wayland-client.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input_commands.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

using input_commands::Command;
using input_commands::die;
using input_commands::refuse;
using input_commands::Verb;

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg_output = nullptr;
    int32_t mode_width = 0, mode_height = 0, scale = 1;
    int32_t logical_width = 0, logical_height = 0;
    std::string name;
};

struct Globals {
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    uint32_t manager_version = 0;
    zxdg_output_manager_v1* xdg_output_manager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
};

// --- wl_output and xdg-output events: the size of each output ---

void output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                     int32_t) {}
void output_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* output = static_cast<Output*>(data);
    output->mode_width = width;
    output->mode_height = height;
}
void output_done(void*, wl_output*) {}
void output_scale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->scale = factor; }
void output_name(void*, wl_output*, const char*) {}  // version 4; bound at version 2, names come from xdg-output
void output_description(void*, wl_output*, const char*) {}
const wl_output_listener output_listener = {output_geometry, output_mode, output_done,
                                            output_scale,    output_name, output_description};

void xdg_output_position(void*, zxdg_output_v1*, int32_t, int32_t) {}
void xdg_output_size(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* output = static_cast<Output*>(data);
    output->logical_width = width;
    output->logical_height = height;
}
void xdg_output_done(void*, zxdg_output_v1*) {}
void xdg_output_name(void* data, zxdg_output_v1*, const char* name) { static_cast<Output*>(data)->name = name; }
void xdg_output_description(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener xdg_output_listener = {xdg_output_position, xdg_output_size, xdg_output_done,
                                                     xdg_output_name, xdg_output_description};

// --- the registry ---

void global_added(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager_version = version < 2 ? version : 2;
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, globals->manager_version));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        globals->xdg_output_manager = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, version < 2 ? version : 2));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        auto output = std::make_unique<Output>();
        output->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output->output, &output_listener, output.get());
        globals->outputs.push_back(std::move(output));
    }
}
void global_removed(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener = {global_added, global_removed};

// --- talking to the compositor ---

uint32_t now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

struct Extent {
    int32_t width = 0, height = 0;
};

// Sends one command with its frame.
bool send(zwlr_virtual_pointer_v1* pointer, const Command& command, Extent extent, std::string& error) {
    switch (command.verb) {
    case Verb::kAbs: {
        if (command.x != std::floor(command.x) || command.y != std::floor(command.y)) {
            return refuse(error, "usage: abs X Y (whole pixels)");
        }
        if (extent.width <= 0 || extent.height <= 0)
            return refuse(error, "abs: the output's size is unknown (give --extent W H)");
        auto x = static_cast<long>(command.x), y = static_cast<long>(command.y);
        if (x >= extent.width || y >= extent.height) {
            return refuse(error, "abs: " + std::to_string(x) + "," + std::to_string(y) + " is outside the output's " +
                                     std::to_string(extent.width) + "x" + std::to_string(extent.height));
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                                static_cast<uint32_t>(extent.width),
                                                static_cast<uint32_t>(extent.height));
        break;
    }
    case Verb::kRel:
        zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_double(command.x),
                                       wl_fixed_from_double(command.y));
        break;
    case Verb::kButton:
        zwlr_virtual_pointer_v1_button(
            pointer, now_ms(), command.code,
            command.pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        break;
    case Verb::kWheel:
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(15 * command.steps), command.steps);
        break;
    default:  // serve passes only the verbs named there
        return refuse(error, "'" + command.word + "' is not a pointer's command");
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    input_commands::set_program("wl_virtual_pointer");
    std::string wanted_output;
    bool whole_layout = false;
    Extent given{};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc && !whole_layout) {
            wanted_output = argv[++i];
        } else if (arg == "--layout" && wanted_output.empty()) {
            whole_layout = true;
        } else if (arg == "--extent" && i + 2 < argc) {
            given.width = std::atoi(argv[++i]);
            given.height = std::atoi(argv[++i]);
            if (given.width <= 0 || given.height <= 0) die("--extent needs two positive sizes");
        } else {
            die("usage: wl_virtual_pointer [--output NAME | --layout] [--extent W H] < commands");
        }
    }

    wl_display* display = input_commands::connect();
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    input_commands::roundtrip(display);
    if (!globals.manager) die("the compositor offers no zwlr_virtual_pointer_manager_v1");
    if (globals.xdg_output_manager) {
        for (auto& output : globals.outputs) {
            output->xdg_output = zxdg_output_manager_v1_get_xdg_output(globals.xdg_output_manager, output->output);
            zxdg_output_v1_add_listener(output->xdg_output, &xdg_output_listener, output.get());
        }
    }
    input_commands::roundtrip(display);  // the outputs' modes, scales, names and sizes

    Output* output = nullptr;
    for (auto& candidate : globals.outputs) {
        if (whole_layout) break;
        if (wanted_output.empty() || candidate->name == wanted_output) {
            output = candidate.get();
            break;
        }
    }
    if (!wanted_output.empty() && !output) die("no output named '" + wanted_output + "'");

    // Version 2 ties the pointer to the output, so abs covers that output
    // alone; version 1's covers the whole layout of all outputs, whose size
    // only --extent can tell.
    Extent extent = given;
    bool whole_output = globals.manager_version >= 2 || globals.outputs.size() == 1;
    if (extent.width == 0 && output && whole_output) {
        if (output->logical_width > 0) {
            extent = {output->logical_width, output->logical_height};
        } else if (output->scale > 0) {
            extent = {output->mode_width / output->scale, output->mode_height / output->scale};
        }
    }

    zwlr_virtual_pointer_v1* pointer =
        globals.manager_version >= 2 && output
            ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(globals.manager, nullptr,
                                                                                 output->output)
            : zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, nullptr);
    input_commands::roundtrip(display);

    input_commands::serve(display, "abs, rel, press, release, wheel", [&](const Command& command, std::string& error) {
        return send(pointer, command, extent, error);
    });

    zwlr_virtual_pointer_v1_destroy(pointer);
    input_commands::roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
