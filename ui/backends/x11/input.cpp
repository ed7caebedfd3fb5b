#include "ui/backends/x11/input.h"

#include "ui/backends/common/keysyms.h"
#include "ui/backends/x11/keys.h"

namespace ui::x11 {
namespace {

NativeEvent EventFor(EventKind kind, Window window) {
    NativeEvent event;
    event.kind = kind;
    event.window = window;
    return event;
}

}  // namespace

void EventTranslator::Translate(const XEvent& event, std::vector<NativeEvent>& out) {
    switch (event.type) {
    case MotionNotify: {
        const XMotionEvent& motion = event.xmotion;
        if (rules_.Live(motion.window)) Moved(motion.window, {motion.x, motion.y}, motion.state, out);
        return;
    }
    case EnterNotify:
    case LeaveNotify: Crossing(event.xcrossing, out); return;
    case ButtonPress:
    case ButtonRelease: Button(event.xbutton, out); return;
    case KeyPress: Key(event.xkey, out); return;
    case kExposeEvent: {
        const XExposeEvent& expose = event.xexpose;
        if (!rules_.Live(expose.window)) return;
        NativeEvent exposed = EventFor(EventKind::Expose, expose.window);
        exposed.area = Rect::FromBounds(expose.x, expose.y, expose.width, expose.height);
        out.push_back(exposed);
        return;
    }
    case DestroyNotify: Destroy(event.xdestroywindow, out); return;
    default: return;
    }
}

// The pointer is over `window` at `position`, having moved or entered.
void EventTranslator::Moved(Window window, Point position, unsigned int state, std::vector<NativeEvent>& out) {
    rules_.PointerEntered(window);
    NativeEvent move = EventFor(EventKind::PointerMove, window);
    move.position = position;
    move.shift = ShiftFromState(state);
    out.push_back(move);
}

void EventTranslator::Crossing(const XCrossingEvent& event, std::vector<NativeEvent>& out) {
    if (!rules_.Live(event.window)) return;
    if (event.type == EnterNotify) {
        if (event.mode == NotifyNormal) Moved(event.window, {event.x, event.y}, event.state, out);
        return;
    }
    // A pointer moving into a window inside ours has not left it; a grab
    // taking the pointer has not moved it. A grab ending with the pointer
    // elsewhere has.
    if (event.detail == NotifyInferior || event.mode == NotifyGrab) return;
    if (rules_.PointerLeft(event.window)) out.push_back(EventFor(EventKind::PointerLeave, event.window));
}

void EventTranslator::Button(const XButtonEvent& event, std::vector<NativeEvent>& out) {
    if (!rules_.Live(event.window)) return;
    MouseButton button;
    switch (event.button) {
    case Button1: button = MouseButton::Left; break;
    case Button2: button = MouseButton::Middle; break;
    case Button3: button = MouseButton::Right; break;
    default: return;  // the wheel (4-7) and extra buttons
    }
    NativeEvent pressed =
        EventFor(event.type == ButtonPress ? EventKind::ButtonDown : EventKind::ButtonUp, event.window);
    pressed.position = {event.x, event.y};
    pressed.button = button;
    pressed.shift = ShiftFromState(event.state);
    out.push_back(pressed);
}

void EventTranslator::Key(const XKeyEvent& event, std::vector<NativeEvent>& out) {
    if (!rules_.Live(event.window)) return;
    NativeEvent key = EventFor(EventKind::KeyDown, event.window);
    key.key = common::VirtualKeyFromKeysym(keysym_of_(event));
    key.shift = ShiftFromState(event.state);
    key.shift.bits |= common::ShiftOfModifierKey(key.key);
    out.push_back(key);
}

void EventTranslator::Destroy(const XDestroyWindowEvent& event, std::vector<NativeEvent>& out) {
    // Our own window destroyed from outside (its host's destruction takes
    // its children first), or the host itself.
    if (rules_.Live(event.window)) {
        rules_.DestroyedFromOutside(event.window);
        out.push_back(EventFor(EventKind::Destroyed, event.window));
        return;
    }
    for (WindowHandle hosted : rules_.registry().HostedBy(event.window)) {
        rules_.DestroyedFromOutside(hosted);
        out.push_back(EventFor(EventKind::Destroyed, hosted));
    }
}

}  // namespace ui::x11
