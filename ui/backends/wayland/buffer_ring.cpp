/*
 * Picks the buffer for the next frame and works out which part must be copied into it, tracking
 * per slot what it has missed. Take does not mark a slot busy; Attached and Released do.
 */
#include "ui/backends/wayland/buffer_ring.h"

namespace ui::wayland {

std::optional<BufferRing::Write> BufferRing::Take(const Rect& area, const Rect& whole) {
    std::optional<std::size_t> chosen;
    // The latest slot has missed nothing, so reusing it copies least.
    if (latest_ && !slots_[*latest_].busy) chosen = latest_;
    for (std::size_t i = 0; !chosen && i < slots_.size(); ++i)
        if (!slots_[i].busy) chosen = i;
    bool new_slot = false;
    if (!chosen) {
        if (slots_.size() >= limit_) {
            // With no slot free the area is kept, and the next successful Take adds it.
            waiting_ = waiting_.Union(area.Intersect(whole));
            return std::nullopt;
        }
        // A new slot starts wholly stale, so its first copy is the whole frame.
        slots_.push_back(Slot{false, whole});
        chosen = slots_.size() - 1;
        new_slot = true;
    }
    const Rect fresh = area.Union(waiting_).Intersect(whole);
    waiting_ = {};
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (i != *chosen) slots_[i].stale = slots_[i].stale.Union(fresh);
    Slot& slot = slots_[*chosen];
    const Rect copy = fresh.Union(slot.stale).Intersect(whole);
    slot.stale = {};
    latest_ = chosen;
    return Write{*chosen, new_slot, copy};
}

void BufferRing::Attached(std::size_t slot) {
    if (slot < slots_.size()) slots_[slot].busy = true;
}

void BufferRing::Released(std::size_t slot) {
    if (slot < slots_.size()) slots_[slot].busy = false;
}

void BufferRing::Clear() {
    slots_.clear();
    latest_.reset();
    waiting_ = {};
}

}  // namespace ui::wayland
