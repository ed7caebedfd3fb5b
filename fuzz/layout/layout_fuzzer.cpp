// libFuzzer target: a packed layout resource, read and then loaded into a
// window on the headless backend (pictures decoded, events bound, missing
// controls made), as the program does at start-up.
#include <cstddef>
#include <cstdint>
#include <span>

#include "layout/binary_format.h"
#include "ui/application.h"
#include "ui/backends/headless/headless_backend.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/timer.h"

namespace {

class TFuzz : public ui::Form {
public:
    explicit TFuzz(ui::Application& app) : ui::Form(app, "TFuzz") {}
    ui::Image* Image1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Timer* Timer1 = nullptr;
    void Notify(ui::Object*) {}
    void Key(ui::Object*, ui::Word&, ui::ShiftState) {}
    void Close(ui::Object*, ui::CloseAction&) {}

protected:
    void Publish(ui::Published& p) override {
        p.Field("Image1", Image1);
        p.Field("Label1", Label1);
        p.Field("Timer1", Timer1);
        p.Handler("FormCreate", this, &TFuzz::Notify);
        p.Handler("Timer1Timer", this, &TFuzz::Notify);
        p.Handler("FormKeyDown", this, &TFuzz::Key);
        p.Handler("FormClose", this, &TFuzz::Close);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)layout::read_binary(bytes);

    ui::headless::Config config;
    config.screen = {64, 48};
    config.dpi = 144;
    ui::headless::HeadlessBackend backend(config);
    ui::Application app(backend, [bytes](std::string_view) { return bytes; });
    TFuzz* form = nullptr;
    app.CreateForm(form);
    backend.Stop(5);
    app.Run();
    return 0;
}
