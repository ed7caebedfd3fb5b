// What a form class makes known by name to its layout: the fields that
// receive the controls the layout creates, and the handlers its events are
// bound to. The form lists them once, in Publish():
//
//     void TForm1::Publish(ui::Published& p) {
//         p.Field("Image1", Image1);
//         p.Handler("FormCreate", this, &TForm1::FormCreate);
//     }
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ui/layout_kind.h"
#include "ui/object.h"

namespace ui {

class Published {
public:
    // `field` is set to the control or timer of that name when the layout
    // creates it (the layout's kind must match the field's type). The
    // field's kind (kLayoutKind<T>) is kept, so that a control missing from
    // a damaged layout can be made in its place and handlers never meet an
    // unset field.
    template <class T>
    void Field(const std::string& name, T*& field) {
        static_assert(!kLayoutKind<T>.empty(), "a control kind the control registry knows");
        fields_[name] = FieldSlot{kLayoutKind<T>,
                                  [&field](Object* object) {
                                      T* typed = dynamic_cast<T*>(object);
                                      if (typed) field = typed;
                                      return typed != nullptr;
                                  },
                                  [&field] { return field != nullptr; }};
    }

    template <class F>
    void Handler(const std::string& name, F* form, void (F::*method)(Object*)) {
        handlers_[name] = TNotifyEvent([form, method](Object* sender) { (form->*method)(sender); });
    }
    template <class F>
    void Handler(const std::string& name, F* form, void (F::*method)(Object*, Word&, ShiftState)) {
        handlers_[name] = TKeyEvent([form, method](Object* s, Word& k, ShiftState sh) { (form->*method)(s, k, sh); });
    }
    template <class F>
    void Handler(const std::string& name, F* form, void (F::*method)(Object*, CloseAction&)) {
        handlers_[name] = TCloseEvent([form, method](Object* s, CloseAction& a) { (form->*method)(s, a); });
    }

    struct FieldSlot {
        std::string_view kind;  // the layout's name of the control kind: "picture", "label", "timer"
        std::function<bool(Object*)> assign;
        std::function<bool()> is_set;
    };
    const std::map<std::string, FieldSlot>& Fields() const { return fields_; }
    const AnyHandler* FindHandler(const std::string& name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, FieldSlot> fields_;
    std::map<std::string, AnyHandler> handlers_;
};

}  // namespace ui
