// The Wayland headers this backend uses, included in one place: the core
// protocol, xkbcommon, and the client headers wayland-scanner makes at
// build time from xdg-shell, viewporter, fractional-scale and wlroots' layer
// shell.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"
// The layer shell's header names a parameter `namespace`, which is C++'s
// keyword.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
