#include "ui/layout_loader.h"

#include <cstdio>

#include "base/parallel_for.h"
#include "layout/binary_format.h"
#include "ui/application.h"
#include "ui/control_registry.h"
#include "ui/dpi_scaling.h"
#include "ui/form.h"
#include "ui/published.h"

namespace ui {

std::vector<base::Result<png::Image>> LayoutLoader::DecodePictures(const layout::Layout& layout) {
    std::vector<const layout::Item*> stored;
    for (const auto& item : layout.items)
        if (item.kind == layout::Kind::Picture && !item.picture.empty()) stored.push_back(&item);

    std::vector<base::Result<png::Image>> results;
    results.reserve(stored.size());
    // Every slot exists before the tasks start, so each task writes only its own element and the
    // vector never reallocates under them.
    for (std::size_t i = 0; i < stored.size(); ++i) results.emplace_back(base::Error{});
    base::ParallelFor(stored.size(), [&](std::size_t i) {
        const auto png = layout::png_bytes_of(stored[i]->picture);
        results[i] =
            png.empty() ? base::Result<png::Image>(base::make_error("not a stored PNG picture")) : png::decode(png);
    });
    return results;
}

namespace {

// "189.9 MiB".
std::string Mebibytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// The pictures of a layout that memory ran out for.
struct MemoryShortfall {
    // Counts the picture of item `name` when `error` says memory ran out.
    void Add(const std::string& name, const base::Error& error) {
        const auto bytes = png::memory_refused(error);
        if (!bytes) return;  // damage, told by the picture's own control
        pictures += (pictures.empty() ? "" : ", ") + name;
        ++count;
        asked += *bytes;
        if (*bytes == 0) size_unknown = true;
    }

    std::string Text() const {
        std::string text = "out of memory for " + std::to_string(count) + (count == 1 ? " picture" : " pictures");
        if (asked > 0) text += std::string(size_unknown ? " (at least " : " (") + Mebibytes(asked) + " asked for)";
        return text + ": " + pictures + (count == 1 ? " stays empty" : " stay empty");
    }

    std::string pictures;  // their items' names, in layout order
    int count = 0;
    std::size_t asked = 0;      // the bytes their refused blocks asked for
    bool size_unknown = false;  // some asked for an amount not known
};

}  // namespace

void LayoutLoader::Report(const std::string& message) {
    // Names the resource held in resource_, which Load therefore sets before anything can fail.
    form_.application().ShowException("Layout " + resource_ + ": " + message);
}

bool LayoutLoader::Load(const std::string& resource_name) {
    resource_ = resource_name;
    Application& app = form_.application();

    layout::Layout layout;
    if (auto parsed = layout::read_binary(app.FindResource(resource_name)); parsed) {
        layout = std::move(parsed).value();
    } else {
        Report(parsed.error().message);
    }
    const layout::Item* window = layout.items.empty() ? nullptr : &layout.items[0];

    // The pictures first: they need nothing of the window system (the
    // backend knew its screen and scale when it opened). Then the native
    // window: the density is that of the monitor it is on. The window's own
    // bounds are never scaled.
    auto pictures = DecodePictures(layout);
    if (window) {
        form_.SetName(window->name);
        if (window->bounds)
            form_.SetBounds(window->bounds->left, window->bounds->top, window->bounds->width, window->bounds->height);
        if (window->caption) form_.SetCaption(*window->caption);
    }
    form_.CreateNativeWindow();
    const int dpi = form_.Density();
    if (window) ApplyWindowSettings(*window, dpi);

    CreateItems(layout, dpi, pictures);
    FillMissingFields();
    if (window) BindEvents(form_, *window);
    // Read before the layout is cleared, because `window` points into its items.
    const bool visible = window && window->visible.value_or(false);
    layout = {};
    app.ReleaseResource(resource_name);  // its pictures are decoded; nothing points into it any more
    return visible;
}

void LayoutLoader::ApplyWindowSettings(const layout::Item& item, int dpi) {
    if (item.color) form_.SetColor(*item.color);
    // An absent setting leaves the border alone, while a stored false sets bsSizeable.
    if (item.border_none) form_.SetBorderStyle(*item.border_none ? bsNone : bsSizeable);
    if (item.font) form_.SetFontHeight(ScaleDesignValue(item.font->height, dpi));
}

void LayoutLoader::CreateItems(const layout::Layout& layout, int dpi, std::vector<base::Result<png::Image>>& pictures) {
    std::size_t next_picture = 0;
    ItemContext context;
    context.dpi = dpi;
    context.font_height = form_.FontHeight();
    context.report = [this](const std::string& problem) { Report(problem); };
    MemoryShortfall shortfall;
    for (std::size_t i = 1; i < layout.items.size(); ++i) {
        const layout::Item& item = layout.items[i];
        const bool has_picture = item.kind == layout::Kind::Picture && !item.picture.empty();
        context.picture = has_picture ? &pictures[next_picture++] : nullptr;
        if (context.picture && !context.picture->ok()) shortfall.Add(item.name, context.picture->error());
        auto made = MakeFromLayout(form_, item, context);
        if (!made) {
            Report(item.name + ": a second window item");
            continue;
        }
        Object& object = AdoptInto(form_, std::move(*made));
        BindEvents(object, item);
        SetField(object);
    }
    if (!shortfall.pictures.empty()) Report(shortfall.Text());
}

void LayoutLoader::BindEvents(Object& object, const layout::Item& item) {
    for (const layout::EventBinding& binding : item.events) {
        const std::string where = item.name + "." + binding.event + ": ";
        const AnyHandler* handler = published_.FindHandler(binding.handler);
        if (!handler) Report(where + "the form has no handler named " + binding.handler);
        else if (!object.BindEvent(binding.event, *handler))
            Report(where + "no such event, or " + binding.handler + " does not fit it");
    }
}

// A control of the wrong kind stays in the form but leaves the field as it was. If two items share
// a name and both fit, the later one takes the field.
void LayoutLoader::SetField(Object& object) {
    auto it = published_.Fields().find(object.Name());
    if (it == published_.Fields().end()) return;  // a control the form's code never names
    if (it->second.assign(&object)) return;
    Report(object.Name() + ": not the kind of control the form expects");
    misfits_.insert(object.Name());
}

// Every field the layout left unset gets an empty control of its kind.
void LayoutLoader::FillMissingFields() {
    // is_set looks at the form's own pointers, so they must start out null for a gap to be
    // noticed.
    for (const auto& [name, slot] : published_.Fields()) {
        if (slot.is_set()) continue;
        if (!misfits_.contains(name)) Report("no control named " + name);
        if (auto stand_in = MakeStandIn(form_, slot.kind, name)) slot.assign(&AdoptInto(form_, std::move(*stand_in)));
    }
}

}  // namespace ui
