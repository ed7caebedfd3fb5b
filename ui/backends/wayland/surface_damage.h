// Damage for a surface's next commit, as the bound wl_surface version
// allows: in buffer pixels from version 4 on; before it, where damage is
// in surface units, the whole surface (exactness over economy on such an
// old compositor).
#pragma once

#include <climits>
#include <cstdint>

#include "ui/backends/wayland/protocols.h"
#include "ui/geometry.h"

namespace ui::wayland {

inline void DamageBuffer(wl_surface* surface, std::uint32_t surface_version, const Rect& area) {
    if (surface_version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
        wl_surface_damage_buffer(surface, area.left, area.top, area.Width(), area.Height());
    else wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
}

}  // namespace ui::wayland
