// The X headers this backend uses, included in one place.
//
// X.h names the expose event type with a macro, `Expose`, which would
// rewrite the framework's EventKind::Expose wherever both are seen; the
// macro is turned into a constant here and removed. Files of this backend
// include X headers only through this one.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

namespace ui::x11 {
constexpr int kExposeEvent = Expose;
}  // namespace ui::x11

#undef Expose
