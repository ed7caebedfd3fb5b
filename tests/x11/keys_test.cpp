#include <gtest/gtest.h>

// (GoogleTest before the X headers: X.h defines None, which GoogleTest uses as a name.)
#include "ui/backends/x11/keys.h"

namespace ui::x11 {
namespace {

TEST(ShiftFromState, ReadsModifiersAndButtons) {
    struct Case {
        unsigned int state;
        std::uint8_t bits;
    };
    const Case cases[] = {
        {0, 0},
        {ShiftMask, ShiftState::Shift},
        {ControlMask, ShiftState::Ctrl},
        {Mod1Mask, ShiftState::Alt},
        {Button1Mask, ShiftState::Left},
        {Button2Mask, ShiftState::Middle},
        {Button3Mask, ShiftState::Right},
        {ShiftMask | ControlMask | Mod1Mask | Button1Mask,
         ShiftState::Shift | ShiftState::Ctrl | ShiftState::Alt | ShiftState::Left},
        // Caps Lock, Num Lock (Mod2), Super (Mod4) and the wheel buttons add nothing.
        {LockMask | Mod2Mask | Mod4Mask | Button4Mask | Button5Mask, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ShiftFromState(c.state).bits, c.bits) << "state 0x" << std::hex << c.state;
}

}  // namespace
}  // namespace ui::x11
