// The base of everything a layout creates, the handler types, and how a
// layout binds a handler to an object's event by the event's name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/types.h"

namespace ui {

class Object;

// Handlers receive the object that raised the event as `Sender`.
using TNotifyEvent = std::function<void(Object* Sender)>;
using TKeyEvent = std::function<void(Object* Sender, Word& Key, ShiftState Shift)>;
using TCloseEvent = std::function<void(Object* Sender, CloseAction& Action)>;
// Any of them, as a form publishes its handlers by name (ui/published.h).
using AnyHandler = std::variant<TNotifyEvent, TKeyEvent, TCloseEvent>;

class Object {
public:
    explicit Object(std::string name) : name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Sets `handler` on the event named `event` ("OnCreate", "OnTimer",
    // ...). False when the object has no such event, or the handler's type
    // does not fit it. Each kind of object lists its own events.
    virtual bool BindEvent(std::string_view event, const AnyHandler& handler) {
        (void)event;
        (void)handler;
        return false;
    }

private:
    std::string name_;
};

// For BindEvent: sets `slot` when `event` is `name` and `handler` is of
// the slot's type; true then.
template <class Handler>
bool BindIf(std::string_view event, std::string_view name, const AnyHandler& handler, Handler& slot) {
    if (event != name || !std::holds_alternative<Handler>(handler)) return false;
    slot = std::get<Handler>(handler);
    return true;
}

}  // namespace ui
