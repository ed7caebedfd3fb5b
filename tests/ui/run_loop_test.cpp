// Timers, the quit request, ownership and activation.
#include <gtest/gtest.h>

#include "harness.h"
#include "ui/keys.h"

namespace test {
namespace {

using Lines = std::vector<std::string>;

Lines Ticks(const Lines& lines, bool keep_ticks = true) {
    Lines out;
    for (const auto& l : lines)
        if ((l.rfind("tick ", 0) == 0) == keep_ticks) out.push_back(l);
    return out;
}

TEST(Timers, TickEveryIntervalFromBindingOnlyInsideTheRunLoop) {
    Harness h;
    h.Start();
    EXPECT_EQ(h.lines(), Lines{"main create"});  // nothing ticks before Run
    h.RunUntil(350);
    EXPECT_EQ(h.lines(), (Lines{"main create", "tick 100", "tick 200", "tick 300"}));
}

TEST(Timers, OverdueTicksAreMergedIntoOne) {
    Harness h;
    h.Start();
    h.backend.Busy(150, 260);  // blocked from 150 to 410: due at 200, 300 and 400
    h.RunUntil(520);
    EXPECT_EQ(Ticks(h.lines()), (Lines{"tick 100", "tick 410", "tick 500"}));
}

TEST(Timers, IntervalAndEnabledRules) {
    struct Case {
        const char* name;
        std::function<void(ui::Timer&)> at_tick;
        Lines expected;
    };
    int n = 0;
    const Case cases[] = {
        {"the same interval changes nothing",
         [](ui::Timer& t) { t.SetInterval(100); },
         {"tick 100", "tick 200", "tick 300", "tick 400", "tick 500", "tick 600"}},
        {"a different interval restarts the count",
         [&n](ui::Timer& t) {
             if (n++ == 0) t.SetInterval(250);
         },
         {"tick 100", "tick 350", "tick 600"}},
        {"disabling stops it",
         [&n](ui::Timer& t) {
             if (++n == 2) t.SetEnabled(false);
         },
         {"tick 100", "tick 200"}},
    };
    for (const Case& c : cases) {
        n = 0;
        Harness h;
        journal().on_timer = c.at_tick;
        h.Start();
        h.RunUntil(650);
        EXPECT_EQ(Ticks(h.lines()), c.expected) << c.name;
    }
}

TEST(Timers, ARearmedTimerCountsFromWhenItsTickWasHandled) {
    // Re-arming at the tick: the busy loop delays the tick to 130, so the
    // next comes 250 later, at 380.
    Harness h;
    int n = 0;
    journal().on_timer = [&n](ui::Timer& t) {
        if (n++ == 0) t.SetInterval(250);
    };
    h.Start();
    h.backend.Busy(50, 80);
    h.RunUntil(400);
    EXPECT_EQ(Ticks(h.lines()), (Lines{"tick 130", "tick 380"}));
}

TEST(Quit, NothingIsHandledOnceTheQuitRequestIsTaken) {
    Harness h;
    journal().on_key = [](ui::Form& f, ui::Word) {
        f.application().Terminate();
        f.application().Terminate();  // asking again changes nothing
    };
    h.Start();
    h.backend.PressKey(100, 'A');  // at the same moment as the timer: the tick comes first
    h.backend.PressKey(100, 'B');
    h.backend.PressKey(150, 'C');
    h.RunUntil(1000);
    EXPECT_EQ(h.lines(), (Lines{"main create", "tick 100", "main key 65"}));
    EXPECT_TRUE(h.app->Terminated());
    EXPECT_EQ(h.backend.now(), 100);
}

TEST(Windows, LaterWindowsAreOwnedByTheMainWindowAndStayAbove) {
    Harness h;
    h.Start(true);
    EXPECT_EQ(h.app->MainForm(), h.main);
    EXPECT_EQ(h.backend.ActiveWindow(), h.second->Handle());  // shown and activated at its creation
    h.backend.PressKey(10, 'A');
    h.RunUntil(20);
    // The run loop showed and activated the main window; the second stays on top.
    EXPECT_EQ(h.backend.VisibleStack(), (std::vector<ui::WindowHandle>{h.main->Handle(), h.second->Handle()}));
    EXPECT_EQ(h.lines().back(), "main key 65");
}

// A start maximized fills the screen and behaves as usual; a start
// minimized shows nothing and takes no keys until the user restores the
// main window, which brings the window it owns back with it.
TEST(Windows, TheStartRequestMaximizesOrMinimizesTheMainWindow) {
    {
        ui::headless::Config config;
        config.start_state = ui::wsMaximized;
        Harness h(config);
        h.Start(true);
        h.backend.PressKey(10, 'A');
        h.RunUntil(20);
        EXPECT_EQ(h.main->WindowState(), ui::wsMaximized);
        EXPECT_EQ(h.backend.ScreenRect(h.main->Handle()), ui::Rect::XYWH(0, 0, 1920, 1080));
        EXPECT_EQ(h.main->Width(), 1920);
        EXPECT_EQ(h.main->Height(), 1080);
        EXPECT_EQ(h.lines().back(), "main key 65");
    }
    {
        ui::headless::Config config;
        config.start_state = ui::wsMinimized;
        Harness h(config);
        h.Start(true);
        h.backend.PressKey(10, 'A');
        h.backend.At(15, [&] {
            EXPECT_TRUE(h.backend.VisibleStack().empty());
            EXPECT_EQ(h.main->WindowState(), ui::wsMinimized);
        });
        h.backend.RestoreFromTaskbar(20);
        h.backend.PressKey(30, 'B');
        h.RunUntil(40);
        EXPECT_EQ(Ticks(h.lines(), false), (Lines{"main create", "second create", "main key 66"}));
        EXPECT_EQ(h.main->WindowState(), ui::wsNormal);
        EXPECT_EQ(h.backend.VisibleStack(), (std::vector<ui::WindowHandle>{h.main->Handle(), h.second->Handle()}));
    }
}

// A control aligned to the client area fills the window, and keeps filling
// it when the platform gives the window another size.
TEST(Windows, AControlAlignedToTheClientFollowsTheWindowsSize) {
    ui::headless::Config config;
    config.start_state = ui::wsMaximized;
    Harness h(config);
    h.Start();
    h.main->Image1->SetAlign(ui::alClient);
    EXPECT_EQ(h.main->Image1->BoundsRect(), ui::Rect::XYWH(0, 0, 40, 30));
    h.RunUntil(10);
    EXPECT_EQ(h.main->Image1->BoundsRect(), ui::Rect::XYWH(0, 0, 1920, 1080));
    EXPECT_EQ(h.main->Label1->BoundsRect(), ui::Rect::XYWH(20, 5, 3, 13));  // not aligned: stays
}

TEST(Windows, ClosingHidesAnOwnedWindowAndGivesActivationBack) {
    Harness h;
    h.Start(true);
    h.backend.MovePointer(100, {5, 5});  // over the second window
    h.backend.PressButton(110, ui::MouseButton::Left);
    h.backend.ReleaseButton(120, ui::MouseButton::Left);
    h.backend.PressKey(130, 'A');   // the second window was clicked: it has the keys
    h.backend.PressKey(1100, 'B');  // it closed at 1000: back to the main window
    h.RunUntil(1200);
    EXPECT_EQ(Ticks(h.lines(), false),
              (Lines{"main create", "second create", "second key 65", "second close caHide", "main key 66"}));
    EXPECT_FALSE(h.second->Visible());
    EXPECT_FALSE(h.backend.IsVisible(h.second->Handle()));
    EXPECT_FALSE(h.app->Terminated());
}

TEST(Windows, CloseActionNoneKeepsTheWindow) {
    Harness h;
    journal().on_close = [](ui::CloseAction& a) { a = ui::caNone; };
    h.Start(true);
    h.RunUntil(1500);
    EXPECT_TRUE(h.second->Visible());
}

TEST(Windows, ClosingTheMainWindowEndsTheApplication) {
    Harness h;
    journal().on_key = [](ui::Form& f, ui::Word) { f.Close(); };
    h.Start();
    h.backend.PressKey(50, 'A');
    h.RunUntil(1000);
    EXPECT_TRUE(h.app->Terminated());
    EXPECT_EQ(h.backend.now(), 50);
}

// Windows are released last created first.
TEST(Windows, ReleasedInReverseOrderOfCreation) {
    struct Recording : ui::headless::HeadlessBackend {
        using HeadlessBackend::HeadlessBackend;
        void destroy_window(ui::WindowHandle w) override {
            destroyed.push_back(w);
            HeadlessBackend::destroy_window(w);
        }
        std::vector<ui::WindowHandle> destroyed;
    };
    journal() = Journal{};
    Resources resources;
    resources.Add("TMAIN", MainLayout(), {{"pic.png", MakePng(4, 2, PicturePixels())}});
    resources.Add("TSECOND", SecondLayout());
    Recording backend(ui::headless::Config{});
    ui::WindowHandle first = 0, second_handle = 0;
    {
        ui::Application app(backend, resources.Finder());
        TMain* main = nullptr;
        TSecond* second = nullptr;
        app.CreateForm(main);
        app.CreateForm(second);
        first = main->Handle();
        second_handle = second->Handle();
        backend.Stop(10);
        app.Run();
    }
    EXPECT_EQ(backend.destroyed, (std::vector<ui::WindowHandle>{second_handle, first}));
}

TEST(Windows, MainWindowWhoseParentGoesAwayEndsTheApplication) {
    Harness h;
    const ui::WindowHandle host = h.backend.CreateHostWindow(ui::Rect::XYWH(0, 0, 50, 40));
    journal().on_create = [host](ui::Form& f) { f.SetParent(f.Handle(), host); };
    h.Start();
    h.backend.DestroyHostWindow(500, host);
    h.RunUntil(5000);
    EXPECT_TRUE(h.app->Terminated());
    EXPECT_EQ(h.backend.now(), 500);
}

TEST(Windows, ParentThatDoesNotExistEndsTheApplication) {
    for (ui::WindowHandle bogus : {ui::WindowHandle{0}, ui::WindowHandle{0xDEAD}}) {
        Harness h;
        journal().on_create = [bogus](ui::Form& f) { EXPECT_EQ(f.SetParent(f.Handle(), bogus), 0u); };
        h.Start();
        h.RunUntil(5000);
        EXPECT_TRUE(h.app->Terminated());
        EXPECT_EQ(h.backend.now(), 0) << bogus;
    }
}

}  // namespace
}  // namespace test
