// TForm5, the slideshow window and the program's main window: the eight
// slides stretched over the primary screen, their schedule, the exit watch
// (keys and the hot zone Label1), and the preview embedded in the host's
// window. Its layout is Unit5.layout.
//
// Some names here are kept from the program as it was first written, on
// purpose, and are not to be "fixed": the flag `schliessbar` (German for
// "closable"), the number reader `_StrToInt`, and the timers' handlers as
// they stand, where Timer8Timer shows Image1 and Timer1Timer shows Image8
// (Image8 is the slide seen from the start, so Timer1 brings it back at the
// end of each cycle).
#pragma once

#include <cstdint>
#include <string>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/timer.h"

class TForm5 : public ui::Form {
public:
    explicit TForm5(ui::Application& app) : ui::Form(app, "TForm5") {}

    ui::Image* Image1 = nullptr;
    ui::Image* Image2 = nullptr;
    ui::Image* Image3 = nullptr;
    ui::Image* Image4 = nullptr;
    ui::Image* Image5 = nullptr;
    ui::Image* Image6 = nullptr;
    ui::Image* Image7 = nullptr;
    ui::Image* Image8 = nullptr;
    ui::Timer* Timer1 = nullptr;
    ui::Timer* Timer2 = nullptr;
    ui::Timer* Timer3 = nullptr;
    ui::Timer* Timer4 = nullptr;
    ui::Timer* Timer5 = nullptr;
    ui::Timer* Timer6 = nullptr;
    ui::Timer* Timer7 = nullptr;
    ui::Timer* Timer8 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Image* Image9 = nullptr;
    ui::Timer* label_timer = nullptr;

    void FormCreate(ui::Object* Sender);
    void Timer1Timer(ui::Object* Sender);
    void Timer2Timer(ui::Object* Sender);
    void Timer3Timer(ui::Object* Sender);
    void Timer4Timer(ui::Object* Sender);
    void Timer5Timer(ui::Object* Sender);
    void Timer6Timer(ui::Object* Sender);
    void Timer7Timer(ui::Object* Sender);
    void Timer8Timer(ui::Object* Sender);
    void FormKeyDown(ui::Object* Sender, ui::Word& Key, ui::ShiftState Shift);
    void Label1MouseLeave(ui::Object* Sender);
    void label_timerTimer(ui::Object* Sender);

protected:
    void Publish(ui::Published& published) override;

private:
    void PreviewInHost();
    void PlaceHotZone();
    void ShowOnlySlide(ui::Image* seen);
};

extern TForm5* Form5;

// 1 in show mode, 0 in preview mode: only 1 lets this window's input end the program.
extern std::uint8_t schliessbar;

// The command line's number reader: leniently reads a signed 32-bit integer.
std::int32_t _StrToInt(const std::string& s);  // NOLINT(bugprone-reserved-identifier): the name is kept
