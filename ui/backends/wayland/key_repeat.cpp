#include "ui/backends/wayland/key_repeat.h"

#include <algorithm>

namespace ui::wayland {

void KeyRepeat::SetInfo(int rate, int delay_ms) {
    rate_ = std::max(0, rate);
    delay_ms_ = std::max(0, delay_ms);
}

void KeyRepeat::Pressed(std::uint32_t key, TimeMs now, bool first_is_repeat) {
    held_ = key;
    due_ = now + delay_ms_;
    once_ = first_is_repeat;
}

void KeyRepeat::Released(std::uint32_t key) {
    if (held_ == key) held_.reset();
}

std::optional<TimeMs> KeyRepeat::NextDue() const {
    if (!held_ || (rate_ == 0 && !once_)) return std::nullopt;
    return due_;
}

std::optional<std::uint32_t> KeyRepeat::TakeDue(TimeMs now) {
    const auto due = NextDue();
    if (!due || now < *due) return std::nullopt;
    const std::uint32_t key = *held_;
    once_ = false;
    if (rate_ == 0) held_.reset();  // the one press it stood for, no more
    // Overdue repeats merge into one: the next comes an interval from now.
    else due_ = now + std::max(1, 1000 / rate_);
    return key;
}

}  // namespace ui::wayland
