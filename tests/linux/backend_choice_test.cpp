/*
 * Checks the order in which ChooseBackend would try the window systems, given a forced backend, a
 * Wayland display name and the command line. A first argument of exactly /p decides first, then a
 * forced backend, then the display name. The tests pass these values in as parameters and set no
 * environment variable.
 */
#include "Ombrivel/backend_choice.h"

#include <gtest/gtest.h>

namespace ombrivel {
namespace {

using Tries = std::vector<WindowSystem>;
constexpr auto X11 = WindowSystem::X11;
constexpr auto Wayland = WindowSystem::Wayland;
// Stands for a variable that is not set, as opposed to one set to "". The table has both, and they
// must lead to the same choice.
const std::optional<std::string> kUnset;

TEST(BackendChoice, WaylandWhenItsDisplayIsNamedElseX11) {
    struct Case {
        std::optional<std::string> forced, wayland_display;
        std::vector<std::string> arguments;
        Tries tries;
    };
    const Case cases[] = {
        {kUnset, kUnset, {}, {X11}},
        {kUnset, "wayland-1", {}, {Wayland, X11}},  // X11 when the compositor does not answer
        {kUnset, "", {"/s"}, {X11}},                // set but empty names nothing
        {"", "wayland-1", {}, {Wayland, X11}},      // an empty OMBRIVEL_BACKEND forces nothing
        {"x11", "wayland-1", {}, {X11}},
        {"wayland", kUnset, {}, {Wayland}},
        // A preview names an X window: X11 alone, whatever else is set.
        {kUnset, "wayland-1", {"/p", "526"}, {X11}},
        {"wayland", "wayland-1", {"/p", "526"}, {X11}},
        {kUnset, "wayland-1", {"/P", "526"}, {Wayland, X11}},  // not a preview
    };
    for (const Case& c : cases) {
        const auto plan = ChooseBackend(c.forced, c.wayland_display, c.arguments);
        ASSERT_TRUE(plan) << plan.error().message;
        EXPECT_EQ(plan->tries, c.tries) << c.forced.value_or("(unset)") << " " << c.wayland_display.value_or("(unset)")
                                        << " " << (c.arguments.empty() ? "" : c.arguments.front());
        // The expected value comes from the arguments themselves; empty() has to be asked first,
        // since front() needs an element.
        EXPECT_EQ(plan->preview, !c.arguments.empty() && c.arguments.front() == "/p");
    }
}

TEST(BackendChoice, AnotherValueOfOmbrivelBackendIsRefusedByName) {
    // The match is exact: capitals in X11 or a space after wayland are enough to be refused.
    for (const char* value : {"X11", "wayland ", "gtk", "windows"}) {
        const auto plan = ChooseBackend(std::string(value), "wayland-1", {});
        ASSERT_FALSE(plan) << value;
        EXPECT_EQ(plan.error().message, "OMBRIVEL_BACKEND must be wayland or x11, not '" + std::string(value) + "'");
    }
}

}  // namespace
}  // namespace ombrivel
