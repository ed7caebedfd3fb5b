// The base of everything a layout creates, and the handler types.
#pragma once

#include <functional>
#include <string>

#include "ui/types.h"

namespace ui {

class LayoutLoader;

class Object {
    friend class LayoutLoader;  // names a window after its layout

public:
    explicit Object(std::string name) : name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }

protected:
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// Handlers receive the object that raised the event as `Sender`.
using TNotifyEvent = std::function<void(Object* Sender)>;
using TKeyEvent = std::function<void(Object* Sender, Word& Key, ShiftState Shift)>;
using TCloseEvent = std::function<void(Object* Sender, CloseAction& Action)>;

}  // namespace ui
