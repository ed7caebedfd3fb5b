// The name layouts give each kind of object a form holds ("picture",
// "label", "timer"): a form's fields say which kind they hold, so that a
// control missing from a damaged layout can be stood in for, and the
// control registry (ui/control_registry.h) makes each kind by this name.
#pragma once

#include <string_view>

namespace ui {

class Image;
class Label;
class Timer;

template <class T>
inline constexpr std::string_view kLayoutKind = {};
template <>
inline constexpr std::string_view kLayoutKind<Image> = "picture";
template <>
inline constexpr std::string_view kLayoutKind<Label> = "label";
template <>
inline constexpr std::string_view kLayoutKind<Timer> = "timer";

}  // namespace ui
