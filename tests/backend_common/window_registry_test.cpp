/*
 * Checks the registry's queries on small hand-built sets of windows: owner trees, hosting, mapped
 * top-level windows and removal. Add takes a handle and its owner, 0 meaning none, and returns a
 * record that the tests edit in place to set up a state.
 */
#include "ui/backends/common/window_registry.h"

#include <gtest/gtest.h>

namespace ui::common {
namespace {

using Handles = std::vector<WindowHandle>;

TEST(WindowRegistry, OwnedWindowsComeAfterTheirOwnersAtAnyDepth) {
    WindowRegistry registry;
    // 5 is owned by 3, which is owned by 1; 5 was made before 3.
    registry.Add(1, 0);
    // Names owner 3 before it is registered, so the link has to be found when the query runs.
    registry.Add(5, 3);
    registry.Add(2, 1);
    registry.Add(3, 1);
    registry.Add(9, 0);  // not related
    EXPECT_EQ(registry.WithOwnedWindows(1), (Handles{1, 2, 3, 5}));
    EXPECT_EQ(registry.WithOwnedWindows(3), (Handles{3, 5}));
    EXPECT_EQ(registry.WithOwnedWindows(9), (Handles{9}));
    // An unknown handle gives an empty list, not a list of itself.
    EXPECT_EQ(registry.WithOwnedWindows(42), Handles{});
}

TEST(WindowRegistry, AnOwnershipCycleEnds) {
    WindowRegistry registry;
    registry.Add(1, 2);
    registry.Add(2, 1);
    // Each window appears once, starting with the one asked about.
    EXPECT_EQ(registry.WithOwnedWindows(1), (Handles{1, 2}));
    EXPECT_EQ(registry.WithOwnedWindows(2), (Handles{2, 1}));
}

TEST(WindowRegistry, HostedAndMappedWindows) {
    WindowRegistry registry;
    registry.Add(1, 0).mapped = true;
    WindowRecord& embedded = registry.Add(2, 1);
    // A host takes window 2 out of the top level, although it is mapped.
    embedded.host = 0x500001;
    embedded.mapped = true;
    registry.Add(3, 1);  // not shown
    // Still marked as mapped but no longer alive, so MappedTopLevel must skip it.
    WindowRecord& gone = registry.Add(4, 0);
    gone.mapped = true;
    gone.alive = false;

    EXPECT_EQ(registry.HostedBy(0x500001), (Handles{2}));
    // 0 means no host; it must not match the windows that have none.
    EXPECT_EQ(registry.HostedBy(0), Handles{});
    EXPECT_EQ(registry.MappedTopLevel(), (Handles{1}));
    EXPECT_TRUE(registry.Find(1)->TopLevel());
    EXPECT_FALSE(registry.Find(2)->TopLevel());
}

TEST(WindowRegistry, RemovedWindowsAreForgotten) {
    WindowRegistry registry;
    registry.Add(1, 0);
    registry.Add(2, 1);
    registry.Remove(1);
    EXPECT_EQ(registry.Find(1), nullptr);
    ASSERT_NE(registry.Find(2), nullptr);
    // Window 2 outlives its owner and can still be queried.
    EXPECT_EQ(registry.WithOwnedWindows(2), (Handles{2}));
    registry.Remove(1);  // twice: nothing happens
    EXPECT_NE(registry.Find(2), nullptr);
}

}  // namespace
}  // namespace ui::common
