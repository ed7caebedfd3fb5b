// The version resource reader, on records built here block by block.
#include <gtest/gtest.h>

#include "version_record.h"

namespace {

// Builds a block as the resource compiler lays it out.
std::vector<std::uint8_t> MakeBlock(const std::string& key, bool text, const std::vector<std::uint8_t>& value,
                                    std::size_t value_length, const std::vector<std::vector<std::uint8_t>>& children) {
    // The header stays zero until the end, because the total length is known only once the
    // children are in.
    std::vector<std::uint8_t> out(6, 0);
    for (const char c : key) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
    out.insert(out.end(), {0, 0});
    while (out.size() % 4) out.push_back(0);
    out.insert(out.end(), value.begin(), value.end());
    for (const auto& child : children) {
        while (out.size() % 4) out.push_back(0);
        // Each child was padded relative to its own first byte. Starting it at a multiple of 4
        // keeps that padding right for the reader, which aligns from the start of the resource.
        out.insert(out.end(), child.begin(), child.end());
    }
    const auto put = [&](std::size_t at, std::size_t v) {
        out[at] = static_cast<std::uint8_t>(v & 0xFF);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    // The length covers the padding between children but none after the last one, as nothing is
    // appended there.
    put(0, out.size());
    put(2, value_length);
    put(4, text ? 1 : 0);
    return out;
}

// Adds the ending zero character, which Text() has to strip again.
std::vector<std::uint8_t> Utf16(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (const char c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
    out.insert(out.end(), {0, 0});
    return out;
}

TEST(VersionRecord, ReadsNestedBlocksWithTextAndBinaryValues) {
    // Built from the leaves up, since a parent copies its children's finished bytes. The length 9
    // is the 8 letters of the name plus the ending zero, in characters.
    const auto name = MakeBlock("ProductName", true, Utf16("Ombrivel"), 9, {});
    const auto table = MakeBlock("040904E4", true, {}, 0, {name});
    const auto strings = MakeBlock("StringFileInfo", true, {}, 0, {table});
    // A binary value, so its length is 4 bytes. They read back as the words 0x0409 and 0x04E4,
    // which is 1252.
    const auto translation = MakeBlock("Translation", false, {0x09, 0x04, 0xE4, 0x04}, 4, {});
    const auto vars = MakeBlock("VarFileInfo", true, {}, 0, {translation});
    // The first four bytes, low byte first, make 0xFEEF04BD; its set top bit also tests the last
    // shift in Dword.
    std::vector<std::uint8_t> fixed(52, 0);
    fixed[0] = 0xBD;
    fixed[1] = 0x04;
    fixed[2] = 0xEF;
    fixed[3] = 0xFE;
    const auto root = MakeBlock("VS_VERSION_INFO", false, fixed, 52, {strings, vars});

    auto parsed = version_record::Parse(root);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_EQ(parsed->key, "VS_VERSION_INFO");
    EXPECT_EQ(parsed->Dword(0), 0xFEEF04BDu);
    ASSERT_EQ(parsed->children.size(), 2u);
    const auto& parsed_table = parsed->children[0].children.at(0);
    EXPECT_EQ(parsed_table.key, "040904E4");
    ASSERT_EQ(parsed_table.children.size(), 1u);
    EXPECT_EQ(parsed_table.children[0].key, "ProductName");
    EXPECT_TRUE(parsed_table.children[0].text);
    EXPECT_EQ(parsed_table.children[0].Text(), "Ombrivel");
    const auto& parsed_translation = parsed->children[1].children.at(0);
    EXPECT_EQ(parsed_translation.Word(0), 0x0409);
    EXPECT_EQ(parsed_translation.Word(1), 1252);
}

TEST(VersionRecord, RefusesBlocksThatDoNotFit) {
    // 20 bytes: 6 of header, 8 of key with its zero, 2 of padding, 4 of value. Each copy below
    // breaks one thing.
    const auto good = MakeBlock("Key", false, {1, 2, 3, 4}, 4, {});
    auto too_long = good;
    // Claims 24 bytes where 20 exist.
    too_long[0] = static_cast<std::uint8_t>(good.size() + 4);
    auto value_past_end = good;
    // The value would run from offset 16 to 216, past the block's end at 20.
    value_past_end[2] = 200;
    auto bad_type = good;
    bad_type[4] = 7;
    // Four bytes are too few for even the six-byte header.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + 4);
    for (const auto& bytes : {too_long, value_past_end, bad_type, cut}) EXPECT_FALSE(version_record::Parse(bytes).ok());
    EXPECT_TRUE(version_record::Parse(good).ok());
}

}  // namespace
