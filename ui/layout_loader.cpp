#include "ui/layout_loader.h"

#include <atomic>
#include <thread>

#include "layout/binary_format.h"
#include "ui/application.h"
#include "ui/dpi_scaling.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/published.h"
#include "ui/timer.h"

namespace ui {

std::vector<base::Result<png::Image>> LayoutLoader::DecodePictures(const layout::Layout& layout) {
    std::vector<const layout::Item*> jobs;
    for (const auto& item : layout.items)
        if (item.kind == layout::Kind::Picture && !item.picture.empty()) jobs.push_back(&item);

    std::vector<base::Result<png::Image>> results;
    results.reserve(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) results.emplace_back(base::Error{});
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            const auto png = layout::png_bytes_of(jobs[i]->picture);
            results[i] =
                png.empty() ? base::Result<png::Image>(base::make_error("not a stored PNG picture")) : png::decode(png);
        }
    };
    const std::size_t threads = std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& thread : pool) thread.join();
    return results;
}

void LayoutLoader::Report(const std::string& message) {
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

    // The native window first: the density is that of the monitor it is on.
    if (window && window->bounds) {
        const auto& b = *window->bounds;
        form_.bounds_ = Rect::FromBounds(b.left, b.top, b.width, b.height);
    }
    NativeWindowParams params;
    params.bounds = form_.bounds_;
    params.owner = app.OwnerForNewWindow();
    params.taskbar_button = params.owner == 0 && app.MainFormOnTaskBar();
    params.caption = window && window->caption ? *window->caption : "";
    form_.handle_ = app.backend().create_window(params);
    dpi_ = app.backend().density(form_.handle_);

    if (window) ApplyWindow(*window);

    auto pictures = DecodePictures(layout);
    std::size_t next_picture = 0;
    for (std::size_t i = 1; i < layout.items.size(); ++i) {
        const layout::Item& item = layout.items[i];
        base::Result<png::Image>* picture = nullptr;
        if (item.kind == layout::Kind::Picture && !item.picture.empty()) picture = &pictures[next_picture++];
        CreateItem(item, picture);
    }
    FillMissingFields();
    if (window) BindEvents(form_, *window);
    const bool visible = window && window->visible.value_or(false);
    layout = {};
    app.ReleaseResource(resource_name);  // its pictures are decoded; nothing points into it any more
    return visible;
}

Rect LayoutLoader::Scaled(const layout::Bounds& b) const {
    return {ScaleDesignValue(b.left, dpi_), ScaleDesignValue(b.top, dpi_), ScaleDesignValue(b.left + b.width, dpi_),
            ScaleDesignValue(b.top + b.height, dpi_)};
}

void LayoutLoader::ApplyWindow(const layout::Item& item) {
    form_.SetName(item.name);
    if (item.caption) form_.caption_ = *item.caption;
    if (item.color) form_.color_ = *item.color;
    if (item.border_none) form_.border_style_ = *item.border_none ? bsNone : bsSizeable;
    if (item.font) form_.font_height_ = ScaleDesignValue(item.font->height, dpi_);
}

void LayoutLoader::CreateItem(const layout::Item& item, base::Result<png::Image>* picture) {
    auto place = [&](Control& control) {
        if (item.bounds) {
            const Rect r = Scaled(*item.bounds);
            control.SetBounds(r.left, r.top, r.Width(), r.Height());
        }
        if (item.visible) control.SetVisible(*item.visible);
    };
    switch (item.kind) {
    case layout::Kind::Window: Report(item.name + ": a second window item"); return;
    case layout::Kind::Picture: {
        auto image = std::make_unique<Image>(form_, item.name);
        place(*image);
        if (item.picture_mode == layout::PictureMode::Center) image->SetCenter(true);
        if (item.picture_mode == layout::PictureMode::Stretch) image->SetStretch(true);
        if (picture) {
            if (picture->ok()) image->SetPicture(std::move(*picture).value());
            else Report(item.name + ": damaged picture: " + picture->error().message);
        }
        BindEvents(*image, item);
        AssignField(*image);
        form_.controls_.push_back(std::move(image));
        return;
    }
    case layout::Kind::Label: {
        auto label = std::make_unique<Label>(form_, item.name);
        place(*label);
        label->SetFontHeight(form_.font_height_);
        label->SetCaption(item.caption.value_or(""));
        BindEvents(*label, item);
        AssignField(*label);
        form_.controls_.push_back(std::move(label));
        return;
    }
    case layout::Kind::Timer: {
        auto timer = std::make_unique<Timer>(form_.application(), item.name);
        if (item.interval) timer->SetInterval(*item.interval);
        if (item.enabled) timer->SetEnabled(*item.enabled);
        BindEvents(*timer, item);  // the timer starts counting here
        AssignField(*timer);
        form_.timers_.push_back(std::move(timer));
        return;
    }
    }
}

void LayoutLoader::BindEvents(Object& object, const layout::Item& item) {
    for (const layout::EventBinding& binding : item.events) {
        const std::string where = item.name + "." + binding.event + ": ";
        const Published::AnyHandler* handler = published_.FindHandler(binding.handler);
        if (!handler) {
            Report(where + "the form has no handler named " + binding.handler);
            continue;
        }
        const TNotifyEvent* notify = std::get_if<TNotifyEvent>(handler);
        bool bound = false;
        if (auto* form = dynamic_cast<Form*>(&object)) {
            if (binding.event == "OnCreate" && notify) {
                form->OnCreate = *notify;
                bound = true;
            } else if (binding.event == "OnClose" && std::holds_alternative<TCloseEvent>(*handler)) {
                form->OnClose = std::get<TCloseEvent>(*handler);
                bound = true;
            } else if (binding.event == "OnKeyDown" && std::holds_alternative<TKeyEvent>(*handler)) {
                form->OnKeyDown = std::get<TKeyEvent>(*handler);
                bound = true;
            }
        } else if (auto* control = dynamic_cast<Control*>(&object)) {
            if (binding.event == "OnMouseEnter" && notify) {
                control->OnMouseEnter = *notify;
                bound = true;
            } else if (binding.event == "OnMouseLeave" && notify) {
                control->OnMouseLeave = *notify;
                bound = true;
            }
        } else if (auto* timer = dynamic_cast<Timer*>(&object)) {
            if (binding.event == "OnTimer" && notify) {
                timer->SetOnTimer(*notify);
                bound = true;
            }
        }
        if (!bound) Report(where + "no such event, or " + binding.handler + " does not fit it");
    }
}

void LayoutLoader::AssignField(Object& object) {
    auto it = published_.Fields().find(object.Name());
    if (it == published_.Fields().end()) return;  // a control the form's code never names
    if (!it->second.assign(&object)) Report(object.Name() + ": not the kind of control the form expects");
}

void LayoutLoader::FillMissingFields() {
    for (const auto& [name, slot] : published_.Fields()) {
        if (slot.is_set()) continue;
        Report("no control named " + name);
        switch (slot.kind) {
        case FieldKind::Picture: {
            auto image = std::make_unique<Image>(form_, name);
            image->SetVisible(false);
            slot.assign(image.get());
            form_.controls_.push_back(std::move(image));
            break;
        }
        case FieldKind::Label: {
            auto label = std::make_unique<Label>(form_, name);
            slot.assign(label.get());
            form_.controls_.push_back(std::move(label));
            break;
        }
        case FieldKind::Timer: {
            auto timer = std::make_unique<Timer>(form_.application(), name);
            timer->SetEnabled(false);
            slot.assign(timer.get());
            form_.timers_.push_back(std::move(timer));
            break;
        }
        }
    }
}

}  // namespace ui
