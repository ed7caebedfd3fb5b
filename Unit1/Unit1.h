// TForm1, the splash: a white window the size of the primary screen with
// the logo in its middle, above the slideshow window for one second. Its
// layout is Unit1.layout.
#pragma once

#include <cstdint>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/timer.h"

class TForm1 : public ui::Form {
public:
    explicit TForm1(ui::Application& app) : ui::Form(app, "TForm1") {}

    ui::Timer* Timer1 = nullptr;
    ui::Image* Image1 = nullptr;

    void FormCreate(ui::Object* Sender);
    void Timer1Timer(ui::Object* Sender);
    void FormClose(ui::Object* Sender, ui::CloseAction& Action);
    void FormKeyDown(ui::Object* Sender, ui::Word& Key, ui::ShiftState Shift);

protected:
    void Publish(ui::Published& published) override;
};

extern TForm1* Form1;

// 0 from the splash's creation on, 1 once it has closed. The name is kept
// from the program as it was first written.
extern std::uint8_t globovar;
