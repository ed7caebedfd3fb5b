#include "ui/backends/x11/input.h"

#include "ui/backends/common/input_events.h"
#include "ui/backends/x11/keys.h"

namespace ui::x11 {
namespace {

constexpr common::ButtonNumbers kButtons = {Button1, Button2, Button3};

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
        NativeEvent exposed = MakeEvent(EventKind::Expose, expose.window);
        exposed.area = Rect::XYWH(expose.x, expose.y, expose.width, expose.height);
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
    out.push_back(common::PointerMoveEvent(window, position, ShiftFromState(state)));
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
    if (rules_.PointerLeft(event.window)) out.push_back(MakeEvent(EventKind::PointerLeave, event.window));
}

void EventTranslator::Button(const XButtonEvent& event, std::vector<NativeEvent>& out) {
    if (!rules_.Live(event.window)) return;
    const auto button = common::MouseButtonOf(event.button, kButtons);
    if (!button) return;  // the wheel (4-7) and extra buttons
    out.push_back(common::ButtonEvent(event.window, event.type == ButtonPress, *button, {event.x, event.y},
                                      ShiftFromState(event.state)));
}

void EventTranslator::Key(const XKeyEvent& event, std::vector<NativeEvent>& out) {
    if (!rules_.Live(event.window)) return;
    out.push_back(common::KeyDownEvent(event.window, keysym_of_(event), ShiftFromState(event.state)));
}

void EventTranslator::Destroy(const XDestroyWindowEvent& event, std::vector<NativeEvent>& out) {
    // Our own window destroyed from outside (its host's destruction takes
    // its children first), or the host itself.
    if (rules_.Live(event.window)) {
        rules_.DestroyedFromOutside(event.window);
        out.push_back(MakeEvent(EventKind::Destroyed, event.window));
        return;
    }
    for (WindowHandle hosted : rules_.registry().HostedBy(event.window)) {
        rules_.DestroyedFromOutside(hosted);
        out.push_back(MakeEvent(EventKind::Destroyed, hosted));
    }
}

}  // namespace ui::x11
