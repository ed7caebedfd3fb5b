// The message-to-event mapping and the text conversions of the Win32
// backend, without windows.
#include <gtest/gtest.h>

#include "ui/backends/win32/input.h"
#include "ui/backends/win32/text_encoding.h"
#include "ui/keys.h"

namespace win32_test {
namespace {

using ui::EventKind;
using ui::MouseButton;
using ui::ShiftState;
using ui::win32::EventFromInput;
using ui::win32::ModifierKeys;
using ui::win32::WindowMessage;

// Only compared, never used to reach a window: the number has to come out in the event unchanged.
HWND const kWindow = reinterpret_cast<HWND>(0x1234);

// For a move, `button` is filler: the loop compares it only for presses and releases.
struct PointerCase {
    UINT message;
    EventKind kind;
    MouseButton button;
};

TEST(InputTranslation, PointerMessagesCarryPositionButtonAndShift) {
    const PointerCase cases[] = {
        {WM_MOUSEMOVE, EventKind::PointerMove, MouseButton::Left},
        {WM_LBUTTONDOWN, EventKind::ButtonDown, MouseButton::Left},
        {WM_LBUTTONUP, EventKind::ButtonUp, MouseButton::Left},
        {WM_RBUTTONDOWN, EventKind::ButtonDown, MouseButton::Right},
        {WM_RBUTTONUP, EventKind::ButtonUp, MouseButton::Right},
        {WM_MBUTTONDOWN, EventKind::ButtonDown, MouseButton::Middle},
        {WM_MBUTTONUP, EventKind::ButtonUp, MouseButton::Middle},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.message);
        // Left of and above the window (captured): negative client coordinates.
        const WindowMessage message{kWindow, c.message, MK_SHIFT | MK_LBUTTON, MAKELPARAM(-7, 300)};
        ModifierKeys keys;
        // The pointer flags in wParam have no bit for Alt, so it has to be handed in separately.
        keys.alt = true;
        const auto event = EventFromInput(message, keys);
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->kind, c.kind);
        EXPECT_EQ(event->window, reinterpret_cast<ui::WindowHandle>(kWindow));
        // MAKELPARAM keeps the low 16 bits, so -7 travels as 0xFFF9. The mapping must read that
        // half as signed; unsigned it would give 65529.
        EXPECT_EQ(event->position, (ui::Point{-7, 300}));
        if (c.kind != EventKind::PointerMove) { EXPECT_EQ(event->button, c.button); }
        EXPECT_EQ(event->shift.bits, ShiftState::Shift | ShiftState::Left | ShiftState::Alt);
    }
}

TEST(InputTranslation, PointerFlagsBecomeShiftBits) {
    struct Case {
        WPARAM flags;
        bool alt;
        std::uint8_t bits;
    };
    // No flags give no bits, and two held buttons add up. The last case joins a flag and the
    // separate Alt argument in one value.
    const Case cases[] = {{0, false, 0},
                          {MK_CONTROL, false, ShiftState::Ctrl},
                          {MK_RBUTTON | MK_MBUTTON, false, ShiftState::Right | ShiftState::Middle},
                          {MK_SHIFT, true, ShiftState::Shift | ShiftState::Alt}};
    for (const Case& c : cases) EXPECT_EQ(ui::win32::ShiftFromPointerFlags(c.flags, c.alt).bits, c.bits);
}

TEST(InputTranslation, KeyDownAndSystemKeyDownAreKeyPressesWithTheModifiers) {
    ModifierKeys keys;
    keys.ctrl = true;
    for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_SYSKEYDOWN}}) {
        for (const int key : {ui::vk::Menu, ui::vk::F10, ui::vk::Tab, ui::vk::KeyA}) {
            // Bit 29 of this lParam is set, which in a key message means Alt is down. The expected
            // bits are still Ctrl alone: the modifiers come from `keys`, not from the message.
            const auto event = EventFromInput({kWindow, message, static_cast<WPARAM>(key), 0x20380001}, keys);
            ASSERT_TRUE(event.has_value());
            EXPECT_EQ(event->kind, EventKind::KeyDown);
            EXPECT_EQ(event->key, key);
            EXPECT_EQ(event->shift.bits, ShiftState::Ctrl);
        }
    }
}

TEST(InputTranslation, OtherMessagesAreNoInput) {
    // Releases, characters, double clicks and the wheel are left out too. Both functions must
    // agree: what IsInputMessage refuses, EventFromInput answers with no event.
    for (const UINT message : {UINT{WM_KEYUP}, UINT{WM_SYSKEYUP}, UINT{WM_CHAR}, UINT{WM_SYSCHAR}, UINT{WM_PAINT},
                               UINT{WM_MOUSELEAVE}, UINT{WM_LBUTTONDBLCLK}, UINT{WM_MOUSEWHEEL}}) {
        EXPECT_FALSE(ui::win32::IsInputMessage(message)) << message;
        EXPECT_FALSE(EventFromInput({kWindow, message, 0, 0}, {}).has_value()) << message;
    }
    for (const UINT message : {UINT{WM_MOUSEMOVE}, UINT{WM_RBUTTONUP}, UINT{WM_KEYDOWN}, UINT{WM_SYSKEYDOWN}})
        EXPECT_TRUE(ui::win32::IsInputMessage(message)) << message;
}

TEST(TextEncoding, Utf8AndUtf16RoundTrip) {
    const std::string utf8 = "Ombrivel \xE2\x80\x93 \xC3\xA4\xC3\xB6 \xE6\xBC\xA2 \xF0\x9F\x98\x80";  // – äö 漢 😀
    const std::wstring wide = ui::win32::WideFromUtf8(utf8);
    // wchar_t has 16 bits on Windows, so the last character, U+1F600, needs a surrogate pair:
    // 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200
    // give DE00.
    const std::wstring expected = L"Ombrivel \u2013 \u00E4\u00F6 \u6F22 \xD83D\xDE00";
    EXPECT_EQ(wide, expected);
    EXPECT_EQ(ui::win32::Utf8FromWide(wide), utf8);
    EXPECT_EQ(ui::win32::WideFromUtf8(""), L"");
    EXPECT_EQ(ui::win32::Utf8FromWide(L""), "");
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit after it, and `b` is one.
    // The single bad byte becomes one U+FFFD and the text after it survives.
    EXPECT_EQ(ui::win32::WideFromUtf8("a\xFF"
                                      "b"),
              L"a\uFFFDb");
}

}  // namespace
}  // namespace win32_test
