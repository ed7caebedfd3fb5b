// Small test windows for the framework's tests, with layouts written as text
// here and packed like the program's own.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layout/binary_format.h"
#include "layout/text_format.h"
#include "png_encoder.h"
#include "ui/application.h"
#include "ui/backends/headless/headless_backend.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/timer.h"

namespace test {

// What the test windows' handlers did, in order, and hooks a test can set.
struct Journal {
    std::vector<std::string> lines;
    std::function<void(ui::Form&)> on_create;
    std::function<void(ui::Timer&)> on_timer;
    std::function<void(ui::Form&, ui::Word)> on_key;
    std::function<void(ui::CloseAction&)> on_close;
};
Journal& journal();

// The main test window: a picture, a label and a timer.
class TMain : public ui::Form {
public:
    explicit TMain(ui::Application& app) : ui::Form(app, "TMain") {}
    ui::Image* Image1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Timer* Timer1 = nullptr;

    void FormCreate(ui::Object*);
    void Timer1Timer(ui::Object*);
    void FormKeyDown(ui::Object*, ui::Word& Key, ui::ShiftState);
    void ControlEnter(ui::Object* Sender);
    void ControlLeave(ui::Object* Sender);

protected:
    void Publish(ui::Published& p) override;
};

// A second window, visible by layout, that closes itself on its timer.
class TSecond : public ui::Form {
public:
    explicit TSecond(ui::Application& app) : ui::Form(app, "TSecond") {}
    ui::Timer* Timer1 = nullptr;

    void FormCreate(ui::Object*);
    void Timer1Timer(ui::Object*);
    void FormClose(ui::Object*, ui::CloseAction& Action);
    void FormKeyDown(ui::Object*, ui::Word& Key, ui::ShiftState);

protected:
    void Publish(ui::Published& p) override;
};

// A PNG of the given pixels (RGB, or RGBA when `alpha` is given).
std::vector<std::uint8_t> MakePng(int width, int height, const std::vector<std::uint32_t>& rgb,
                                  const std::vector<std::uint8_t>& alpha = {});

// Packs text layouts; each picture file name is looked up in `pictures`.
class Resources {
public:
    void Add(const std::string& name, const std::string& text,
             const std::map<std::string, std::vector<std::uint8_t>>& pictures = {});
    void AddRaw(const std::string& name, std::vector<std::uint8_t> bytes) { packed_[name] = std::move(bytes); }
    ui::ResourceFinder Finder() const;

private:
    std::map<std::string, std::vector<std::uint8_t>> packed_;
};

// The usual main window layout: a 40 x 30 window, a 4 x 2 picture at
// 10, 10 (natural size), the label at 20, 5, and a 100 ms timer.
std::string MainLayout(const std::string& extra_picture_settings = "");
std::string SecondLayout();

}  // namespace test
