#include "ui/backends/wayland/scale_rule.h"

#include <gtest/gtest.h>

namespace ui::wayland {
namespace {

// What the compositor offered, and the scale the show takes of it: the
// fractional scale first, then the preferred buffer scale, then the
// outputs'; known, or a guess the start waits on.
TEST(ScaleRule, TheFractionalScaleThenTheBufferScaleThenTheOutputs) {
    struct Case {
        const char* what;
        ScaleOffer offer;
        ScaleChoice choice;
    } cases[] = {
        // fractional, fractional120, on output, buffer scale, entered, home, single output
        {"two outputs, on none yet", {false, 0, false, 0, 0, 1, false}, {120, false}},
        {"the only output", {false, 0, false, 0, 0, 2, true}, {240, true}},
        {"the output entered", {false, 0, false, 0, 2, 2, false}, {240, true}},
        {"the buffer scale before the output's", {false, 0, false, 3, 2, 2, false}, {360, true}},
        {"the buffer scale while on no output", {false, 0, false, 2, 0, 1, false}, {240, true}},
        {"the fractional scale on the output", {true, 180, true, 0, 2, 2, false}, {180, true}},
        {"the fractional scale before the buffer scale", {true, 180, true, 2, 2, 2, false}, {180, true}},
        {"KWin at 100 %: said before, agrees with the output", {true, 120, false, 0, 1, 1, true}, {120, true}},
        {"said before, not the output's", {true, 120, false, 0, 2, 2, true}, {120, false}},
        {"said before, on no output yet", {true, 120, false, 0, 0, 1, true}, {120, false}},
        {"fractional to come: the buffer scale a guess", {true, 0, false, 2, 0, 1, true}, {240, false}},
        {"fractional to come: the output a guess", {true, 0, false, 0, 2, 2, true}, {240, false}},
    };
    for (const Case& c : cases) {
        const ScaleChoice choice = DecideScale(c.offer);
        EXPECT_EQ(choice.scale120, c.choice.scale120) << c.what;
        EXPECT_EQ(choice.known, c.choice.known) << c.what;
    }
}

}  // namespace
}  // namespace ui::wayland
