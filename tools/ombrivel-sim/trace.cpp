/*
 * Turns observer callbacks into text lines stamped with the backend's clock. Change notices only
 * raise a flag; Settled then compares the forms with what was last written and prints the
 * differences, so several changes between two settled points give one line at most per subject.
 */
#include "trace.h"

#include "Unit1/Unit1.h"
#include "Unit5/Unit5.h"

namespace sim {

void Trace::Line(const std::string& text) {
    std::fprintf(out_, "%lld %s\n", static_cast<long long>(backend_.now()), text.c_str());
    std::fflush(out_);
}

void Trace::ControlChanged(ui::Control& control) {
    // Left, top, width and height may change one by one; Settled reads the final rectangle once
    // and clears the flag.
    if (Form5 && &control == Form5->Label1) zone_placed_ = true;
}

void Trace::FormCreated(ui::Form& form) {
    if (&form == Form5) {
        if (schliessbar == 1) Line("mode show");
        else Line("mode preview host=" + std::to_string(_StrToInt(Form5->ParamStr(2))));
    }
    Settled();
}

// The slide seen is the topmost visible of Image1 ... Image8.
std::string Trace::SeenSlide() const {
    if (!Form5) return "";
    ui::Image* slides[] = {Form5->Image1, Form5->Image2, Form5->Image3, Form5->Image4,
                           Form5->Image5, Form5->Image6, Form5->Image7, Form5->Image8};
    for (int i = 7; i >= 0; --i)
        if (slides[i] && slides[i]->Visible()) return "Image" + std::to_string(i + 1);
    return "";
}

void Trace::Settled() {
    if (!Form5) return;
    const std::string slide = SeenSlide();
    if (slide != slide_) {
        slide_ = slide;
        // The empty state is stored but not printed, so the same slide coming back later is
        // written again.
        if (!slide.empty()) Line("slide " + slide);
    }
    if (zone_placed_ && Form5->Label1) {
        zone_placed_ = false;
        const ui::Label& z = *Form5->Label1;
        Line("zone " + std::to_string(z.Left()) + "," + std::to_string(z.Top()) + " " + std::to_string(z.Width()) +
             "x" + std::to_string(z.Height()));
    }
    const bool splash = Form1 && Form1->Visible();
    if (splash != splash_visible_) {
        splash_visible_ = splash;
        Line(splash ? "splash shown" : "splash hidden");
    }
}

}  // namespace sim
