// Loads a form's layout from its packed resource, in this order: the
// window's bounds and caption, its native window (so the density is that of
// the monitor it is on), the window's settings scaled to that density, the
// pictures decoded on all cores (all joined before anything else happens),
// then the controls in table order, each made by its kind's entry in the
// control registry and set into the form's field of its name, and last the
// events bound by handler name through the table the form publishes (a
// timer starts counting when its handler is bound).
//
// Problems are reported to the user, and loading goes on: a damaged picture
// leaves its control empty, a handler name the form does not have leaves
// the event unbound, and a control the form expects but the layout lacks
// (or holds as another kind) is made empty in its place, so no handler ever
// meets an unset field. Each problem is reported once. Memory running out
// while the pictures decode is no picture's fault: one report for the
// layout names the pictures left empty and the memory they asked for.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/result.h"
#include "layout/layout.h"
#include "png/png_decoder.h"

namespace ui {

class Form;
class Object;
class Published;

class LayoutLoader {
public:
    LayoutLoader(Form& form, const Published& published) : form_(form), published_(published) {}

    // Returns whether the window is visible by layout.
    bool Load(const std::string& resource_name);

    // Decodes the pictures of a layout's items, several at once, in item order.
    static std::vector<base::Result<png::Image>> DecodePictures(const layout::Layout& layout);

private:
    void Report(const std::string& message);
    void ApplyWindowSettings(const layout::Item& item, int dpi);
    // The controls of the layout's items, their pictures `pictures` (its
    // picture items', in order) moved into them.
    void CreateItems(const layout::Layout& layout, int dpi, std::vector<base::Result<png::Image>>& pictures);
    void BindEvents(Object& object, const layout::Item& item);
    void SetField(Object& object);
    void FillMissingFields();

    Form& form_;
    const Published& published_;
    std::string resource_;
    std::set<std::string> misfits_;  // fields whose control was of another kind (reported already)
};

}  // namespace ui
