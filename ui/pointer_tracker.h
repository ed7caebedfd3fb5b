// Pointer enter and leave for the windowless controls of a form, worked out
// from the window's own pointer messages:
//
//  1. On every pointer move over the window, the topmost visible control
//     under the pointer is found (tried from last to first in drawing order;
//     the window itself if none). While the left button is held, a control
//     that took the pointer at the press counts as found instead.
//  2. If the control found differs from the one stored, the stored one is
//     told that the pointer left it, and the found one is stored and told
//     that the pointer entered it.
//  3. The first move while the window does not count the pointer as inside
//     marks it inside and asks the system to report when it leaves.
//  4. When the system reports that the pointer left the window, the stored
//     control is told that the pointer left it, and nothing is stored.
//
// So a control hears of the pointer leaving only after a move has been seen
// inside it; a pointer that jumps over a control between two moves never
// enters it.
#pragma once

#include "ui/geometry.h"
#include "ui/types.h"

namespace ui {

class Control;
class Form;

class PointerTracker {
public:
    explicit PointerTracker(Form& form) : form_(form) {}

    void Move(Point position, bool left_held);
    void LeftWindow();
    void ButtonDown(MouseButton button, Point position);
    void ButtonUp(MouseButton button);
    // A control about to be destroyed is forgotten.
    void Forget(const Control& control);

    bool PointerInside() const { return inside_; }

private:
    Control* ControlAt(Point position) const;
    void Leave();

    Form& form_;
    Control* stored_ = nullptr;
    bool stored_window_ = false;  // the window itself is stored
    bool inside_ = false;
    Control* captured_ = nullptr;
};

}  // namespace ui
