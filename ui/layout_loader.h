// Loads a form's layout from its packed resource: creates the native window,
// then the controls in table order with their design values scaled to the
// screen's density, their pictures decoded (on all cores, all joined before
// anything else happens), their events bound to the form's handlers by name
// and their timers started.
//
// Problems are reported to the user, and loading goes on: a damaged picture
// leaves its control empty, a handler name the form does not have leaves
// the event unbound, and a control the form expects but the layout lacks is
// made empty in its place, so no handler ever meets an unset field.
#pragma once

#include <string>
#include <vector>

#include "layout/layout.h"
#include "png/png_decoder.h"
#include "ui/geometry.h"
#include "ui/object.h"

namespace ui {

class Control;
class Form;
class Published;

class LayoutLoader {
public:
    LayoutLoader(Form& form, const Published& published) : form_(form), published_(published) {}

    // Returns whether the window is visible by layout.
    bool Load(const std::string& resource_name);

    // Decodes the pictures of a layout's items, several at once.
    static std::vector<base::Result<png::Image>> DecodePictures(const layout::Layout& layout);

private:
    void Report(const std::string& message);
    void ApplyWindow(const layout::Item& item);
    void CreateItem(const layout::Item& item, base::Result<png::Image>* picture);
    void BindEvents(Object& object, const layout::Item& item);
    Rect Scaled(const layout::Bounds& b) const;
    void AssignField(Object& object);
    void FillMissingFields();

    Form& form_;
    const Published& published_;
    std::string resource_;
    int dpi_ = 96;
};

}  // namespace ui
