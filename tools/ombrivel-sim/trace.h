// The runner's trace: one line per observable change, virtual milliseconds
// first.
//
//   T mode show | T mode preview host=N
//   T slide ImageN          the slide seen on the slideshow window changed
//   T zone X,Y WxH          the hot zone was placed
//   T splash shown | T splash hidden
//   T error CAPTION: TEXT   an error was reported
//   T terminate             a quit request was taken
//   T exit S                last
#pragma once

#include <cstdio>
#include <string>

#include "ui/backend.h"
#include "ui/observer.h"

namespace sim {

class Trace : public ui::Observer {
public:
    Trace(ui::Backend& backend, std::FILE* out) : backend_(backend), out_(out) {}

    void FormCreated(ui::Form& form) override;
    void ControlChanged(ui::Control& control) override;
    void Settled() override;
    void QuitTaken() override { Line("terminate"); }
    void ErrorReported(const std::string& caption, const std::string& text) override {
        Line("error " + caption + ": " + text);
    }
    void Exit(int status) { Line("exit " + std::to_string(status)); }
    void Memory(std::size_t bytes) { Line("memory " + std::to_string(bytes)); }

private:
    void Line(const std::string& text);
    std::string SeenSlide() const;

    ui::Backend& backend_;
    std::FILE* out_;
    std::string slide_;
    bool splash_visible_ = false;
    bool zone_placed_ = false;
    bool watching_ = false;  // from the end of the slideshow window's layout loading on
};

}  // namespace sim
