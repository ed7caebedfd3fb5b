// Virtual key codes. Every backend reports keys with these numbers (the
// Windows values), so the framework's key rules are written once.
#pragma once

namespace ui::vk {

constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr int Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20;
constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Insert = 0x2D, Delete = 0x2E;
constexpr int Key0 = 0x30;  // '0' ... '9' are 0x30 ... 0x39
constexpr int KeyA = 0x41;  // 'A' ... 'Z' are 0x41 ... 0x5A
constexpr int LWin = 0x5B, RWin = 0x5C, Apps = 0x5D;
constexpr int F1 = 0x70;  // F1 ... F24 are 0x70 ... 0x87
constexpr int F10 = 0x79;

}  // namespace ui::vk
