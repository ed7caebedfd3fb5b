/*
 * Keeps one record for each bound wl_output and fills it from the output's events. Add binds a
 * global and attaches the listener, whose callbacks find the record by its proxy and write the new
 * values. Changed then tells the one registered listener, at `done` for version 2 and straight
 * after each geometry or current mode event for version 1. Remove tells it too, before the proxy
 * is released.
 */
#include "ui/backends/wayland/outputs.h"

#include <algorithm>

namespace ui::wayland {
namespace {

// Version 2 brings the scale and `done`; later ones only names.
constexpr std::uint32_t kOutputVersion = 2;

// Quarter turns swap width and height; half turns and plain flips keep them.
bool Turned(std::int32_t transform) {
    switch (transform) {
    case WL_OUTPUT_TRANSFORM_90:
    case WL_OUTPUT_TRANSFORM_270:
    case WL_OUTPUT_TRANSFORM_FLIPPED_90:
    case WL_OUTPUT_TRANSFORM_FLIPPED_270: return true;
    default: return false;
    }
}

}  // namespace

// A 2560x1440 mode turned by 90 degrees at scale 2 becomes 1440x2560, then 720x1280. The division
// rounds down.
Size Output::Logical() const {
    const Size turned = Turned(transform) ? Size{mode.height, mode.width} : mode;
    const int s = std::max(1, scale);
    return {turned.width / s, turned.height / s};
}

const wl_output_listener Outputs::kListener = {
    // geometry: only its transform matters here
    [](void* self, wl_output* output, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
       const char*, std::int32_t transform) {
        auto* outputs = static_cast<Outputs*>(self);
        if (Output* o = outputs->Mutable(output)) {
            o->transform = transform;
            // Version 1 never sends `done`, so the change has to be told here.
            if (o->version < 2) outputs->Changed(output);
        }
    },
    // mode
    [](void* self, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        // An output may list modes it is not using; those must not overwrite the current one.
        if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
        auto* outputs = static_cast<Outputs*>(self);
        if (Output* o = outputs->Mutable(output)) {
            o->mode = {width, height};
            if (o->version < 2) outputs->Changed(output);
        }
    },
    // done: what came before it is one change
    [](void* self, wl_output* output) { static_cast<Outputs*>(self)->Changed(output); },
    // scale
    [](void* self, wl_output* output, std::int32_t factor) {
        // Nothing is told here: scale events exist only from version 2 on, where `done` follows.
        if (Output* o = static_cast<Outputs*>(self)->Mutable(output)) o->scale = std::max(1, factor);
    },
    nullptr,  // name and description: sent from version 4 on, not bound here
    nullptr,
};

namespace {

// The release request exists only from version 3 on; below that the proxy is just destroyed on
// this side.
void Release(const Output& o) {
    if (o.version >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(o.output);
    else wl_output_destroy(o.output);
}

}  // namespace

Outputs::~Outputs() { Clear(); }

void Outputs::Clear() {
    for (const auto& o : outputs_) Release(*o);
    outputs_.clear();
}

void Outputs::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
    auto o = std::make_unique<Output>();
    // Binding above the announced version is a protocol error, hence the smaller of the two.
    o->version = std::min(version, kOutputVersion);
    o->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, o->version));
    o->name = name;
    wl_output_add_listener(o->output, &kListener, this);
    outputs_.push_back(std::move(o));
}

void Outputs::Remove(std::uint32_t name) {
    auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->name == name; });
    if (it == outputs_.end()) return;
    // Moved out before the erase so that the record and its proxy outlive the listener call, while
    // Find already misses them.
    std::unique_ptr<Output> gone = std::move(*it);
    outputs_.erase(it);
    if (listener_) listener_(gone->output);
    Release(*gone);
}

Output* Outputs::Mutable(const wl_output* output) {
    auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->output == output; });
    return it == outputs_.end() ? nullptr : it->get();
}

const Output* Outputs::Find(const wl_output* output) const { return const_cast<Outputs*>(this)->Mutable(output); }

void Outputs::Changed(const wl_output* output) {
    if (listener_) listener_(output);
}

}  // namespace ui::wayland
