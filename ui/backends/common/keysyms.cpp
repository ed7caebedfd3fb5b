/*
 * Maps key symbols to virtual key numbers in two stages. Letters, digits, keypad digits and
 * function keys lie in unbroken runs on both sides, so they are computed as an offset from the
 * start of their run; the rest is looked up in kTable. The resulting number, not the symbol, is
 * what ShiftOfModifierKey takes, so left and right variants of a modifier need no cases of their
 * own there.
 */
#include "ui/backends/common/keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "ui/keys.h"

namespace ui::common {
namespace {

// Virtual keys that ui/keys.h leaves out because the framework's rules do
// not name them; they still have their usual numbers here.
namespace more_vk {
constexpr int Clear = 0x0C, Print = 0x2C, Help = 0x2F;
// Numpad0 is the base for all ten keypad digits, which VirtualKeyFromKeysym reaches by adding the
// digit; only the operators have entries in kTable.
constexpr int Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D, Decimal = 0x6E,
              Divide = 0x6F;
constexpr int NumLock = 0x90, Scroll = 0x91;
// These keys are matched by the symbol they give without Shift, so kTable has few shifted symbols:
// colon, for one, is not listed and comes out as kUnknownVirtualKey.
constexpr int OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, OemSlash = 0xBF,
              OemTilde = 0xC0, OemOpenBracket = 0xDB, OemBackslash = 0xDC, OemCloseBracket = 0xDD, OemQuote = 0xDE,
              OemLessGreater = 0xE2;
}  // namespace more_vk

struct KeyPair {
    std::uint32_t symbol;
    int virtual_key;
};

// Several symbols may share one virtual key, but a symbol should stand here once, since the search
// stops at the first match. The keypad's navigation symbols, sent while Num Lock is off, give the
// same numbers as the main navigation keys. A symbol inside one of the computed runs would never
// be reached here.
constexpr KeyPair kTable[] = {
    {XKB_KEY_BackSpace, vk::Back},
    {XKB_KEY_Tab, vk::Tab},
    {XKB_KEY_ISO_Left_Tab, vk::Tab},  // Shift+Tab on most layouts
    {XKB_KEY_Clear, more_vk::Clear},
    {XKB_KEY_Return, vk::Return},
    {XKB_KEY_KP_Enter, vk::Return},
    {XKB_KEY_Shift_L, vk::Shift},
    {XKB_KEY_Shift_R, vk::Shift},
    {XKB_KEY_Control_L, vk::Control},
    {XKB_KEY_Control_R, vk::Control},
    {XKB_KEY_Alt_L, vk::Menu},
    {XKB_KEY_Alt_R, vk::Menu},
    {XKB_KEY_Meta_L, vk::Menu},
    {XKB_KEY_Meta_R, vk::Menu},
    {XKB_KEY_ISO_Level3_Shift, vk::Menu},  // AltGr
    {XKB_KEY_Mode_switch, vk::Menu},
    {XKB_KEY_Pause, vk::Pause},
    {XKB_KEY_Break, vk::Pause},
    {XKB_KEY_Caps_Lock, vk::Capital},
    {XKB_KEY_Escape, vk::Escape},
    {XKB_KEY_space, vk::Space},
    {XKB_KEY_KP_Space, vk::Space},
    {XKB_KEY_Prior, vk::Prior},
    {XKB_KEY_Next, vk::Next},
    {XKB_KEY_End, vk::End},
    {XKB_KEY_Home, vk::Home},
    {XKB_KEY_Left, vk::Left},
    {XKB_KEY_Up, vk::Up},
    {XKB_KEY_Right, vk::Right},
    {XKB_KEY_Down, vk::Down},
    {XKB_KEY_KP_Prior, vk::Prior},
    {XKB_KEY_KP_Next, vk::Next},
    {XKB_KEY_KP_End, vk::End},
    {XKB_KEY_KP_Home, vk::Home},
    {XKB_KEY_KP_Left, vk::Left},
    {XKB_KEY_KP_Up, vk::Up},
    {XKB_KEY_KP_Right, vk::Right},
    {XKB_KEY_KP_Down, vk::Down},
    {XKB_KEY_KP_Begin, more_vk::Clear},
    {XKB_KEY_Print, more_vk::Print},
    {XKB_KEY_Sys_Req, more_vk::Print},
    {XKB_KEY_Insert, vk::Insert},
    {XKB_KEY_KP_Insert, vk::Insert},
    {XKB_KEY_Delete, vk::Delete},
    {XKB_KEY_KP_Delete, vk::Delete},
    {XKB_KEY_Help, more_vk::Help},
    {XKB_KEY_Super_L, vk::LWin},
    {XKB_KEY_Super_R, vk::RWin},
    {XKB_KEY_Hyper_L, vk::LWin},
    {XKB_KEY_Hyper_R, vk::RWin},
    {XKB_KEY_Menu, vk::Apps},
    {XKB_KEY_KP_Multiply, more_vk::Multiply},
    {XKB_KEY_KP_Add, more_vk::Add},
    {XKB_KEY_KP_Separator, more_vk::Separator},
    {XKB_KEY_KP_Subtract, more_vk::Subtract},
    {XKB_KEY_KP_Decimal, more_vk::Decimal},
    {XKB_KEY_KP_Divide, more_vk::Divide},
    {XKB_KEY_Num_Lock, more_vk::NumLock},
    {XKB_KEY_Scroll_Lock, more_vk::Scroll},
    {XKB_KEY_semicolon, more_vk::OemSemicolon},
    {XKB_KEY_equal, more_vk::OemPlus},
    {XKB_KEY_plus, more_vk::OemPlus},
    {XKB_KEY_comma, more_vk::OemComma},
    {XKB_KEY_minus, more_vk::OemMinus},
    {XKB_KEY_period, more_vk::OemPeriod},
    {XKB_KEY_slash, more_vk::OemSlash},
    {XKB_KEY_grave, more_vk::OemTilde},
    {XKB_KEY_dead_grave, more_vk::OemTilde},
    {XKB_KEY_bracketleft, more_vk::OemOpenBracket},
    {XKB_KEY_backslash, more_vk::OemBackslash},
    {XKB_KEY_bracketright, more_vk::OemCloseBracket},
    {XKB_KEY_apostrophe, more_vk::OemQuote},
    {XKB_KEY_dead_acute, more_vk::OemQuote},
    {XKB_KEY_less, more_vk::OemLessGreater},
};

}  // namespace

// The runs are tried first, then the table. Both letter cases land on the same key: c and C are
// each 2 past the start of their run, so both give vk::KeyA + 2.
int VirtualKeyFromKeysym(std::uint32_t symbol) {
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return vk::KeyA + static_cast<int>(symbol - XKB_KEY_a);
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return vk::KeyA + static_cast<int>(symbol - XKB_KEY_A);
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9) return vk::Key0 + static_cast<int>(symbol - XKB_KEY_0);
    // Keypad digits stay distinct from the main row: KP_7 gives 0x60 + 7 = 0x67, while the plain 7
    // gives vk::Key0 + 7.
    if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9)
        return more_vk::Numpad0 + static_cast<int>(symbol - XKB_KEY_KP_0);
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24) return vk::F1 + static_cast<int>(symbol - XKB_KEY_F1);
    for (const KeyPair& pair : kTable)
        if (pair.symbol == symbol) return pair.virtual_key;
    return kUnknownVirtualKey;
}

// AltGr, Mode_switch and Meta count as Alt here, because kTable has already turned them into
// vk::Menu. Lock keys add nothing.
std::uint8_t ShiftOfModifierKey(int virtual_key) {
    switch (virtual_key) {
    case vk::Shift: return ShiftState::Shift;
    case vk::Control: return ShiftState::Ctrl;
    case vk::Menu: return ShiftState::Alt;
    default: return 0;
    }
}

}  // namespace ui::common
