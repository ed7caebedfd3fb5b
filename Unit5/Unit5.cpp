#include "Unit5/Unit5.h"

#include "Unit1/Unit1.h"
#include "ui/val.h"

TForm5* Form5 = nullptr;
std::uint8_t schliessbar = 0;

std::int32_t _StrToInt(const std::string& s) {
    int err = 0;
    return ui::Val(s, err);
}

void TForm5::Publish(ui::Published& p) {
    p.Field("Image1", Image1);
    p.Field("Image2", Image2);
    p.Field("Image3", Image3);
    p.Field("Image4", Image4);
    p.Field("Image5", Image5);
    p.Field("Image6", Image6);
    p.Field("Image7", Image7);
    p.Field("Image8", Image8);
    p.Field("Timer1", Timer1);
    p.Field("Timer2", Timer2);
    p.Field("Timer3", Timer3);
    p.Field("Timer4", Timer4);
    p.Field("Timer5", Timer5);
    p.Field("Timer6", Timer6);
    p.Field("Timer7", Timer7);
    p.Field("Timer8", Timer8);
    p.Field("Label1", Label1);
    p.Field("Image9", Image9);
    p.Field("label_timer", label_timer);
    p.Handler("FormCreate", this, &TForm5::FormCreate);
    p.Handler("Timer1Timer", this, &TForm5::Timer1Timer);
    p.Handler("Timer2Timer", this, &TForm5::Timer2Timer);
    p.Handler("Timer3Timer", this, &TForm5::Timer3Timer);
    p.Handler("Timer4Timer", this, &TForm5::Timer4Timer);
    p.Handler("Timer5Timer", this, &TForm5::Timer5Timer);
    p.Handler("Timer6Timer", this, &TForm5::Timer6Timer);
    p.Handler("Timer7Timer", this, &TForm5::Timer7Timer);
    p.Handler("Timer8Timer", this, &TForm5::Timer8Timer);
    p.Handler("FormKeyDown", this, &TForm5::FormKeyDown);
    p.Handler("Label1MouseLeave", this, &TForm5::Label1MouseLeave);
    p.Handler("label_timerTimer", this, &TForm5::label_timerTimer);
}

void TForm5::FormCreate(ui::Object*) {
    SetCursor(ui::crNone);
    SetHeight(screen().Height());
    SetWidth(screen().Width());
    SetTop(0);
    SetLeft(0);

    if (ParamStr(1) == "/p") {
        PreviewInHost();
        return;
    }

    schliessbar = 1;
    for (ui::Image* slide : {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8}) slide->SetVisible(false);
    for (ui::Image* slide : {Image2, Image3, Image4, Image5, Image6, Image7, Image8, Image1}) {
        slide->SetTop(0);
        slide->SetLeft(0);
        slide->SetHeight(screen().Height());
        slide->SetWidth(screen().Width());
        slide->SetStretch(true);
    }
    PlaceHotZone();
    for (ui::Image* slide : {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8}) slide->SetVisible(true);
}

// The preview: this window goes inside the host's window, with its size,
// showing the preview picture. The host's rectangle stays empty when the
// host does not answer, so a missing host never gives a window of a
// made-up size.
void TForm5::PreviewInHost() {
    SetCursor(1);  // names no registered shape: the standard arrow
    schliessbar = 0;
    const auto host = static_cast<ui::WindowHandle>(static_cast<std::intptr_t>(_StrToInt(ParamStr(2))));
    ui::Rect WndRect{};
    GetWindowRect(host, WndRect);
    SetBounds(0, 0, WndRect.right - WndRect.left, WndRect.bottom - WndRect.top);
    SetBorderStyle(ui::bsNone);
    Image9->SetVisible(true);
    SetParent(Handle(), host);
}

// The hot zone: 30 x 30 with the pointer 15 pixels right of and below its corner.
void TForm5::PlaceHotZone() {
    Label1->SetWidth(30);
    Label1->SetHeight(30);
    ui::Point P;
    GetCursorPos(P);
    Label1->SetTop(P.y - 15);
    Label1->SetLeft(P.x - 15);
}

void TForm5::ShowOnlySlide(ui::Image* seen) {
    for (ui::Image* slide : {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8})
        slide->SetVisible(slide == seen);
}

// The schedule: each timer shows one slide; Timer2 ... Timer8 then tick every
// 80 s from their first tick, Timer1 ticks every 80 s from the start.
void TForm5::Timer1Timer(ui::Object*) { ShowOnlySlide(Image8); }

void TForm5::Timer2Timer(ui::Object*) {
    ShowOnlySlide(Image2);
    Timer2->SetInterval(80000);
}

void TForm5::Timer3Timer(ui::Object*) {
    ShowOnlySlide(Image3);
    Timer3->SetInterval(80000);
}

void TForm5::Timer4Timer(ui::Object*) {
    ShowOnlySlide(Image4);
    Timer4->SetInterval(80000);
}

void TForm5::Timer5Timer(ui::Object*) {
    ShowOnlySlide(Image5);
    Timer5->SetInterval(80000);
}

void TForm5::Timer6Timer(ui::Object*) {
    ShowOnlySlide(Image6);
    Timer6->SetInterval(80000);
}

void TForm5::Timer7Timer(ui::Object*) {
    ShowOnlySlide(Image7);
    Timer7->SetInterval(80000);
}

void TForm5::Timer8Timer(ui::Object*) {
    ShowOnlySlide(Image1);
    Timer8->SetInterval(80000);
}

// The exit watch: in show mode any key that reaches the window, or the
// pointer leaving the hot zone, ends the program.
void TForm5::FormKeyDown(ui::Object*, ui::Word&, ui::ShiftState) {
    if (schliessbar == 1) application().Terminate();
}

void TForm5::Label1MouseLeave(ui::Object*) {
    if (schliessbar == 1) application().Terminate();
}

// Once the splash has closed, the hot zone moves under the pointer, once.
void TForm5::label_timerTimer(ui::Object*) {
    if (globovar == 0) return;
    PlaceHotZone();
    label_timer->SetEnabled(false);
}
