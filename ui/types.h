// Small value types shared by the framework, the backends and the program.
#pragma once

#include <cstdint>

namespace ui {

// A native window, as an integer: an HWND on Windows, an XID on X11, a
// number of the headless backend's own. 0 names no window.
using WindowHandle = std::uintptr_t;

// Milliseconds on the backend's clock (monotonic; virtual on the headless backend).
using TimeMs = std::int64_t;

using Word = std::uint16_t;

// Pointer shapes. crNone shows no pointer; any number that names no
// registered shape (such as 1) shows the standard arrow, like crDefault.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;

enum class CloseAction { caNone, caHide, caFree, caMinimize };
using enum CloseAction;

enum class BorderStyle { bsNone, bsSizeable };
using enum BorderStyle;

// How a control is placed in its window: where its bounds say, or filling
// the window's client area whatever its size (alClient).
enum class TAlign { alNone, alClient };
using enum TAlign;

// How a window is shown: at its own bounds, as an icon (minimized), or
// filling its monitor or its parent window (maximized).
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

// Shift state of a key or pointer event, as bit flags.
struct ShiftState {
    enum : std::uint8_t { Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32 };
    std::uint8_t bits = 0;
    bool Has(std::uint8_t flag) const { return (bits & flag) != 0; }
    bool operator==(const ShiftState&) const = default;
};

enum class MouseButton { Left, Right, Middle };

// Colours are 0x00BBGGRR; with the top byte 0xFF the low byte names a system
// colour, looked up from the backend when painting.
using TColor = std::uint32_t;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr int kSystemColorBtnFace = 15;

}  // namespace ui
