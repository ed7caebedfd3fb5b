/*
 * Records what two test windows do and supplies the layouts they are built from. The layout text
 * names fields and handlers, and Publish ties those names to members, so the two must agree.
 * Handlers add lines to one shared journal, and some then run a hook that a test has set.
 * Resources packs layout text into bytes and its finder hands them out by name, so a layout must
 * be added before it is looked up.
 */
#include "test_windows.h"

#include <stdexcept>

namespace test {

Journal& journal() {
    // Lives as long as the process: lines and hooks carry over into the next test unless a fresh
    // Journal is assigned first.
    static Journal j;
    return j;
}

void TMain::Publish(ui::Published& p) {
    p.Field("Image1", Image1);
    p.Field("Label1", Label1);
    p.Field("Timer1", Timer1);
    p.Handler("FormCreate", this, &TMain::FormCreate);
    p.Handler("Timer1Timer", this, &TMain::Timer1Timer);
    p.Handler("FormKeyDown", this, &TMain::FormKeyDown);
    p.Handler("ControlEnter", this, &TMain::ControlEnter);
    p.Handler("ControlLeave", this, &TMain::ControlLeave);
}

void TMain::FormCreate(ui::Object*) {
    journal().lines.push_back("main create");
    if (journal().on_create) journal().on_create(*this);
}

void TMain::Timer1Timer(ui::Object*) {
    // Logs the time of handling, not the time it was due: a tick due at 100 but held up until 130
    // reads "tick 130".
    journal().lines.push_back("tick " + std::to_string(application().Now()));
    if (journal().on_timer) journal().on_timer(*Timer1);
}

void TMain::FormKeyDown(ui::Object*, ui::Word& Key, ui::ShiftState) {
    journal().lines.push_back("main key " + std::to_string(Key));
    if (journal().on_key) journal().on_key(*this, Key);
}

void TMain::ControlEnter(ui::Object* Sender) {
    // The cast is unchecked, so bind this handler to controls only; MainLayout binds it to the
    // picture and the label.
    journal().lines.push_back("enter " + static_cast<ui::Control*>(Sender)->Name());
}

void TMain::ControlLeave(ui::Object* Sender) {
    journal().lines.push_back("leave " + static_cast<ui::Control*>(Sender)->Name());
}

void TSecond::Publish(ui::Published& p) {
    p.Field("Timer1", Timer1);
    p.Handler("FormCreate", this, &TSecond::FormCreate);
    p.Handler("Timer1Timer", this, &TSecond::Timer1Timer);
    p.Handler("FormClose", this, &TSecond::FormClose);
    p.Handler("FormKeyDown", this, &TSecond::FormKeyDown);
}

void TSecond::FormCreate(ui::Object*) {
    journal().lines.push_back("second create");
    if (journal().on_create) journal().on_create(*this);
}

void TSecond::Timer1Timer(ui::Object*) { Close(); }

void TSecond::FormClose(ui::Object*, ui::CloseAction& Action) {
    // Written before the hook runs, so the line shows the action as it came in, even when the hook
    // then changes it to caNone.
    journal().lines.push_back(std::string("second close ") + (Action == ui::caHide ? "caHide" : "other"));
    if (journal().on_close) journal().on_close(Action);
}

void TSecond::FormKeyDown(ui::Object*, ui::Word& Key, ui::ShiftState) {
    journal().lines.push_back("second key " + std::to_string(Key));
}

std::vector<std::uint8_t> MakePng(int width, int height, const std::vector<std::uint32_t>& rgb,
                                  const std::vector<std::uint8_t>& alpha) {
    picgen::RasterImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.layout = alpha.empty() ? picgen::PixelLayout::Rgb8 : picgen::PixelLayout::Rgba8;
    // The length of rgb drives the loop, so a given alpha needs at least as many entries. Eight
    // pixels make 24 bytes, or 32 with alpha.
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        image.pixels.push_back(ui::RedOf(rgb[i]));
        image.pixels.push_back(ui::GreenOf(rgb[i]));
        image.pixels.push_back(ui::BlueOf(rgb[i]));
        if (!alpha.empty()) image.pixels.push_back(alpha[i]);
    }
    auto png = picgen::encode_png(image, {});
    if (!png) throw std::runtime_error(png.error().message);
    return *png;
}

void Resources::Add(const std::string& name, const std::string& text,
                    const std::map<std::string, std::vector<std::uint8_t>>& pictures) {
    auto parsed = layout::parse_text(text);
    if (!parsed) throw std::runtime_error(parsed.error().message);
    std::vector<std::vector<std::uint8_t>> stored;
    // Reserved for every item, so adding a picture never moves the earlier ones; the vector also
    // outlives the write_binary call below.
    stored.reserve(parsed->items.size());
    for (auto& item : parsed->items) {
        if (item.picture_file.empty()) continue;
        // A file name missing from the map makes at() throw std::out_of_range.
        stored.push_back(layout::store_picture(pictures.at(item.picture_file)));
        item.picture = stored.back();
    }
    auto packed = layout::write_binary(*parsed);
    if (!packed) throw std::runtime_error(packed.error().message);
    packed_[name] = std::move(packed).value();
}

ui::ResourceFinder Resources::Finder() const {
    // Captures this and returns a view into packed_, so the Resources object must outlive both the
    // finder and the bytes it gave out. An unknown name gives an empty span.
    return [this](std::string_view name) -> std::span<const std::uint8_t> {
        auto it = packed_.find(std::string(name));
        if (it == packed_.end()) return {};
        return it->second;
    };
}

// The extra settings land inside the picture's block, so each needs the two-space indent and its
// own line end.
std::string MainLayout(const std::string& extra_picture_settings) {
    return "window Main: TMain\n"
           "  bounds 0 0 40 30\n  color rgb(0,0,255)\n  font \"Tahoma\" -11\n"
           "  on Create FormCreate\n  on KeyDown FormKeyDown\n"
           "picture Image1\n  bounds 10 10 4 2\n  picture pic.png\n" +
           extra_picture_settings +
           "  on MouseEnter ControlEnter\n  on MouseLeave ControlLeave\n"
           "label Label1\n  bounds 20 5 3 13\n  caption \"\"\n"
           "  on MouseEnter ControlEnter\n  on MouseLeave ControlLeave\n"
           "timer Timer1\n  interval 100\n  on Timer Timer1Timer\n";
}

std::string SecondLayout() {
    return "window Second: TSecond\n"
           "  bounds 0 0 20 20\n  color white\n  visible true\n"
           "  on Create FormCreate\n  on Close FormClose\n  on KeyDown FormKeyDown\n"
           "timer Timer1\n  interval 1000\n  on Timer Timer1Timer\n";
}

}  // namespace test
