// The kinds of item a layout holds besides its window, by the name the
// layout gives them ("picture", "label", "timer"), and how each becomes an
// object of the framework with the item's settings. Adding a control kind
// is its class and one entry in control_registry.cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "layout/layout.h"
#include "png/png_decoder.h"

namespace ui {

class Control;
class Form;
class Object;
class Timer;

// What an item needs besides its own settings.
struct ItemContext {
    int dpi = 96;           // design values are scaled to it
    int font_height = -11;  // the window's font, already scaled
    // The item's decoded picture; null when it has none.
    base::Result<png::Image>* picture = nullptr;
    // Tells the user of a problem with the item; loading goes on.
    std::function<void(const std::string& problem)> report;
};

// A made object: a control, drawn on its window, or a timer.
using MadeObject = std::variant<std::unique_ptr<Control>, std::unique_ptr<Timer>>;

// Gives `made` to `form`, which keeps it; the object, now the form's.
Object& AdoptInto(Form& form, MadeObject made);

// The object `item` describes, for `form`; nothing for a kind no entry
// knows (a window item, say).
std::optional<MadeObject> MakeFromLayout(Form& form, const layout::Item& item, const ItemContext& context);

// A stand-in of `kind` named `name`, for a field the layout lacks: an
// empty hidden picture, an empty label, a stopped timer.
std::optional<MadeObject> MakeStandIn(Form& form, std::string_view kind, const std::string& name);

}  // namespace ui
