// The auto-repeat of a held key, which Wayland leaves to its clients: the
// key pressed last repeats while it is held, first after `delay` and then
// `rate` times a second, as the compositor's repeat information says. Every
// key repeats, modifiers too, as the keys of the program's first home do.
//
// A key already down when the program gets the keyboard starts here as if
// pressed then: held past the delay, it comes as a press (a key tapped to
// start the program, let go at once, never does).
//
// Times are the MonotonicNow clock's; nothing here reads it.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/types.h"

namespace ui::wayland {

class KeyRepeat {
public:
    // Until the compositor says: the usual desktop's.
    static constexpr int kDefaultRate = 25;
    static constexpr int kDefaultDelayMs = 600;

    // Repeats a second (0: keys do not repeat) and the delay before the first.
    void SetInfo(int rate, int delay_ms);
    // `key` went down at `now`: it repeats from now + delay while held.
    // `first_is_repeat`: its press was not seen (it was down when the
    // keyboard came), so the first repeat at the delay stands for it even
    // where keys do not repeat.
    void Pressed(std::uint32_t key, TimeMs now, bool first_is_repeat = false);
    void Released(std::uint32_t key);
    // The keyboard went elsewhere: nothing repeats.
    void Stop() { held_.reset(); }

    // When the next repeat is due, if a key repeats.
    std::optional<TimeMs> NextDue() const;
    // The key whose repeat has come by `now`, if any; its next one is set.
    std::optional<std::uint32_t> TakeDue(TimeMs now);

private:
    int rate_ = kDefaultRate;
    int delay_ms_ = kDefaultDelayMs;
    std::optional<std::uint32_t> held_;
    TimeMs due_ = 0;
    bool once_ = false;  // the first is due even where keys do not repeat
};

}  // namespace ui::wayland
