// What a slide change and a repaint cost, against a plain memcpy of the
// destination frame (1920 x 1080, 32 bits per pixel).
//
//   slide change:  a 3840 x 2160 slide becomes visible, stretched to the
//                  window: sampled straight into the frame, for the whole window
//   repaint:       the window is drawn again with nothing changed (an Expose
//                  after another window covered it): the kept frame is put on
//                  the screen again, here copied into a screen-sized buffer
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "ui/application.h"
#include "ui/image.h"

namespace {

// Answers the window calls with fixed values, so the timings hold the drawing work and no window
// system. present() is the one call that can do real work, and only when a benchmark asks for it.
class NullBackend : public ui::Backend {
public:
    ui::WindowHandle create_window(const ui::NativeWindowParams&) override { return 1; }
    void destroy_window(ui::WindowHandle) override {}
    void set_window_bounds(ui::WindowHandle, const ui::Rect&) override {}
    void show_window(ui::WindowHandle, bool) override {}
    void show_window_state(ui::WindowHandle, ui::TWindowState) override {}
    void hide_window(ui::WindowHandle) override {}
    void activate_window(ui::WindowHandle) override {}
    bool set_parent(ui::WindowHandle, ui::WindowHandle) override { return false; }
    bool get_window_rect(ui::WindowHandle, ui::Rect&) override { return false; }
    ui::Point cursor_pos() override { return {}; }
    void set_pointer_hidden(ui::WindowHandle, bool) override {}
    void track_pointer_leave(ui::WindowHandle) override {}
    void capture_pointer(ui::WindowHandle) override {}
    void release_pointer() override {}
    void present(ui::WindowHandle, const ui::Bitmap& frame, const ui::Rect& area) override {
        if (!copy_on_present) return;
        // The area excludes its bottom row and has to lie inside the 1920 x 1080 screen, as
        // nothing clips it here. For {0, 0, 1920, 1080} this copies 1080 rows of 7680 bytes.
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(screen.data() + static_cast<std::size_t>(y) * 1920 + area.left, frame.Row(y) + area.left,
                        static_cast<std::size_t>(area.Width()) * 4);
        // Nothing reads the screen buffer, so without this the compiler could drop the copy that
        // is being timed.
        benchmark::DoNotOptimize(screen.data());
    }
    bool copy_on_present = false;
    // One 32-bit value per pixel; the size has to agree with screen_size() and with the row length
    // of 1920 in present().
    std::vector<std::uint32_t> screen = std::vector<std::uint32_t>(std::size_t{1920} * 1080);
    ui::Size screen_size() override { return {1920, 1080}; }
    int density(ui::WindowHandle) override { return 96; }
    ui::TColor system_color(int) override { return 0; }
    ui::TimeMs now() override { return 0; }
    ui::TWindowState requested_window_state() override { return ui::wsNormal; }
    void wait_events(std::optional<ui::TimeMs>, std::vector<ui::NativeEvent>&) override {}
    void report_error(const std::string&, const std::string&) override {}
    std::string command_line() override { return "bench"; }
    std::string program_path() override { return "bench"; }
};

class TBench : public ui::Form {
public:
    explicit TBench(ui::Application& app) : ui::Form(app, "TBench") {}
    ui::Image* Image1 = nullptr;
    ui::Image* Image2 = nullptr;

protected:
    // Window's constructor uses both pointers right after CreateForm, so each image needs its
    // entry here.
    void Publish(ui::Published& p) override {
        p.Field("Image1", Image1);
        p.Field("Image2", Image2);
    }
};

// The fixed seed gives the same noise in each run and for both images, so results stay comparable.
// One slide takes 3840 * 2160 * 3 = 24,883,200 bytes.
png::Image Slide() {
    png::Image image;
    image.width = 3840;
    image.height = 2160;
    image.rgb = std::move(png::PixelBuffer::allocate(std::size_t{3840} * 2160 * 3)).value();
    std::mt19937 random(7);
    for (std::uint8_t& b : image.rgb.span()) b = static_cast<std::uint8_t>(random());
    return image;
}

struct Window {
    // Must stay declared before app: app is built with a reference to it and, as members go in
    // reverse order, is destroyed first.
    NullBackend backend;
    ui::Application app{backend, [](std::string_view) { return std::span<const std::uint8_t>(); }};
    TBench* form = nullptr;
    Window() {
        app.CreateForm(form);
        form->SetBounds(0, 0, 1920, 1080);
        for (ui::Image* image : {form->Image1, form->Image2}) {
            image->SetPicture(Slide());
            image->SetBounds(0, 0, 1920, 1080);
            image->SetStretch(true);
        }
        form->Image1->SetVisible(true);
        form->Show();
    }
};

void BM_MemcpyFrame(benchmark::State& state) {
    // Filling both vectors touches their memory before the loop, which keeps first-use page faults
    // out of the timing.
    std::vector<std::uint32_t> a(std::size_t{1920} * 1080, 1), b(std::size_t{1920} * 1080);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

void BM_SlideChange(benchmark::State& state) {
    Window w;
    bool first = true;
    for (auto _ : state) {  // as the slide timers do: one slide hidden, the next shown, one repaint
        // The flag starts as true because Window shows Image1. The first pass turns it to false
        // and shows Image2, so each pass is a real change of slide.
        first = !first;
        w.form->Image1->SetVisible(first);
        w.form->Image2->SetVisible(!first);
        w.form->Repaint();
    }
}
BENCHMARK(BM_SlideChange)->Unit(benchmark::kMillisecond);

void BM_RepaintUnchanged(benchmark::State& state) {
    Window w;
    // Switched on after Window is built, so the copy belongs to the exposes below and not to the
    // set-up.
    w.backend.copy_on_present = true;
    for (auto _ : state) w.form->Expose({0, 0, 1920, 1080});
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
