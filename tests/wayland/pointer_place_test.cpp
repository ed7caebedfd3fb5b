#include "ui/backends/wayland/pointer_place.h"

#include <gtest/gtest.h>

namespace ui::wayland {
namespace {

const Point kCentre{640, 360};

TEST(PointerPlace, APointerKnownFromTheStartIsWhereItIs) {
    PointerPlace place;
    EXPECT_EQ(place.FromPointer({100, 200}), (Point{100, 200}));
    EXPECT_EQ(place.Current(kCentre), (Point{100, 200}));
    EXPECT_EQ(place.FromPointer({123, 200}), (Point{123, 200}));
}

// The core may ask before it has handled the compositor's report (the
// enter that came while the program started): the report answers, as
// Windows answers with the cursor's place, and nothing is guessed.
TEST(PointerPlace, AReportNotYetTakenAnswersWithoutAGuess) {
    PointerPlace place;
    EXPECT_EQ(place.Peek({400, 300}), (Point{400, 300}));
    EXPECT_FALSE(place.Guessed());
    EXPECT_EQ(place.FromPointer({400, 300}), (Point{400, 300}));
    EXPECT_EQ(place.FromPointer({401, 300}), (Point{401, 300}));

    PointerPlace guessed;
    guessed.Current(kCentre);
    EXPECT_EQ(guessed.Peek({10, 20}), kCentre);  // after a guess, its first report lands there
}

// The zone was placed round the guess; the pointer that reports later
// (plugged in, or its enter came late) starts there and moves from there.
TEST(PointerPlace, APointerThatReportsAfterAGuessContinuesFromTheGuess) {
    PointerPlace place;
    EXPECT_EQ(place.Current(kCentre), kCentre);
    EXPECT_EQ(place.Current({1, 1}), kCentre);  // the guess is kept
    EXPECT_EQ(place.FromPointer({10, 20}), kCentre);
    EXPECT_EQ(place.FromPointer({33, 20}), (Point{663, 360}));
}

TEST(PointerPlace, AnotherPointerContinuesWhereTheOneThatWentWas) {
    PointerPlace place;
    place.FromPointer({100, 100});
    place.FromPointer({110, 100});
    place.DeviceGone();
    EXPECT_EQ(place.FromPointer({900, 500}), (Point{110, 100}));
    EXPECT_EQ(place.FromPointer({901, 500}), (Point{111, 100}));
}

TEST(PointerPlace, ATouchPutsThePointerThereAndTheMouseMovesOnFromIt) {
    PointerPlace place;
    place.FromPointer({100, 100});
    EXPECT_EQ(place.FromTouch({500, 300}), (Point{500, 300}));
    EXPECT_EQ(place.Current(kCentre), (Point{500, 300}));
    EXPECT_EQ(place.FromPointer({105, 100}), (Point{500, 300}));
    EXPECT_EQ(place.FromPointer({106, 101}), (Point{501, 301}));
}

}  // namespace
}  // namespace ui::wayland
