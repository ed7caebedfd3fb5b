// Loading a window's layout: density scaling, binding by name, and what a
// damaged layout does.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "harness.h"
#include "ui/dpi_scaling.h"

namespace test {
namespace {

// The result is value * dpi / 96, rounded: -7 at 144 is -10.5 and becomes -11, 3 is 4.5 and
// becomes 5, while 688 at 120 is exactly 860. A density of 72 leaves 105 alone instead of
// shrinking it.
TEST(DpiScaling, HalvesAwayFromZeroAndNothingAtOrBelow96) {
    struct Case {
        int value, dpi, expected;
    };
    const Case cases[] = {
        {-7, 144, -11}, {-7 + 233, 144, 339}, {169, 144, 254}, {3, 144, 5},    {1, 144, 2},
        {-1, 144, -2},  {688, 120, 860},      {105, 96, 105},  {105, 72, 105}, {0, 192, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::ScaleDesignValue(c.value, c.dpi), c.expected) << c.value << "@" << c.dpi;
}

std::string LayoutWithImageAt(const std::string& bounds) {
    std::string text = MainLayout();
    // Must match the text in MainLayout() exactly; if it is not found, replace throws
    // std::out_of_range.
    const std::string from = "bounds 10 10 4 2";
    text.replace(text.find(from), from.size(), "bounds " + bounds);
    return text;
}

TEST(DpiScaling, ControlsAndFontScaleButPicturesKeepTheirSize) {
    ui::headless::Config config;
    config.dpi = 144;
    Harness h(config, LayoutWithImageAt("-7 0 233 169"));
    ui::Rect seen_in_create;
    // Handlers go into the journal after the Harness is built, because its constructor resets the
    // journal. Reading the bounds inside the creation handler shows that scaling is finished
    // before it runs.
    journal().on_create = [&](ui::Form& f) { seen_in_create = static_cast<TMain&>(f).Image1->BoundsRect(); };
    h.Start();
    // The edges are scaled, left -7 to -11 and right 226 to 339, which makes the width 350; the
    // height 169 gives 253.5 and so 254.
    EXPECT_EQ(seen_in_create, (ui::Rect{-11, 0, 339, 254}));  // -11, 0, 350 x 254
    EXPECT_EQ(h.main->Image1->Width(), 350);
    EXPECT_EQ(h.main->Image1->Picture().width, 4u);
    EXPECT_EQ(h.main->FontHeight(), -17);
    // The label sized itself to its empty caption in the scaled font.
    EXPECT_EQ(h.main->Label1->Left(), 30);
    EXPECT_EQ(h.main->Label1->Width(), ui::Label::TextExtent("", -17).width);
    EXPECT_EQ(h.main->Label1->Height(), ui::Label::TextExtent("", -17).height);
    // The window keeps its size; handlers work in device pixels.
    EXPECT_EQ(h.main->Width(), 40);
}

TEST(Label, AnEmptyCaptionMeasuresAsOneBlank) {
    EXPECT_EQ(ui::Label::TextExtent("", -11), (ui::Size{3, 13}));
    EXPECT_EQ(ui::Label::TextExtent(" ", -11), (ui::Size{3, 13}));
    Harness h;
    h.Start();
    // A Rect holds left, top, right and bottom, so the 3 x 13 extent at 20, 5 ends at 23, 18.
    EXPECT_EQ(h.main->Label1->BoundsRect(), (ui::Rect{20, 5, 23, 18}));
    h.main->Label1->SetWidth(30);
    h.main->Label1->SetHeight(30);
    EXPECT_EQ(h.main->Label1->Width(), 30);  // stays until the caption or font changes
    // Setting a caption measures the label again even when the text is empty, which undoes the
    // width of 30.
    h.main->Label1->SetCaption("");
    EXPECT_EQ(h.main->Label1->Width(), 3);
}

TEST(LayoutErrors, AHandlerNameTheFormLacksIsReportedAtLoadTime) {
    std::string text = MainLayout();
    // 20 is the length of the searched text; a different search string needs a different count.
    text.replace(text.find("on Timer Timer1Timer"), 20, "on Timer Timer9Timer");
    ui::headless::Config config;
    config.program_path = "/opt/saver/Ombrivel.SCR";
    Harness h(config, text);
    h.Start();
    ASSERT_EQ(h.backend.Errors().size(), 1u);
    // The caption comes from the program's file name, without directory and extension.
    EXPECT_EQ(h.backend.Errors()[0].caption, "Ombrivel");
    EXPECT_EQ(h.backend.Errors()[0].text, "Layout TMAIN: Timer1.OnTimer: the form has no handler named Timer9Timer.");
    EXPECT_FALSE(h.main->Timer1->NextDue().has_value());  // not running
    EXPECT_EQ(journal().lines.front(), "main create");    // the window was created all the same
}

TEST(LayoutErrors, ADamagedPictureLeavesItsControlEmptyAndLosesNothingElse) {
    auto png = MakePng(4, 2, PicturePixels());
    // Flipping bits with a non-zero mask always changes the byte and keeps the file's length.
    png[png.size() / 2] ^= 0x55;  // inside the image data: a CRC mismatch
    journal() = Journal{};
    Harness h;
    // Takes the place of the layout the Harness constructor added under this name, so it has to
    // come before Start, which creates the form.
    h.resources.Add("TMAIN", MainLayout(), {{"pic.png", png}});
    h.Start();
    ASSERT_EQ(h.backend.Errors().size(), 1u);
    EXPECT_NE(h.backend.Errors()[0].text.find("Layout TMAIN: Image1: damaged picture: "), std::string::npos);
    EXPECT_FALSE(h.main->Image1->HasPicture());
    ASSERT_NE(h.main->Label1, nullptr);
    EXPECT_TRUE(h.main->Timer1->NextDue().has_value());
    // The loop ends between the ticks at 100 and 200, so the tick at 100 is the last line.
    h.RunUntil(150);
    EXPECT_EQ(journal().lines.back(), "tick 100");
}

// A PNG that says it is 8192 x 8192 pixels of 8-bit RGB: its decode asks
// for 8192 rows of 1 + 8192 * 3 bytes first, before it reads the image data
// (here not a picture's: with memory enough it is a damaged picture).
std::vector<std::uint8_t> LargePictureHeader() {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto chunk = [&png](const char* type, std::vector<std::uint8_t> data) {
        for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<std::uint8_t>(data.size() >> shift));
        std::vector<std::uint8_t> summed(type, type + 4);
        summed.insert(summed.end(), data.begin(), data.end());
        png.insert(png.end(), summed.begin(), summed.end());
        std::uint32_t crc = 0xffffffff;
        for (std::uint8_t byte : summed) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
        }
        crc = ~crc;
        for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<std::uint8_t>(crc >> shift));
    };
    chunk("IHDR", {0, 0, 0x20, 0, 0, 0, 0x20, 0, 8, 2, 0, 0, 0});
    chunk("IDAT", {0x78, 0x9c, 0x63, 0x60, 0, 0, 0, 1});
    chunk("IEND", {});
    return png;
}

// The bytes of address space the process holds now.
std::uint64_t AddressSpaceNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Three pictures of 192 MiB each, loaded with room for the rest of the
// start but not for one of them; the exit status says how it went.
int LoadShortOfMemory() {
    Harness h;
    h.resources.Add("TMAIN",
                    MainLayout() +
                        "picture Image2\n  bounds 0 0 4 2\n  picture big.png\n"
                        "picture Image3\n  bounds 0 0 4 2\n  picture big.png\n",
                    {{"pic.png", LargePictureHeader()}, {"big.png", LargePictureHeader()}});
    rlimit bound{};
    bound.rlim_cur = AddressSpaceNow() + (std::uint64_t{64} << 20);
    bound.rlim_max = RLIM_INFINITY;
    if (setrlimit(RLIMIT_AS, &bound) != 0) return 2;
    h.Start();
    const std::string expected =
        "Layout TMAIN: out of memory for 3 pictures (576.0 MiB asked for): Image1, Image2, Image3 stay empty.";
    if (h.backend.Errors().size() != 1 || h.backend.Errors()[0].text != expected) {
        for (const auto& error : h.backend.Errors()) std::fprintf(stderr, "reported: %s\n", error.text.c_str());
        return 1;
    }
    h.RunUntil(150);
    return !h.main->Image1->HasPicture() && journal().lines.back() == "tick 100" ? 0 : 3;
}

// Memory running out while the pictures decode is not damage: one report
// for all the pictures it left empty, saying how much they asked for, and
// the window goes on without them. In a child process with its address
// space bounded, so that the system really refuses the memory.
TEST(LayoutErrorsDeathTest, MemoryRunningOutForThePicturesIsOneReportSayingSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the bound allows";
#else
    EXPECT_EXIT(_exit(LoadShortOfMemory()), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(LayoutErrors, AMissingOrDamagedResourceStillGivesEveryField) {
    for (const char* what : {"missing", "damaged", "without Label1"}) {
        Harness h;
        if (std::string(what) == "missing") h.resources.AddRaw("TMAIN", {});
        if (std::string(what) == "damaged") h.resources.AddRaw("TMAIN", {'O', 'M', 'B', 'L', 1, 3, 0, 1});
        if (std::string(what) == "without Label1") {
            std::string text = MainLayout();
            const auto from = text.find("label Label1");
            // Cuts from the label's start up to the timer's, so the label must come before the
            // timer in MainLayout(); the other way round the unsigned count would wrap and
            // everything after the label would go.
            text.erase(from, text.find("timer Timer1") - from);
            h.resources.Add("TMAIN", text, {{"pic.png", MakePng(4, 2, PicturePixels())}});
        }
        h.Start();
        EXPECT_FALSE(h.backend.Errors().empty()) << what;
        EXPECT_NE(h.main->Image1, nullptr) << what;
        EXPECT_NE(h.main->Label1, nullptr) << what;
        EXPECT_NE(h.main->Timer1, nullptr) << what;
        // Runs the loop briefly as well, so the window also has to work with the controls that
        // were stood in.
        h.RunUntil(10);
    }
}

// A control of another kind than its field: one report, and the field gets
// an empty control of its own kind all the same.
TEST(LayoutErrors, AControlOfTheWrongKindIsReportedOnceAndStoodInFor) {
    std::string text = MainLayout();
    const auto label = text.find("label Label1");
    // Swaps the whole label block for a timer of the same name, so the name is found but its kind
    // differs from the field's.
    text.replace(label, text.find("timer Timer1") - label, "timer Label1\n  interval 100\n");
    Harness h;
    h.resources.Add("TMAIN", text, {{"pic.png", MakePng(4, 2, PicturePixels())}});
    h.Start();
    ASSERT_EQ(h.backend.Errors().size(), 1u);
    EXPECT_EQ(h.backend.Errors()[0].text, "Layout TMAIN: Label1: not the kind of control the form expects.");
    ASSERT_NE(h.main->Label1, nullptr);
    EXPECT_EQ(h.main->Label1->Name(), "Label1");
    h.RunUntil(10);
}

TEST(HandlerErrors, AreShownAndTheProgramGoesOn) {
    ui::headless::Config config;
    config.program_path = "C:\\Program Files\\Saver\\OMBRIVEL.SCR";
    Harness h(config);
    // This handler is called for both forms, so it picks the second by class name and the main
    // form is created undisturbed.
    journal().on_create = [](ui::Form& f) {
        if (f.ClassName() == "TSecond") throw std::runtime_error("Creation went wrong");
    };
    int ticks = 0;
    journal().on_timer = [&ticks](ui::Timer&) {
        if (++ticks == 1) throw std::runtime_error("Tick went wrong!");
    };
    h.Start(true);
    EXPECT_TRUE(h.second->Visible());  // visible by layout, shown all the same
    // Ticks fall at 100 and 200; the second arrives only if the exception from the first left the
    // timer running.
    h.RunUntil(250);
    EXPECT_EQ(ticks, 2);
    ASSERT_EQ(h.backend.Errors().size(), 2u);
    // The file name is all capitals here, yet the caption has only its first letter in upper case.
    EXPECT_EQ(h.backend.Errors()[0].caption, "Ombrivel");
    // A full stop is added to a message that has no closing mark; the one ending in "!" stays as
    // it is.
    EXPECT_EQ(h.backend.Errors()[0].text, "Creation went wrong.");
    EXPECT_EQ(h.backend.Errors()[1].text, "Tick went wrong!");
}

}  // namespace
}  // namespace test
