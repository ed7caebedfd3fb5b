/*
 * Turns X key symbols into the framework's virtual key numbers, and X's modifier mask into
 * ShiftState bits. A symbol is first tried against the contiguous runs (letters, digits, keypad
 * digits, function keys), where the number is computed by offset, then against a table of single
 * symbols, and ends as kUnknownVirtualKey when neither has it. Left and right Shift, Ctrl and Alt
 * fold into one virtual key each, so ShiftOfModifierKey needs a single case per modifier. Nothing
 * here keeps state between calls.
 */
#include "ui/backends/x11/key_mapping.h"

#include "ui/backends/x11/xlib.h"

#include "ui/keys.h"

namespace ui::x11 {
namespace {

// Virtual keys that ui/keys.h leaves out because the framework's rules do
// not name them; they still have their usual numbers here.
namespace more_vk {
constexpr int Clear = 0x0C, Print = 0x2C, Help = 0x2F;
// Only the first keypad digit needs a name, because VirtualKeyFromKeysym adds the digit to it:
// keypad 7 becomes 0x60 + 7 = 0x67.
constexpr int Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D, Decimal = 0x6E,
              Divide = 0x6F;
constexpr int NumLock = 0x90, Scroll = 0x91;
constexpr int OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, OemSlash = 0xBF,
              OemTilde = 0xC0, OemOpenBracket = 0xDB, OemBackslash = 0xDC, OemCloseBracket = 0xDD, OemQuote = 0xDE,
              OemLessGreater = 0xE2;
}  // namespace more_vk

struct KeyPair {
    KeySym symbol;
    int virtual_key;
};

// Symbols outside the computed ranges. Several symbols may share a virtual key, but each symbol
// belongs here once: the search returns the first match, and an entry inside a computed range
// would never be reached.
constexpr KeyPair kTable[] = {
    {XK_BackSpace, vk::Back},
    {XK_Tab, vk::Tab},
    {XK_ISO_Left_Tab, vk::Tab},  // Shift+Tab on most layouts
    {XK_Clear, more_vk::Clear},
    {XK_Return, vk::Return},
    {XK_KP_Enter, vk::Return},
    {XK_Shift_L, vk::Shift},
    {XK_Shift_R, vk::Shift},
    {XK_Control_L, vk::Control},
    {XK_Control_R, vk::Control},
    {XK_Alt_L, vk::Menu},
    {XK_Alt_R, vk::Menu},
    {XK_Meta_L, vk::Menu},
    {XK_Meta_R, vk::Menu},
    {XK_ISO_Level3_Shift, vk::Menu},  // AltGr
    {XK_Mode_switch, vk::Menu},
    {XK_Pause, vk::Pause},
    {XK_Break, vk::Pause},
    {XK_Caps_Lock, vk::Capital},
    {XK_Escape, vk::Escape},
    {XK_space, vk::Space},
    {XK_KP_Space, vk::Space},
    {XK_Prior, vk::Prior},
    {XK_Next, vk::Next},
    {XK_End, vk::End},
    {XK_Home, vk::Home},
    {XK_Left, vk::Left},
    {XK_Up, vk::Up},
    {XK_Right, vk::Right},
    {XK_Down, vk::Down},
    {XK_KP_Prior, vk::Prior},
    {XK_KP_Next, vk::Next},
    {XK_KP_End, vk::End},
    {XK_KP_Home, vk::Home},
    {XK_KP_Left, vk::Left},
    {XK_KP_Up, vk::Up},
    {XK_KP_Right, vk::Right},
    {XK_KP_Down, vk::Down},
    {XK_KP_Begin, more_vk::Clear},
    {XK_Print, more_vk::Print},
    {XK_Sys_Req, more_vk::Print},
    {XK_Insert, vk::Insert},
    {XK_KP_Insert, vk::Insert},
    {XK_Delete, vk::Delete},
    {XK_KP_Delete, vk::Delete},
    {XK_Help, more_vk::Help},
    {XK_Super_L, vk::LWin},
    {XK_Super_R, vk::RWin},
    {XK_Hyper_L, vk::LWin},
    {XK_Hyper_R, vk::RWin},
    {XK_Menu, vk::Apps},
    {XK_KP_Multiply, more_vk::Multiply},
    {XK_KP_Add, more_vk::Add},
    {XK_KP_Separator, more_vk::Separator},
    {XK_KP_Subtract, more_vk::Subtract},
    {XK_KP_Decimal, more_vk::Decimal},
    {XK_KP_Divide, more_vk::Divide},
    {XK_Num_Lock, more_vk::NumLock},
    {XK_Scroll_Lock, more_vk::Scroll},
    {XK_semicolon, more_vk::OemSemicolon},
    {XK_equal, more_vk::OemPlus},
    {XK_plus, more_vk::OemPlus},
    {XK_comma, more_vk::OemComma},
    {XK_minus, more_vk::OemMinus},
    {XK_period, more_vk::OemPeriod},
    {XK_slash, more_vk::OemSlash},
    {XK_grave, more_vk::OemTilde},
    {XK_dead_grave, more_vk::OemTilde},
    {XK_bracketleft, more_vk::OemOpenBracket},
    {XK_backslash, more_vk::OemBackslash},
    {XK_bracketright, more_vk::OemCloseBracket},
    {XK_apostrophe, more_vk::OemQuote},
    {XK_dead_acute, more_vk::OemQuote},
    {XK_less, more_vk::OemLessGreater},
};

}  // namespace

int VirtualKeyFromKeysym(KeySym symbol) {
    // Both cases of a letter give the same number: XK_c and XK_C each lie 2 past the start of
    // their run, so both yield KeyA + 2.
    if (symbol >= XK_a && symbol <= XK_z) return vk::KeyA + static_cast<int>(symbol - XK_a);
    if (symbol >= XK_A && symbol <= XK_Z) return vk::KeyA + static_cast<int>(symbol - XK_A);
    if (symbol >= XK_0 && symbol <= XK_9) return vk::Key0 + static_cast<int>(symbol - XK_0);
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return more_vk::Numpad0 + static_cast<int>(symbol - XK_KP_0);
    // The offset carries over only because the function keys are numbered consecutively on both
    // sides; F5 is F1 + 4.
    if (symbol >= XK_F1 && symbol <= XK_F24) return vk::F1 + static_cast<int>(symbol - XK_F1);
    for (const KeyPair& pair : kTable)
        if (pair.symbol == symbol) return pair.virtual_key;
    return kUnknownVirtualKey;
}

// Each mask is tested on its own, so modifiers and buttons combine: Shift held during a left drag
// sets both bits. X reports the state from just before the event, so a modifier's own press is not
// in it yet; ShiftOfModifierKey gives the bit for that.
ShiftState ShiftFromState(unsigned int state) {
    ShiftState shift;
    if (state & ShiftMask) shift.bits |= ShiftState::Shift;
    if (state & ControlMask) shift.bits |= ShiftState::Ctrl;
    if (state & Mod1Mask) shift.bits |= ShiftState::Alt;
    if (state & Button1Mask) shift.bits |= ShiftState::Left;
    if (state & Button2Mask) shift.bits |= ShiftState::Middle;
    if (state & Button3Mask) shift.bits |= ShiftState::Right;
    return shift;
}

// The result is a ShiftState bit to be ORed into `bits`, so 0 for an ordinary key changes nothing.
std::uint8_t ShiftOfModifierKey(int virtual_key) {
    switch (virtual_key) {
    case vk::Shift: return ShiftState::Shift;
    case vk::Control: return ShiftState::Ctrl;
    case vk::Menu: return ShiftState::Alt;
    default: return 0;
    }
}

}  // namespace ui::x11
