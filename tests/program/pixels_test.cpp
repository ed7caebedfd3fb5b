// What the screen shows, from the runner's snapshots: the splash's logo
// centred and blended on white, the slides stretched by nearest pixel, and
// the preview picture inside its host.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "png/png_decoder.h"
#include "sim_run.h"
#include "ui/painter.h"

namespace test {
namespace {

// A failed decode is recorded without stopping the test, and an empty image comes back. Callers
// therefore assert on the size before they read pixels from a snapshot.
png::Image Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto image = png::decode(bytes);
    if (!image) ADD_FAILURE() << path << ": " << image.error().message;
    return image ? std::move(image).value() : png::Image{};
}

png::Image Resource(const std::string& name) { return Load(std::string(OMBRIVEL_SOURCE_DIR) + "/resources/" + name); }

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// Lets a failed comparison print the colours as "255,255,255" rather than as raw bytes.
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }

// Reads the RGB plane only, so alpha is ignored, and checks no bounds. The casts come before the
// multiplication so that the offset is computed in std::size_t.
Rgb At(const png::Image& im, int x, int y) {
    const std::uint8_t* p = im.rgb.data() + (static_cast<std::size_t>(y) * im.width + static_cast<std::size_t>(x)) * 3;
    return {p[0], p[1], p[2]};
}

// The logo's pixel laid over white.
Rgb LogoOnWhite(const png::Image& logo, int x, int y) {
    const Rgb c = At(logo, x, y);
    const std::uint8_t a = logo.alpha.data()[static_cast<std::size_t>(y) * logo.width + static_cast<std::size_t>(x)];
    // Uses the painter's own blend function, so the expected values round exactly as it does and
    // can be compared for equality.
    return {ui::BlendChannel(255, static_cast<std::uint8_t>(c.r), a),
            ui::BlendChannel(255, static_cast<std::uint8_t>(c.g), a),
            ui::BlendChannel(255, static_cast<std::uint8_t>(c.b), a)};
}

TEST(Snapshots, SplashShowsTheLogoCentredOnWhite) {
    struct Case {
        const char* screen;
        int left, top;
    };  // where the logo's corner lands on the screen
    // 1920 x 1080: the control at 420, -13; the logo at -3, 16 inside it.
    // 2560 x 1440: the control at 740, 167.
    const Case cases[] = {{"1920x1080", 417, 3}, {"2560x1440", 737, 183}};
    const png::Image logo = Resource("logo.png");
    ASSERT_EQ(logo.width, 1088u);
    // LogoOnWhite reads the alpha plane without checking that there is one.
    ASSERT_TRUE(logo.has_alpha());
    for (const Case& c : cases) {
        const std::string file = TempDir() + "/splash-" + c.screen + ".png";
        // The snapshot is taken at 500 ms, while the splash is up, and the run ends at 600.
        RunSim(std::string("--until 600 --screen ") + c.screen, "wait 500\nsnapshot " + file + "\n");
        const png::Image shot = Load(file);
        ASSERT_GT(shot.width, 0u);
        EXPECT_EQ(At(shot, 0, 0), (Rgb{255, 255, 255}));
        EXPECT_EQ(At(shot, static_cast<int>(shot.width) - 1, static_cast<int>(shot.height) - 1), (Rgb{255, 255, 255}));
        // Columns 3 and 1084 of the logo lie just inside the control (it is 1081 wide).
        for (int y = 0; y < 1073; y += 37)
            for (int x : {3, 100, 544, 700, 1083}) {
                const int sx = c.left + x, sy = c.top + y;
                if (sy >= static_cast<int>(shot.height)) continue;
                EXPECT_EQ(At(shot, sx, sy), LogoOnWhite(logo, x, y)) << c.screen << " logo " << x << "," << y;
            }
        // Columns cut by the control: they show white.
        EXPECT_EQ(At(shot, c.left + 2, c.top + 536), (Rgb{255, 255, 255})) << c.screen;
        // The control's 1081 columns begin at logo column 3, so 3 + 1081 = 1084 is the first one
        // cut on the right. At 1920 wide that is screen column 417 + 1084 = 1501, which equals 420
        // + 1081.
        EXPECT_EQ(At(shot, c.left + 1084, c.top + 536), (Rgb{255, 255, 255})) << c.screen;
    }
}

TEST(Snapshots, SlidesAreStretchedByNearestPixel) {
    const png::Image slide8 = Resource("slide8.png");
    const png::Image slide2 = Resource("slide2.png");
    struct Case {
        const char* screen;
        int w, h;
        long long at;
        const png::Image* slide;
    };
    // 3000 ms falls before the slide change at 10000 and 12000 after it. The 1280x1024 screen has
    // another aspect ratio than the slides, so the two axes scale differently: 3 source columns
    // per screen column, but about 2.1 rows per screen row.
    const Case cases[] = {{"1920x1080", 1920, 1080, 3000, &slide8},
                          {"1280x1024", 1280, 1024, 3000, &slide8},
                          {"1280x1024", 1280, 1024, 12000, &slide2}};
    for (const Case& c : cases) {
        // Both the time and the screen go into the name, because 1280x1024 is used twice.
        const std::string file = TempDir() + "/slide-" + std::to_string(c.at) + c.screen + ".png";
        RunSim(std::string("--until ") + std::to_string(c.at + 10) + " --screen " + c.screen,
               "wait " + std::to_string(c.at) + "\nsnapshot " + file + "\n");
        const png::Image shot = Load(file);
        ASSERT_EQ(shot.width, static_cast<std::uint32_t>(c.w));
        // The expected source pixel comes from integer division, which rounds down. On 1280x1024,
        // x = 101 reads column 303, and y = 97 reads row 209520 / 1024 = 204.
        for (int y = 0; y < c.h; y += 97)
            for (int x = 0; x < c.w; x += 101)
                ASSERT_EQ(At(shot, x, y), At(*c.slide, x * 3840 / c.w, y * 2160 / c.h))
                    << c.screen << " " << x << "," << y;
        // The steps of 101 and 97 miss the bottom right corner, where a scaling error would be
        // largest. On 1280x1024 it must show source pixel 3837, 2157.
        EXPECT_EQ(At(shot, c.w - 1, c.h - 1), At(*c.slide, (c.w - 1) * 3840 / c.w, (c.h - 1) * 2160 / c.h));
    }
}

TEST(Snapshots, PreviewShowsItsPictureFromThe8thColumnInsideTheHost) {
    const png::Image preview = Resource("preview.png");
    struct Case {
        int dpi, cut;
    };  // at 144 dpi the control starts at -11
    // `cut` is the preview column seen at the host's left edge: 7 at 96 dpi, 11 at 144. Only this
    // offset changes with the dpi; the picture is compared pixel for pixel at both.
    for (Case c : {Case{96, 7}, Case{144, 11}}) {
        const std::string file = TempDir() + "/preview" + std::to_string(c.dpi) + ".png";
        RunSim("--until 3100 --host 152x112 --dpi " + std::to_string(c.dpi), "wait 3000\nsnapshot " + file + "\n",
               "/p HOST");
        // With a host, the picture to check is in a second file beside the snapshot: preview96.png
        // gives preview96-host.png. The 4 characters dropped are ".png".
        const std::string host_file = file.substr(0, file.size() - 4) + "-host.png";
        const png::Image host = Load(host_file);
        ASSERT_EQ(host.width, 152u);
        ASSERT_EQ(host.height, 112u);
        for (int y = 0; y < 112; y += 5)
            for (int x = 0; x < 152; x += 7)
                ASSERT_EQ(At(host, x, y), At(preview, x + c.cut, y)) << c.dpi << " dpi at " << x << "," << y;
    }
}

// A show started minimized puts nothing on the screen, neither splash nor
// slide; restored, it shows the slide of the moment over the whole screen.
TEST(Snapshots, AShowStartedMinimizedShowsNothingUntilRestored) {
    const std::string icon = TempDir() + "/minimized.png", restored = TempDir() + "/restored.png";
    // The waits add up: the first snapshot is at 500 ms, the restore at 11500 and the second
    // snapshot at 11600. By then the change at 10000 has passed, so slide2 is due although the
    // show was minimized when it happened.
    RunSim("--until 12000 --screen 320x180 --start minimized",
           "wait 500\nsnapshot " + icon + "\nwait 11000\nrestore\nwait 100\nsnapshot " + restored + "\n");
    const png::Image nothing = Load(icon);
    ASSERT_EQ(nothing.width, 320u);
    // Black means that nothing was drawn; the splash would have left white here at 500 ms.
    for (int y = 0; y < 180; y += 9)
        for (int x = 0; x < 320; x += 11) ASSERT_EQ(At(nothing, x, y), (Rgb{0, 0, 0})) << x << "," << y;
    const png::Image shot = Load(restored);
    const png::Image slide2 = Resource("slide2.png");
    ASSERT_EQ(shot.width, 320u);
    // Both axes shrink by 12 (3840 / 320 and 2160 / 180), so screen pixel 11, 9 must show source
    // pixel 132, 108.
    for (int y = 0; y < 180; y += 9)
        for (int x = 0; x < 320; x += 11)
            ASSERT_EQ(At(shot, x, y), At(slide2, x * 3840 / 320, y * 2160 / 180)) << x << "," << y;
}

// The contact sheet: three frames a row, each 480 x 270 (a 1920 x 1080
// screen) with 8 px between them. A run cut short has the frames of what it
// showed, the last one taken at its end.
TEST(ContactSheet, HoldsAFrameOfEachPartOfTheShowThatWasSeen) {
    const png::Image slide8 = Resource("slide8.png");
    const Rgb background{24, 22, 32}, white{255, 255, 255}, slide8_corner = At(slide8, 0, 0);
    struct Case {
        const char* until;
        std::uint32_t height;
        Rgb second_frame;  // at the second cell's corner
    };
    const Case cases[] = {
        {"", 842, slide8_corner},               // the splash and the eight slides
        {"--until 30000", 564, slide8_corner},  // the splash and three slides
        {"--until 3000", 286, slide8_corner},   // the splash, and Image8 at 3 s
        {"--until 100", 286, background},       // the splash at 100 ms only
    };
    int count = 0;
    for (const Case& c : cases) {
        const std::string file = TempDir() + "/sheet" + std::to_string(count++) + ".png";
        const SimResult r = RunSim(std::string("--contact-sheet ") + file + " " + c.until, "");
        EXPECT_EQ(r.status, 0) << c.until << ": " << (r.lines.empty() ? "" : r.lines.back());
        const png::Image sheet = Load(file);
        ASSERT_EQ(sheet.width, 1472u) << c.until;
        EXPECT_EQ(sheet.height, c.height) << c.until;
        EXPECT_EQ(At(sheet, 8, 8), white) << c.until;  // the splash's corner
        EXPECT_EQ(At(sheet, 8 + 480 - 1, 8 + 270 - 1), white) << c.until;
        EXPECT_EQ(At(sheet, 8 + 488, 8), c.second_frame) << c.until;
    }
}

// A run that showed nothing says so, and writes no sheet.
TEST(ContactSheet, ARunThatShowedNothingSaysSo) {
    struct Case {
        std::string options, script;
        const char* says;
    };
    const Case cases[] = {
        {"--until 0", "", "no contact sheet: the run ended at 0 ms, before its first frame"},
        {"", "wait 300\nkey a\n", "no contact sheet: the run ended at 300 ms, before its first frame"},
    };
    const std::string file = TempDir() + "/no-sheet.png", script = TempDir() + "/no-sheet.txt";
    const std::string sheet_and_script = " --contact-sheet " + file + " --script " + script;
    const std::string told = "ombrivel-sim: " + file + ": ";
    for (const Case& c : cases) {
        std::ofstream(script) << c.script;
        const SimAnswer a = AskSim(c.options + sheet_and_script);
        EXPECT_EQ(a.status, 2) << c.options;
        EXPECT_EQ(a.err, std::vector<std::string>{told + c.says}) << c.options;
        EXPECT_FALSE(std::ifstream(file).good()) << c.options;
    }
}

}  // namespace
}  // namespace test
