// Optional hooks for watching the framework from outside, used by the
// scenario runner's trace. The program itself never needs them.
#pragma once

#include <string>

namespace ui {

class Control;
class Form;

class Observer {
public:
    virtual ~Observer() = default;
    // A form's layout has been loaded and its creation handler has returned.
    virtual void FormCreated(Form&) {}
    // A handler set a control's bounds or visibility.
    virtual void ControlChanged(Control&) {}
    // One event has been handled and the screen brought up to date.
    virtual void Settled() {}
    virtual void QuitTaken() {}
    virtual void ErrorReported(const std::string& /*caption*/, const std::string& /*text*/) {}
};

}  // namespace ui
