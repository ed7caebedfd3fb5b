/*
 * Checks the conversions from X keyboard and button data to the numbers the toolkit uses: key
 * symbols to Windows virtual keys, and the X state mask to shift bits. ShiftOfModifierKey fills a
 * gap between them, because the X state describes the moment before a key event and so lacks the
 * modifier being pressed. All three are called directly with constants, so no event or display is
 * involved.
 */
#include <gtest/gtest.h>

// (GoogleTest before the X headers: X.h defines None, which GoogleTest uses as a name.)
#include "ui/backends/x11/key_mapping.h"

#include "ui/keys.h"

namespace ui::x11 {
namespace {

struct KeyCase {
    KeySym symbol;
    int virtual_key;
};

class KeysymToVirtualKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysymToVirtualKey, MapsToTheWindowsNumber) {
    EXPECT_EQ(VirtualKeyFromKeysym(GetParam().symbol), GetParam().virtual_key)
        << "keysym 0x" << std::hex << GetParam().symbol;
}

// Several symbols share one number: left and right modifiers, both cases of a letter, and Enter on
// the keypad. XK_ISO_Left_Tab is what X commonly sends for Shift+Tab, so it has to read as Tab.
// Letters, digits and function keys count up from their first: XK_z is KeyA + 25 and XK_F24 is F1
// + 23. Keypad digits have their own range, 0x60 to 0x69, apart from Key0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymToVirtualKey,
    ::testing::Values(
        KeyCase{XK_Tab, vk::Tab}, KeyCase{XK_ISO_Left_Tab, vk::Tab}, KeyCase{XK_Shift_L, vk::Shift},
        KeyCase{XK_Shift_R, vk::Shift}, KeyCase{XK_Control_L, vk::Control}, KeyCase{XK_Control_R, vk::Control},
        KeyCase{XK_Alt_L, vk::Menu}, KeyCase{XK_Alt_R, vk::Menu}, KeyCase{XK_Meta_L, vk::Menu},
        KeyCase{XK_Escape, vk::Escape}, KeyCase{XK_Return, vk::Return}, KeyCase{XK_KP_Enter, vk::Return},
        KeyCase{XK_BackSpace, vk::Back}, KeyCase{XK_space, vk::Space}, KeyCase{XK_Left, vk::Left},
        KeyCase{XK_Up, vk::Up}, KeyCase{XK_Right, vk::Right}, KeyCase{XK_Down, vk::Down}, KeyCase{XK_KP_Left, vk::Left},
        KeyCase{XK_Prior, vk::Prior}, KeyCase{XK_Next, vk::Next}, KeyCase{XK_Home, vk::Home}, KeyCase{XK_End, vk::End},
        KeyCase{XK_Insert, vk::Insert}, KeyCase{XK_Delete, vk::Delete}, KeyCase{XK_Caps_Lock, vk::Capital},
        KeyCase{XK_Pause, vk::Pause}, KeyCase{XK_Super_L, vk::LWin}, KeyCase{XK_Super_R, vk::RWin},
        KeyCase{XK_Menu, vk::Apps}, KeyCase{XK_F1, vk::F1}, KeyCase{XK_F10, vk::F10}, KeyCase{XK_F12, vk::F1 + 11},
        KeyCase{XK_F24, vk::F1 + 23}, KeyCase{XK_a, vk::KeyA}, KeyCase{XK_A, vk::KeyA}, KeyCase{XK_z, vk::KeyA + 25},
        KeyCase{XK_Z, vk::KeyA + 25}, KeyCase{XK_0, vk::Key0}, KeyCase{XK_9, vk::Key0 + 9}, KeyCase{XK_KP_0, 0x60},
        KeyCase{XK_KP_9, 0x69}, KeyCase{XK_minus, 0xBD}, KeyCase{XK_comma, 0xBC}));

TEST(KeysymToVirtualKeyUnknown, KeysWithoutANumberStillReadAsAKey) {
    for (KeySym symbol : {KeySym{XK_EuroSign}, KeySym{XK_eacute}, KeySym{NoSymbol}, KeySym{0x1234567}}) {
        EXPECT_EQ(VirtualKeyFromKeysym(symbol), kUnknownVirtualKey) << std::hex << symbol;
    }
    // Unknown must differ from 0 and from Tab, so that such a key is neither taken for no key nor
    // for Tab.
    EXPECT_NE(kUnknownVirtualKey, 0);
    EXPECT_NE(kUnknownVirtualKey, vk::Tab);
}

TEST(ShiftFromState, ReadsModifiersAndButtons) {
    struct Case {
        unsigned int state;
        std::uint8_t bits;
    };
    // The single-bit rows would show two swapped bits; the combined row shows that the bits add
    // up.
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

TEST(ShiftOfModifierKey, AModifierCountsAsHeldWhileItIsPressed) {
    EXPECT_EQ(ShiftOfModifierKey(vk::Shift), ShiftState::Shift);
    EXPECT_EQ(ShiftOfModifierKey(vk::Control), ShiftState::Ctrl);
    EXPECT_EQ(ShiftOfModifierKey(vk::Menu), ShiftState::Alt);
    // Other keys give 0, so the result can be combined with the state bits for any key.
    EXPECT_EQ(ShiftOfModifierKey(vk::Tab), 0);
    EXPECT_EQ(ShiftOfModifierKey(vk::KeyA), 0);
}

}  // namespace
}  // namespace ui::x11
