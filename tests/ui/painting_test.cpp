// What a window's pixels show: natural, centred, stretched and blended pictures.
#include <gtest/gtest.h>

#include "harness.h"
#include "ui/painter.h"

namespace test {
namespace {

constexpr std::uint32_t kBlue = 0x0000FF;  // the main test window's colour

// The pixel of the main test picture at (x, y).
std::uint32_t Pic(int x, int y) { return PicturePixels()[static_cast<std::size_t>(y * 4 + x)]; }

ui::Bitmap Shot(Harness& h) { return h.backend.SnapshotWindow(h.main->Handle()); }

TEST(Painting, NaturalSizeFromTheTopLeftCornerClippedToTheControl) {
    Harness h;
    // The picture is 4 pixels wide, so a width of 3 leaves its last column outside the control, at
    // x = 13.
    journal().on_create = [](ui::Form& f) { static_cast<TMain&>(f).Image1->SetWidth(3); };
    h.Start();
    h.RunUntil(1);
    const ui::Bitmap s = Shot(h);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(s.At(10 + x, 10 + y), Pic(x, y)) << x << "," << y;
    EXPECT_EQ(s.At(13, 10), kBlue);  // clipped
    EXPECT_EQ(s.At(9, 10), kBlue);
    EXPECT_EQ(s.At(21, 6), kBlue);  // the label draws nothing
}

TEST(Painting, CentredTruncatesTowardZero) {
    struct Case {
        int w, h, dx, dy;
    };  // picture origin inside the control
    // The origin is (w - 4) / 2, (h - 2) / 2 in integer division. A width of 3 gives -1 / 2 = 0,
    // where rounding down would give -1; a width of 2 gives -1, so the picture starts left of the
    // control.
    const Case cases[] = {{8, 6, 2, 2}, {7, 5, 1, 1}, {3, 1, 0, 0}, {2, 1, -1, 0}};
    for (const Case& c : cases) {
        Harness h(ui::headless::Config{}, MainLayout("  mode center\n"));
        journal().on_create = [c](ui::Form& f) { static_cast<TMain&>(f).Image1->SetBounds(20, 20, c.w, c.h); };
        h.Start();
        h.RunUntil(1);
        const ui::Bitmap s = Shot(h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Control coordinates turned into picture coordinates: with dx = -1, column 0 of
                // the control shows column 1 of the picture.
                const int px = x - c.dx, py = y - c.dy;
                const bool inside = px >= 0 && px < 4 && py >= 0 && py < 2;
                EXPECT_EQ(s.At(20 + x, 20 + y), inside ? Pic(px, py) : kBlue)
                    << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

TEST(Painting, StretchedByNearestPixel) {
    // One size enlarges, one shrinks and one is no whole multiple: at width 5, x * 4 / 5 picks the
    // columns 0, 0, 1, 2, 3.
    for (ui::Size size : {ui::Size{8, 6}, ui::Size{2, 1}, ui::Size{5, 3}}) {
        Harness h;
        journal().on_create = [size](ui::Form& f) {
            auto* image = static_cast<TMain&>(f).Image1;
            image->SetBounds(1, 1, size.width, size.height);
            image->SetStretch(true);
        };
        h.Start();
        h.RunUntil(1);
        const ui::Bitmap s = Shot(h);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                EXPECT_EQ(s.At(1 + x, 1 + y), Pic(x * 4 / size.width, y * 2 / size.height))
                    << size.width << "x" << size.height << " at " << x << "," << y;
        EXPECT_EQ(s.At(1 + size.width, 1), kBlue);
    }
}

TEST(Painting, AlphaIsBlendedOverWhatLiesBeneath) {
    EXPECT_EQ(ui::BlendChannel(200, 100, 0), 200);
    EXPECT_EQ(ui::BlendChannel(200, 100, 255), 100);
    EXPECT_EQ(ui::BlendChannel(255, 0, 128), 127);  // (127 * 255 + 127) / 255
    EXPECT_EQ(ui::BlendChannel(0, 255, 1), 1);      // (255 + 127) / 255
    // A rounding term of 128 would make this 255 / 255 = 1, so this case tells the two apart.
    EXPECT_EQ(ui::BlendChannel(0, 127, 1), 0);      // (127 + 127) / 255: the rounding term is 127
    EXPECT_EQ(ui::BlendChannel(255, 10, 200), 63);  // (55 * 255 + 200 * 10 + 127) / 255

    journal() = Journal{};
    Harness h;
    // One alpha value for each pixel, row by row, with both ends of the range and their neighbours
    // 1 and 254.
    const std::vector<std::uint8_t> alpha = {0, 255, 128, 64, 1, 254, 200, 0};
    h.resources.Add("TMAIN", MainLayout(), {{"pic.png", MakePng(4, 2, PicturePixels(), alpha)}});
    h.Start();
    h.RunUntil(1);
    const ui::Bitmap s = Shot(h);
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t over = PicturePixels()[static_cast<std::size_t>(i)];
        const std::uint8_t a = alpha[static_cast<std::size_t>(i)];
        // The window's blue lies beneath, hence 0, 0 and 255 as the lower red, green and blue.
        const std::uint32_t expected =
            ui::Rgb(ui::BlendChannel(0, ui::RedOf(over), a), ui::BlendChannel(0, ui::GreenOf(over), a),
                    ui::BlendChannel(255, ui::BlueOf(over), a));
        EXPECT_EQ(s.At(10 + i % 4, 10 + i / 4), expected) << i;
    }
}

TEST(Painting, ShowingAndHidingRepaintsOnceAfterTheHandler) {
    // Records the area of each frame presented and passes the call on, so snapshots still work.
    // Harness holds a plain HeadlessBackend by value, so this test sets up the journal, resources
    // and application itself.
    struct Counting : ui::headless::HeadlessBackend {
        using HeadlessBackend::HeadlessBackend;
        void present(ui::WindowHandle w, const ui::Bitmap& f, const ui::Rect& a) override {
            areas.push_back(a);
            HeadlessBackend::present(w, f, a);
        }
        std::vector<ui::Rect> areas;
    };
    journal() = Journal{};
    Resources resources;
    resources.Add("TMAIN", MainLayout(), {{"pic.png", MakePng(4, 2, PicturePixels())}});
    Counting backend(ui::headless::Config{});
    ui::Application app(backend, resources.Finder());
    TMain* main = nullptr;
    // `main` is captured by reference because it is still null here; CreateForm sets it before the
    // loop delivers a tick.
    journal().on_timer = [&main](ui::Timer&) {
        main->Image1->SetVisible(false);
        main->Image1->SetVisible(true);
        main->Image1->SetVisible(false);
    };
    app.CreateForm(main);
    // Stopping at 150 leaves room for a single tick, at 100.
    backend.Stop(150);
    app.Run();
    ASSERT_EQ(backend.areas.size(), 2u);  // the first frame, then one repaint after the tick
    // The three visibility changes end in one repaint, limited to Image1's 4 x 2 pixels at 10, 10.
    EXPECT_EQ(backend.areas[1], (ui::Rect{10, 10, 14, 12}));
    // The last change hid the image, so the window's colour shows in its place.
    EXPECT_EQ(backend.SnapshotWindow(main->Handle()).At(10, 10), kBlue);
}

}  // namespace
}  // namespace test
