// Pointer enter/leave for windowless controls, capture, and the Tab rule.
#include <gtest/gtest.h>

#include "harness.h"
#include "ui/keys.h"

namespace test {
namespace {

using Lines = std::vector<std::string>;

Lines EnterLeave(const Lines& lines) {
    Lines out;
    for (const auto& l : lines)
        if (l.rfind("enter ", 0) == 0 || l.rfind("leave ", 0) == 0) out.push_back(l);
    return out;
}

// The main window is 40 x 30 at 0, 0; Image1 covers 10..13 x 10..11 and
// Label1 20..22 x 5..17.
TEST(PointerTracking, EnterAndLeaveFollowTheMovesSeen) {
    struct Step {
        enum { Move, Down, Up } what;
        ui::Point p;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Lines expected;
    };
    const Case cases[] = {
        {"moves into and between controls",
         {{Step::Move, {5, 5}},
          {Step::Move, {11, 11}},
          {Step::Move, {12, 11}},
          {Step::Move, {21, 6}},
          {Step::Move, {30, 25}}},
         {"enter Image1", "leave Image1", "enter Label1", "leave Label1"}},
        {"a jump over a control never enters it", {{Step::Move, {5, 5}}, {Step::Move, {30, 25}}}, {}},
        {"leaving the window tells the stored control",
         {{Step::Move, {21, 6}}, {Step::Move, {100, 100}}},
         {"enter Label1", "leave Label1"}},
        {"the left button holds the control that took the pointer",
         {{Step::Move, {11, 11}},
          {Step::Down, {}},
          {Step::Move, {21, 6}},
          {Step::Move, {30, 25}},
          {Step::Up, {}},
          {Step::Move, {21, 7}}},
         {"enter Image1", "leave Image1", "enter Label1"}},
        {"a press outside every control takes nothing",
         {{Step::Move, {5, 5}}, {Step::Down, {}}, {Step::Move, {11, 11}}},
         {"enter Image1"}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        ui::TimeMs t = 10;
        for (const Step& s : c.steps) {
            if (s.what == Step::Move) h.backend.MovePointer(t, s.p);
            if (s.what == Step::Down) h.backend.PressButton(t, ui::MouseButton::Left);
            if (s.what == Step::Up) h.backend.ReleaseButton(t, ui::MouseButton::Left);
            t += 10;
        }
        h.RunUntil(t);
        EXPECT_EQ(EnterLeave(h.lines()), c.expected) << c.name;
    }
}

TEST(PointerTracking, TopmostVisibleControlIsFound) {
    Harness h;
    journal().on_create = [](ui::Form& f) {
        auto& m = static_cast<TMain&>(f);
        m.Label1->SetBounds(10, 10, 4, 2);  // now over Image1, and later in drawing order
    };
    h.Start();
    h.backend.MovePointer(10, {11, 11});
    h.backend.At(15, [&] { h.main->Label1->SetVisible(false); });
    h.backend.MovePointer(20, {12, 11});
    h.RunUntil(30);
    EXPECT_EQ(EnterLeave(h.lines()), (Lines{"enter Label1", "leave Label1", "enter Image1"}));
}

TEST(PointerTracking, AWindowAppearingUnderARestingPointerGetsAMove) {
    ui::headless::Config config;
    config.pointer = ui::Point{11, 11};  // where Image1 will be
    Harness h(config);
    h.Start(true);  // the second window (20 x 20 at 0, 0) covers it first
    h.backend.At(10, [&] { EXPECT_EQ(EnterLeave(h.lines()), Lines{}); });
    h.RunUntil(1500);  // the second window closes at 1000
    EXPECT_EQ(EnterLeave(h.lines()), Lines{"enter Image1"});
}

TEST(PointerTracking, MovingAControlSendsNothingUntilTheNextMove) {
    Harness h;
    h.Start();
    h.backend.MovePointer(10, {21, 6});
    h.backend.At(15, [&] { h.main->Label1->SetLeft(0); });
    h.backend.At(16, [&] { EXPECT_EQ(EnterLeave(h.lines()), Lines{"enter Label1"}); });
    h.backend.MovePointer(20, {21, 7});
    h.RunUntil(30);
    EXPECT_EQ(EnterLeave(h.lines()), (Lines{"enter Label1", "leave Label1"}));
}

TEST(Keys, TabWithoutAltOrCtrlNeverReachesTheHandler) {
    struct Case {
        int key;
        std::uint8_t shift;
        bool reaches;
    };
    const Case cases[] = {
        {ui::vk::Tab, 0, false},
        {ui::vk::Tab, ui::ShiftState::Shift, false},
        {ui::vk::Tab, ui::ShiftState::Ctrl, true},
        {ui::vk::Tab, ui::ShiftState::Alt, true},
        {ui::vk::Shift, ui::ShiftState::Shift, true},
        {ui::vk::Control, ui::ShiftState::Ctrl, true},
        {ui::vk::Menu, ui::ShiftState::Alt, true},
        {ui::vk::F10, 0, true},
        {ui::vk::Escape, 0, true},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        h.backend.PressKey(10, c.key, ui::ShiftState{c.shift});
        h.RunUntil(20);
        const bool reached = h.lines().back() == "main key " + std::to_string(c.key);
        EXPECT_EQ(reached, c.reaches) << "key " << c.key << " shift " << int(c.shift);
    }
}

// The shape a handler sets is the platform's from then on: the very first
// update of the pointer over the window uses it, and a later change shows at
// the next update.
TEST(Pointer, TheShapeSetByAHandlerIsUsedFromTheFirstUpdate) {
    ui::headless::Config config;
    config.pointer = ui::Point{5, 5};  // resting where the main window appears
    Harness h(config);
    journal().on_create = [](ui::Form& f) { f.SetCursor(ui::crNone); };
    h.Start();
    h.backend.At(1, [&] {
        EXPECT_FALSE(h.backend.PointerShown());
        h.main->SetCursor(1);  // no registered shape: the standard arrow
    });
    h.backend.At(2, [&] { EXPECT_FALSE(h.backend.PointerShown()); });  // not before the next update
    h.backend.MovePointer(10, {6, 5});
    h.RunUntil(20);
    EXPECT_TRUE(h.backend.PointerShown());
}

}  // namespace
}  // namespace test
