#include "Unit1/Unit1.h"

#include <cmath>

TForm1* Form1 = nullptr;
std::uint8_t globovar = 0;

namespace {

// To the nearest integer, halves to the even neighbour.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void TForm1::Publish(ui::Published& p) {
    p.Field("Timer1", Timer1);
    p.Field("Image1", Image1);
    p.Handler("FormCreate", this, &TForm1::FormCreate);
    p.Handler("Timer1Timer", this, &TForm1::Timer1Timer);
    p.Handler("FormClose", this, &TForm1::FormClose);
    p.Handler("FormKeyDown", this, &TForm1::FormKeyDown);
}

void TForm1::FormCreate(ui::Object*) {
    SetWidth(screen().Width());
    SetHeight(screen().Height());
    Image1->SetLeft(RoundHalfEven(Width() / 2.0 - Image1->Width() / 2.0));
    Image1->SetTop(RoundHalfEven(screen().Height() / 2.0 - Image1->Height() / 2.0));
    SetCursor(ui::crNone);
    globovar = 0;
}

// One second after creation the splash closes itself (it is hidden, not destroyed).
void TForm1::Timer1Timer(ui::Object*) { Close(); }

void TForm1::FormClose(ui::Object*, ui::CloseAction&) { globovar = 1; }

void TForm1::FormKeyDown(ui::Object*, ui::Word&, ui::ShiftState) { application().Terminate(); }
