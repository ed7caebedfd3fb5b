// The role the stage's surface plays for the compositor, one of two:
//
//   layer surface   (layer_role.cpp) in the overlay layer, namespace
//                   "ombrivel", on the output the compositor chooses (the
//                   one the user used last), anchored to all four edges,
//                   exclusive zone -1, the keyboard its own while the
//                   program takes input: where the compositor offers the
//                   layer shell (sway, Hyprland, KDE Plasma, river, Wayfire)
//   toplevel        (toplevel_role.cpp) a fullscreen xdg toplevel, where it
//                   does not (GNOME, Weston)
//
// A role tells the stage what the compositor asks of it (a size, or the
// end) and acknowledges the configure the stage has taken.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/backends/wayland/connection.h"
#include "ui/geometry.h"

namespace ui::wayland {

// What the compositor asks of the stage through its role.
class StageRoleEvents {
public:
    virtual ~StageRoleEvents() = default;
    // A size in surface units to take (a side of 0: the stage's to choose);
    // the stage acknowledges it (StageRole::Acknowledge) before its next commit.
    virtual void Configure(Size size) = 0;
    // The surface is closed for good (its output went away, say).
    virtual void Close() = 0;
};

class StageRole {
public:
    virtual ~StageRole() = default;
    // Acknowledges the last configure.
    virtual void Acknowledge() = 0;
    virtual bool IsLayer() const = 0;
};

std::unique_ptr<StageRole> MakeLayerRole(DisplayConnection& connection, wl_surface* surface, bool takes_keyboard,
                                         StageRoleEvents& events);
std::unique_ptr<StageRole> MakeToplevelRole(DisplayConnection& connection, wl_surface* surface,
                                            StageRoleEvents& events);

}  // namespace ui::wayland
