/*
 * Keeps one record per native window in a vector in creation order, and answers lookups and list
 * queries by scanning it. Records of windows destroyed from outside stay until Remove, so Find and
 * WithOwnedWindows can return them, while HostedBy and MappedTopLevel skip them.
 */
#include "ui/backends/common/window_registry.h"

#include <algorithm>

namespace ui::common {

WindowRecord& WindowRegistry::Add(WindowHandle handle, WindowHandle owner) {
    // Dropping an earlier record keeps handles unique when one is used again, and puts the new
    // record last in creation order.
    Remove(handle);
    WindowRecord record;
    record.handle = handle;
    record.owner = owner;
    records_.push_back(record);
    // The reference, like the pointers from Find, holds only until the next Add or Remove, which
    // may move the records.
    return records_.back();
}

void WindowRegistry::Remove(WindowHandle handle) {
    std::erase_if(records_, [&](const WindowRecord& r) { return r.handle == handle; });
}

WindowRecord* WindowRegistry::Find(WindowHandle handle) {
    auto it = std::find_if(records_.begin(), records_.end(), [&](const WindowRecord& r) { return r.handle == handle; });
    return it == records_.end() ? nullptr : &*it;
}

const WindowRecord* WindowRegistry::Find(WindowHandle handle) const {
    return const_cast<WindowRegistry*>(this)->Find(handle);
}

std::vector<WindowHandle> WindowRegistry::WithOwnedWindows(WindowHandle handle) const {
    std::vector<WindowHandle> chain;
    if (!Find(handle)) return chain;
    chain.push_back(handle);
    // Level by level: the windows owned by the previous level, in creation
    // order, so every window comes after its owner. A window already in the
    // chain is not taken again, which also ends ownership cycles.
    std::size_t level_begin = 0;
    // Say 1 owns 2 and 3, and 2 owns 4: the levels are {1}, {2, 3} and {4}, giving 1, 2, 3, 4. A
    // pass that adds nothing ends the loop.
    while (level_begin < chain.size()) {
        const std::size_t level_end = chain.size();
        for (const WindowRecord& r : records_) {
            if (r.owner == 0 || std::find(chain.begin(), chain.end(), r.handle) != chain.end()) continue;
            // Computed anew for each record, because push_back on chain may invalidate iterators.
            const auto owner_level_begin = chain.begin() + static_cast<std::ptrdiff_t>(level_begin);
            const auto owner_level_end = chain.begin() + static_cast<std::ptrdiff_t>(level_end);
            if (std::find(owner_level_begin, owner_level_end, r.owner) != owner_level_end) chain.push_back(r.handle);
        }
        level_begin = level_end;
    }
    return chain;
}

std::vector<WindowHandle> WindowRegistry::HostedBy(WindowHandle host) const {
    std::vector<WindowHandle> hosted;
    // Host 0 marks a top-level window, so without this check every live top-level window would
    // match.
    if (host == 0) return hosted;
    for (const WindowRecord& r : records_)
        if (r.alive && r.host == host) hosted.push_back(r.handle);
    return hosted;
}

std::vector<WindowHandle> WindowRegistry::MappedTopLevel() const {
    std::vector<WindowHandle> mapped;
    for (const WindowRecord& r : records_)
        if (r.alive && r.mapped && r.TopLevel()) mapped.push_back(r.handle);
    return mapped;
}

}  // namespace ui::common
