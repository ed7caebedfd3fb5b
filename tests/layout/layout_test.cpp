/*
 * Tests that a window layout survives its two forms: text parsed by parse_text and packed bytes
 * written by write_binary and read by read_binary. The first tests give each form hand-made input,
 * good and bad, and compare results field by field or error messages word for word. The last two
 * read the layouts embedded in the program, once against expected values and once against the text
 * sources they were packed from. A failed parse holds a message instead of a layout, so the tests
 * assert the outcome before they use either one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "layout/binary_format.h"
#include "layout/text_format.h"
#include "resources/embedded.h"

namespace {

// Binary mode hands the parser the file's bytes with their line ends as stored. A file that cannot
// be opened gives an empty string, which parse_text refuses as "empty layout", so a wrong path
// shows up as a failed parse.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pointer refers into l.items and is valid only while that layout lives unchanged. With a
// repeated name the first item wins; an unknown name gives nullptr.
const layout::Item* find_item(const layout::Layout& l, const std::string& name) {
    for (const auto& item : l.items)
        if (item.name == name) return &item;
    return nullptr;
}

TEST(LayoutText, ParsesAllPropertyKinds) {
    auto l = layout::parse_text(
        "window Form9: TForm9   # the window\n"
        "  bounds 0 0 100 50\n"
        "  border none\n"
        "  caption \"Hello world\"\n"
        "  color rgb(16,32,48)\n"
        "  visible true\n"
        "  font \"Tahoma\" -11\n"
        "  on Create FormCreate\n"
        "picture Image1\n"
        "  bounds -7 0 233 169\n"
        "  picture a.png\n"
        "  mode stretch\n"
        "label Label1\n"
        "  caption \"\"\n"
        "timer Timer1\n"
        "  interval 250\n"
        "  enabled false\n"
        "  on Timer Timer1Timer\n");
    ASSERT_TRUE(l) << l.error().message;
    ASSERT_EQ(l->items.size(), 4u);
    const auto& w = l->items[0];
    EXPECT_EQ(w.class_name, "TForm9");
    EXPECT_EQ(*w.caption, "Hello world");
    // 16, 32 and 48 are 0x10, 0x20 and 0x30; red takes the lowest byte, so the number reads
    // 0x302010, the reverse of the order in the text.
    EXPECT_EQ(*w.color, 0x302010u);  // stored as 0x00BBGGRR
    EXPECT_EQ(w.font->height, -11);
    // The text says "on Create"; the parser puts "On" in front to form the event's name.
    EXPECT_EQ(w.events[0], (layout::EventBinding{"OnCreate", "FormCreate"}));
    EXPECT_EQ(*l->items[1].bounds, (layout::Bounds{-7, 0, 233, 169}));
    EXPECT_EQ(*l->items[1].picture_mode, layout::PictureMode::Stretch);
    // An empty caption is still a caption: the field holds "" here, which differs from an item
    // with no caption line.
    EXPECT_EQ(*l->items[2].caption, "");
    EXPECT_EQ(*l->items[3].interval, 250);
    EXPECT_FALSE(*l->items[3].enabled);
}

TEST(LayoutText, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Lines count from 1, and an empty text has no line to name. In the last case only the width
    // is wrong: 9000 is above 8192, though as a left or top it would be within 16384. In the
    // colour case 256 is one more than a colour byte holds.
    const Case cases[] = {
        {"picture Image1\n", "line 1: the first item must be the window"},
        {"window F: T\n  bounds 1 2 3\n", "line 2: 'bounds': expects four integers"},
        {"window F: T\n  colour red\n", "line 2: unknown property 'colour'"},
        {"window F: T\n  caption \"open\n", "line 2: unterminated string"},
        {"window F: T\n  color rgb(1,2,256)\n", "line 2: 'color': expects btnface, white or rgb(R,G,B)"},
        {"window F: T\nwidget W\n", "line 2: unknown item kind 'widget'"},
        {"", "empty layout"},
        {"window F: T\n  bounds 0 0 9000 10\n",
         "line 2: 'bounds': out of range (width and height 0 to 8192, left and top within 16384)"},
    };
    for (const auto& c : cases) {
        auto l = layout::parse_text(c.text);
        ASSERT_FALSE(l) << c.text;
        EXPECT_EQ(l.error().message, c.expect);
    }
}

// Builds one item each of three kinds: window, picture and timer. The text names no picture file,
// so the picture's bytes are put in by hand. They live in the caller's picture_storage, which
// should be kept unchanged for as long as the returned layout is used.
layout::Layout small_layout(std::vector<std::uint8_t>& picture_storage) {
    auto l = layout::parse_text(
        "window F: TF\n  bounds 0 0 10 10\n  caption \"x\"\n  on Create FormCreate\n"
        "picture I\n  bounds 1 2 3 4\n  mode center\ntimer T\n  interval 5\n");
    // A stored picture is a length byte, a class name of that length and then the image: 9, the
    // nine letters of TPngImage and the first four bytes of a PNG signature, 14 bytes in all.
    picture_storage = {9, 'T', 'P', 'n', 'g', 'I', 'm', 'a', 'g', 'e', 0x89, 'P', 'N', 'G'};
    l->items[1].picture = picture_storage;
    return std::move(l).value();
}

TEST(LayoutBinary, RoundTripsEveryField) {
    std::vector<std::uint8_t> storage;
    const layout::Layout original = small_layout(storage);
    auto packed = layout::write_binary(original);
    ASSERT_TRUE(packed);
    auto back = layout::read_binary(*packed);
    ASSERT_TRUE(back) << back.error().message;
    ASSERT_EQ(back->items.size(), original.items.size());
    for (std::size_t i = 0; i < original.items.size(); ++i) {
        const auto& a = original.items[i];
        const auto& b = back->items[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.class_name, b.class_name);
        EXPECT_EQ(a.bounds, b.bounds);
        EXPECT_EQ(a.caption, b.caption);
        EXPECT_EQ(a.picture_mode, b.picture_mode);
        EXPECT_EQ(a.interval, b.interval);
        EXPECT_EQ(a.events, b.events);
        // Given both ends of both ranges, std::equal also reports a difference in length instead
        // of reading past the shorter one. The window and the timer have no picture, and two empty
        // ranges are equal.
        EXPECT_TRUE(std::equal(a.picture.begin(), a.picture.end(), b.picture.begin(), b.picture.end()));
    }
    // The length byte and the nine letters are taken off, so 4 of the 14 bytes remain, and index 1
    // is the P after 0x89.
    const auto png = layout::png_bytes_of(back->items[1].picture);
    ASSERT_EQ(png.size(), 4u);
    EXPECT_EQ(png[1], 'P');
}

TEST(LayoutBinary, EveryTruncationAndCorruptionIsAnError) {
    std::vector<std::uint8_t> storage;
    auto packed = layout::write_binary(small_layout(storage));
    ASSERT_TRUE(packed);
    const std::vector<std::uint8_t> bytes = *packed;
    // Tries each proper prefix, from no bytes at all to one byte short. The full length is left
    // out because it is the valid input.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(layout::read_binary(cut)) << "cut at " << n;
    }
    // The reader must use up its input exactly: a single zero after a complete layout is already
    // an error.
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(layout::read_binary(longer).error().message, "extra bytes after the last item");
    std::vector<std::uint8_t> bad_kind = bytes;
    // Seven bytes come before this one, so the index must follow any change to what is written
    // ahead of the first item. The reader accepts no kind numbered 9.
    bad_kind[7] = 9;  // the first item's kind
    EXPECT_FALSE(layout::read_binary(bad_kind));
}

// The first array has the right length byte but another class name; the second promises nine
// letters and holds two. Both give an empty result, which is how png_bytes_of reports a picture it
// does not take.
TEST(LayoutBinary, StoredPictureNeedsItsClassName) {
    const std::uint8_t wrong[] = {9, 'T', 'B', 'm', 'p', 'I', 'm', 'a', 'g', 'e', 1};
    EXPECT_TRUE(layout::png_bytes_of(wrong).empty());
    const std::uint8_t short_one[] = {9, 'T', 'P'};
    EXPECT_TRUE(layout::png_bytes_of(short_one).empty());
}

// The two windows' layouts, as embedded in the program, hold their tables.
TEST(EmbeddedLayouts, BothWindowsAreEmbeddedAndParse) {
    auto form5 = layout::read_binary(resources::find("TFORM5"));
    ASSERT_TRUE(form5) << form5.error().message;
    auto form1 = layout::read_binary(resources::find("TFORM1"));
    ASSERT_TRUE(form1) << form1.error().message;
    // An unknown name gives empty bytes, not an error. read_binary refuses empty input, so a
    // layout missing from the program would fail the assertions above.
    EXPECT_TRUE(resources::find("TFORM7").empty());

    // Comparing the whole list pins the order as well as the names: the window comes first, and
    // Image9 stands after Label1.
    std::vector<std::string> names;
    for (const auto& item : form5->items) names.push_back(item.name);
    const std::vector<std::string> expected = {"Form5",  "Image1", "Image2", "Image3", "Image4", "Image5",     "Image6",
                                               "Image7", "Image8", "Label1", "Image9", "Timer1", "Timer2",     "Timer3",
                                               "Timer4", "Timer5", "Timer6", "Timer7", "Timer8", "label_timer"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(form5->items[0].class_name, "TForm5");
    EXPECT_EQ(*find_item(*form5, "Image9")->bounds, (layout::Bounds{-7, 0, 233, 169}));
    EXPECT_EQ(*find_item(*form5, "Timer2")->interval, 10000);
    EXPECT_FALSE(find_item(*form5, "label_timer")->interval.has_value());  // the default, 1000 ms
    for (int i = 1; i <= 9; ++i) {
        const auto* image = find_item(*form5, "Image" + std::to_string(i));
        EXPECT_FALSE(layout::png_bytes_of(image->picture).empty()) << "Image" << i;
    }
    EXPECT_EQ(form1->items[0].class_name, "TForm1");
    EXPECT_EQ(*form1->items[1].picture_mode, layout::PictureMode::Center);
    EXPECT_EQ(form1->items[2].events[0], (layout::EventBinding{"OnTimer", "Timer1Timer"}));
}

// The text sources and the embedded resources agree (the build packed the
// current sources).
TEST(EmbeddedLayouts, MatchTheirTextSources) {
    for (const char* unit : {"Unit5", "Unit1"}) {
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        const std::string name = std::string(unit) == "Unit5" ? "TFORM5" : "TFORM1";
        auto text =
            layout::parse_text(read_text(std::string(OMBRIVEL_SOURCE_DIR) + "/" + unit + "/" + unit + ".layout"));
        ASSERT_TRUE(text) << text.error().message;
        auto packed = layout::read_binary(resources::find(name));
        ASSERT_TRUE(packed);
        // The loop indexes both lists by the text's count, so unequal counts have to stop the test
        // here.
        ASSERT_EQ(text->items.size(), packed->items.size());
        for (std::size_t i = 0; i < text->items.size(); ++i) {
            EXPECT_EQ(text->items[i].name, packed->items[i].name);
            EXPECT_EQ(text->items[i].bounds, packed->items[i].bounds);
            EXPECT_EQ(text->items[i].events, packed->items[i].events);
        }
    }
}

}  // namespace
