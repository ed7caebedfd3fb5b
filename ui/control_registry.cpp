#include "ui/control_registry.h"

#include <array>

#include "ui/dpi_scaling.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout_kind.h"
#include "ui/timer.h"

namespace ui {
namespace {

// A control's design bounds and visibility.
void Place(Control& control, const layout::Item& item, const ItemContext& context) {
    if (item.bounds) {
        const layout::Bounds& b = *item.bounds;
        const int left = ScaleDesignValue(b.left, context.dpi), top = ScaleDesignValue(b.top, context.dpi);
        // The far edges are scaled, not the sizes, so items that touch in the design still touch.
        // At 120 dpi, left 1 and width 1 give edges 1 and 3, so width 2, and a neighbour at 2
        // starts at 3; scaling the width alone would give 1 and leave a gap.
        control.SetBounds(left, top, ScaleDesignValue(b.left + b.width, context.dpi) - left,
                          ScaleDesignValue(b.top + b.height, context.dpi) - top);
    }
    if (item.visible) control.SetVisible(*item.visible);
}

MadeObject MakeImage(Form& form, const layout::Item& item, const ItemContext& context) {
    auto image = std::make_unique<Image>(form, item.name);
    Place(*image, item, context);
    if (item.picture_mode == layout::PictureMode::Center) image->SetCenter(true);
    if (item.picture_mode == layout::PictureMode::Stretch) image->SetStretch(true);
    if (context.picture) {
        if (context.picture->ok()) image->SetPicture(std::move(*context.picture).value());
        else if (!png::memory_refused(context.picture->error()))  // the loader tells those, all at once
            context.report(item.name + ": damaged picture: " + context.picture->error().message);
    }
    return image;
}

MadeObject MakeLabel(Form& form, const layout::Item& item, const ItemContext& context) {
    auto label = std::make_unique<Label>(form, item.name);
    Place(*label, item, context);
    label->SetFontHeight(context.font_height);
    label->SetCaption(item.caption.value_or(""));
    return label;
}

MadeObject MakeTimer(Form& form, const layout::Item& item, const ItemContext&) {
    auto timer = std::make_unique<Timer>(form.application(), item.name);
    if (item.interval) timer->SetInterval(*item.interval);
    if (item.enabled) timer->SetEnabled(*item.enabled);
    return timer;  // it starts counting when its handler is bound
}

MadeObject StandInImage(Form& form, const std::string& name) {
    auto image = std::make_unique<Image>(form, name);
    image->SetVisible(false);
    return image;
}

MadeObject StandInLabel(Form& form, const std::string& name) { return std::make_unique<Label>(form, name); }

MadeObject StandInTimer(Form& form, const std::string& name) {
    auto timer = std::make_unique<Timer>(form.application(), name);
    timer->SetEnabled(false);
    return timer;
}

struct Entry {
    std::string_view kind;
    MadeObject (*make)(Form&, const layout::Item&, const ItemContext&);
    MadeObject (*stand_in)(Form&, const std::string&);
};

constexpr std::array kEntries = {
    Entry{kLayoutKind<Image>, &MakeImage, &StandInImage},
    Entry{kLayoutKind<Label>, &MakeLabel, &StandInLabel},
    Entry{kLayoutKind<Timer>, &MakeTimer, &StandInTimer},
};

const Entry* Find(std::string_view kind) {
    for (const Entry& entry : kEntries)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

}  // namespace

Object& AdoptInto(Form& form, MadeObject made) {
    // The pointer type held by the variant selects the matching Form::Adopt overload. The
    // reference stays good while the form's lists grow, because those hold pointers and not the
    // objects themselves.
    return std::visit([&form](auto& object) -> Object& { return form.Adopt(std::move(object)); }, made);
}

std::optional<MadeObject> MakeFromLayout(Form& form, const layout::Item& item, const ItemContext& context) {
    const Entry* entry = Find(layout::kind_name(item.kind));
    if (!entry) return std::nullopt;
    return entry->make(form, item, context);
}

std::optional<MadeObject> MakeStandIn(Form& form, std::string_view kind, const std::string& name) {
    const Entry* entry = Find(kind);
    if (!entry) return std::nullopt;
    return entry->stand_in(form, name);
}

}  // namespace ui
