/*
 * Pins the translation of keysyms to Windows virtual-key numbers and of modifier keys to shift
 * states. A table of pairs feeds one parameterized test, while two plain tests cover symbols
 * without a number and the modifiers. The functions are called directly, so no window or other
 * state is set up first.
 */
#include "ui/backends/common/keysyms.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "ui/keys.h"

namespace ui::common {
namespace {

// One row of the table: the keysym put in and the virtual key expected out.
struct KeyCase {
    std::uint32_t symbol;
    int virtual_key;
};

// Names each case by its values, so that the test names stay the same from
// build to build.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "keysym_0x" << std::hex << c.symbol << "_vk_0x" << c.virtual_key;
}

class KeysymToVirtualKey : public ::testing::TestWithParam<KeyCase> {};

// Runs once per table row, so one wrong mapping fails under its own name and does not hide the
// others.
TEST_P(KeysymToVirtualKey, MapsToTheWindowsNumber) {
    EXPECT_EQ(VirtualKeyFromKeysym(GetParam().symbol), GetParam().virtual_key)
        << "keysym 0x" << std::hex << GetParam().symbol;
}

// Several keysyms may share one number: left and right modifiers merge, and so do upper and lower
// case letters. Runs of keys are sampled at their ends, F24 being F1 + 23 and z being KeyA + 25.
// The keypad digits keep numbers of their own, apart from the digit row.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymToVirtualKey,
    ::testing::Values(
        KeyCase{XKB_KEY_Tab, vk::Tab}, KeyCase{XKB_KEY_ISO_Left_Tab, vk::Tab}, KeyCase{XKB_KEY_Shift_L, vk::Shift},
        KeyCase{XKB_KEY_Shift_R, vk::Shift}, KeyCase{XKB_KEY_Control_L, vk::Control},
        KeyCase{XKB_KEY_Control_R, vk::Control}, KeyCase{XKB_KEY_Alt_L, vk::Menu}, KeyCase{XKB_KEY_Alt_R, vk::Menu},
        KeyCase{XKB_KEY_Meta_L, vk::Menu}, KeyCase{XKB_KEY_Escape, vk::Escape}, KeyCase{XKB_KEY_Return, vk::Return},
        KeyCase{XKB_KEY_KP_Enter, vk::Return}, KeyCase{XKB_KEY_BackSpace, vk::Back}, KeyCase{XKB_KEY_space, vk::Space},
        KeyCase{XKB_KEY_Left, vk::Left}, KeyCase{XKB_KEY_Up, vk::Up}, KeyCase{XKB_KEY_Right, vk::Right},
        KeyCase{XKB_KEY_Down, vk::Down}, KeyCase{XKB_KEY_KP_Left, vk::Left}, KeyCase{XKB_KEY_Prior, vk::Prior},
        KeyCase{XKB_KEY_Next, vk::Next}, KeyCase{XKB_KEY_Home, vk::Home}, KeyCase{XKB_KEY_End, vk::End},
        KeyCase{XKB_KEY_Insert, vk::Insert}, KeyCase{XKB_KEY_Delete, vk::Delete},
        KeyCase{XKB_KEY_Caps_Lock, vk::Capital}, KeyCase{XKB_KEY_Pause, vk::Pause}, KeyCase{XKB_KEY_Super_L, vk::LWin},
        KeyCase{XKB_KEY_Super_R, vk::RWin}, KeyCase{XKB_KEY_Menu, vk::Apps}, KeyCase{XKB_KEY_F1, vk::F1},
        KeyCase{XKB_KEY_F10, vk::F10}, KeyCase{XKB_KEY_F12, vk::F1 + 11}, KeyCase{XKB_KEY_F24, vk::F1 + 23},
        KeyCase{XKB_KEY_a, vk::KeyA}, KeyCase{XKB_KEY_A, vk::KeyA}, KeyCase{XKB_KEY_z, vk::KeyA + 25},
        KeyCase{XKB_KEY_Z, vk::KeyA + 25}, KeyCase{XKB_KEY_0, vk::Key0}, KeyCase{XKB_KEY_9, vk::Key0 + 9},
        KeyCase{XKB_KEY_KP_0, 0x60}, KeyCase{XKB_KEY_KP_9, 0x69}, KeyCase{XKB_KEY_minus, 0xBD},
        KeyCase{XKB_KEY_comma, 0xBC}));

// Covers real symbols with no entry, the empty symbol and an arbitrary value; each must give the
// same placeholder.
TEST(KeysymToVirtualKeyUnknown, KeysWithoutANumberStillReadAsAKey) {
    for (std::uint32_t symbol : {std::uint32_t{XKB_KEY_EuroSign}, std::uint32_t{XKB_KEY_eacute},
                                 std::uint32_t{XKB_KEY_NoSymbol}, std::uint32_t{0x1234567}}) {
        EXPECT_EQ(VirtualKeyFromKeysym(symbol), kUnknownVirtualKey) << std::hex << symbol;
    }
    // The placeholder must differ from zero and from Tab, or an unmapped key could pass for no key
    // or for Tab.
    EXPECT_NE(kUnknownVirtualKey, 0);
    EXPECT_NE(kUnknownVirtualKey, vk::Tab);
}

// Shift, Control and Menu each give their own state; a key that is no modifier gives 0.
TEST(ShiftOfModifierKey, AModifierCountsAsHeldWhileItIsPressed) {
    EXPECT_EQ(ShiftOfModifierKey(vk::Shift), ShiftState::Shift);
    EXPECT_EQ(ShiftOfModifierKey(vk::Control), ShiftState::Ctrl);
    EXPECT_EQ(ShiftOfModifierKey(vk::Menu), ShiftState::Alt);
    EXPECT_EQ(ShiftOfModifierKey(vk::Tab), 0);
    EXPECT_EQ(ShiftOfModifierKey(vk::KeyA), 0);
}

}  // namespace
}  // namespace ui::common
