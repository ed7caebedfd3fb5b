// The compositor's outputs as it describes them: each one's scale, current
// mode (device pixels) and transform, kept up to date, with one listener
// told of every change once the compositor has said all of it (wl_output
// `done`), and of an output that goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/backends/wayland/protocols.h"
#include "ui/geometry.h"

namespace ui::wayland {

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's name of the global
    std::uint32_t version = 1;
    int scale = 1;
    Size mode;  // the current mode, in device pixels
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;

    // The output's size in surface units: its mode turned as its transform
    // says, over its scale.
    Size Logical() const;
};

class Outputs {
public:
    Outputs() = default;
    ~Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    // A wl_output global the registry announced, bound here.
    void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version);
    // A global the registry withdrew (nothing when it is not an output).
    void Remove(std::uint32_t name);
    // Lets every output go, telling no one (the connection is closing).
    void Clear();

    const std::vector<std::unique_ptr<Output>>& all() const { return outputs_; }
    const Output* Find(const wl_output* output) const;

    // `listener` hears of each output that changed (scale, mode or
    // transform) or went away; an output that went away is passed before
    // it is destroyed and is not found any more afterwards.
    void Listen(std::function<void(const wl_output*)> listener) { listener_ = std::move(listener); }

private:
    static const wl_output_listener kListener;
    Output* Mutable(const wl_output* output);
    void Changed(const wl_output* output);

    std::vector<std::unique_ptr<Output>> outputs_;
    std::function<void(const wl_output*)> listener_;
};

}  // namespace ui::wayland
