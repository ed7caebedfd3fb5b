// Which of a window's buffers the next frame goes into, and which part of
// the frame must be copied there, so that a buffer the compositor still
// holds is never written and only what changed is copied:
//
//   * the buffer last put up is taken again when the compositor has let it
//     go (the usual case: one buffer a window); else a free one, else a
//     new one, up to a limit;
//   * a buffer gets the area presented now and every area presented while
//     it was held (its stale part), nothing more;
//   * with every buffer held and no room for another, nothing is written:
//     the area waits until a buffer is let go (see Waiting()).
// No Wayland calls here: the presenter pairs the ring's slots with buffers.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/geometry.h"

namespace ui::wayland {

class BufferRing {
public:
    explicit BufferRing(std::size_t limit) : limit_(limit) {}

    struct Write {
        std::size_t slot;
        bool new_slot;  // the caller makes its buffer
        Rect copy;      // the part of the frame to copy into it
    };
    // Where a present of `area` goes, for a frame of `whole` (its full
    // area); nothing when every buffer is held and the limit is reached.
    std::optional<Write> Take(const Rect& area, const Rect& whole);
    // The compositor got `slot` (attached and committed), or let it go.
    void Attached(std::size_t slot);
    void Released(std::size_t slot);

    std::optional<std::size_t> Latest() const { return latest_; }
    std::size_t Slots() const { return slots_.size(); }
    bool Held(std::size_t slot) const { return slots_[slot].busy; }
    // The area not yet written anywhere because every buffer was held.
    const Rect& Waiting() const { return waiting_; }
    void Clear();

private:
    struct Slot {
        bool busy = false;
        Rect stale;
    };
    std::size_t limit_;
    std::vector<Slot> slots_;
    std::optional<std::size_t> latest_;
    Rect waiting_;
};

}  // namespace ui::wayland
