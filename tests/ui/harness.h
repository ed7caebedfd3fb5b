// A headless run of the test windows.
#pragma once

#include <memory>

#include "test_windows.h"

namespace test {

// The main test window's picture: 4 x 2 pixels, all different.
inline const std::vector<std::uint32_t>& PicturePixels() {
    static const std::vector<std::uint32_t> p = {0x102030, 0x405060, 0x708090, 0xA0B0C0,
                                                 0x112233, 0x445566, 0x778899, 0xAABBCC};
    return p;
}

struct Harness {
    explicit Harness(ui::headless::Config config = {}, const std::string& main_layout = MainLayout())
        : backend(std::move(config)) {
        journal() = Journal{};
        resources.Add("TMAIN", main_layout, {{"pic.png", MakePng(4, 2, PicturePixels())}});
        resources.Add("TSECOND", SecondLayout());
    }
    void Start(bool with_second = false) {
        app = std::make_unique<ui::Application>(backend, resources.Finder());
        app->SetMainFormOnTaskBar(true);
        app->CreateForm(main);
        if (with_second) app->CreateForm(second);
    }
    // Runs the loop; the process is ended from outside at `until`.
    void RunUntil(ui::TimeMs until) {
        backend.Stop(until);
        app->Run();
    }
    std::vector<std::string>& lines() { return journal().lines; }

    ui::headless::HeadlessBackend backend;
    Resources resources;
    std::unique_ptr<ui::Application> app;
    TMain* main = nullptr;
    TSecond* second = nullptr;
};

}  // namespace test
