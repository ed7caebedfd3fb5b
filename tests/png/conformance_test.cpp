// A second opinion beside the generated matrix: every file of PngSuite and
// of the extra tricky set, when they are beside the checkout (the shared
// test data folder), must decode to the reference pixels (or be rejected
// when the reference rejects it). Without that folder the test says it is
// skipped.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "png/png_decoder.h"
#include "sha256.h"
#include "test_support.h"

namespace png_test {
namespace {

struct ReferenceRow {
    std::string set;  // folder under the shared directory
    std::string file;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string sha256;
    bool expect_ok = false;
    std::string note;     // what the reference decoder said
    bool absent = false;  // the set's folder is not there: skipped

    std::filesystem::path path() const { return shared_dir() / set / file; }
};

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Reads one set's reference.tsv. A set whose folder is not there yields
// one row that is skipped; a folder without a readable table yields one row
// that fails, so that the suite cannot pass vacuously.
std::vector<ReferenceRow> load_table(const std::string& set) {
    std::vector<ReferenceRow> rows;
    if (!std::filesystem::is_directory(shared_dir() / set)) {
        ReferenceRow absent{set, "absent", 0, 0, "", false, ""};
        absent.absent = true;
        return {absent};
    }
    std::ifstream in(shared_dir() / set / "reference.tsv");
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = split_tabs(line);
        ReferenceRow row;
        row.set = set;
        row.file = f.size() > 0 ? f[0] : "";
        row.expect_ok = f.size() > 4 && f[4] == "ok";
        if (row.expect_ok) {
            row.width = static_cast<std::uint32_t>(std::stoul(f[1]));
            row.height = static_cast<std::uint32_t>(std::stoul(f[2]));
            row.sha256 = f[3];
        }
        row.note = f.size() > 5 ? f[5] : "";
        rows.push_back(row);
    }
    if (rows.empty()) rows.push_back(ReferenceRow{set, "missing_reference_table", 0, 0, "", true, "", false});
    return rows;
}

// One file's check; every message names the file.
void check_row(const ReferenceRow& row) {
    const std::string name = row.set + "/" + row.file;
    const std::vector<std::uint8_t> file = read_file(row.path());
    ASSERT_FALSE(file.empty()) << "cannot read " << row.path();

    const auto image = png::decode(file, png::DecodeOptions{.apply_gamma = false});
    if (!row.expect_ok) {
        EXPECT_FALSE(image.ok()) << name << " should be rejected (reference: " << row.note << ")";
        if (!image.ok()) { EXPECT_FALSE(image.error().message.empty()) << name; }
        return;
    }
    ASSERT_TRUE(image.ok()) << name << ": " << image.error().message;
    EXPECT_EQ(image->width, row.width) << name;
    EXPECT_EQ(image->height, row.height) << name;
    EXPECT_EQ(sha256_hex(to_rgba8(image.value())), row.sha256) << name;
}

// One test per set, its files checked in a loop (hundreds of small files:
// a process each would cost more than the checks, above all in the
// sanitizer build).
void check_set(const std::string& set) {
    const std::vector<ReferenceRow> rows = load_table(set);
    if (rows.front().absent)
        GTEST_SKIP() << "no " << set << " folder in " << shared_dir() << ": this second opinion is skipped";
    for (const ReferenceRow& row : rows) check_row(row);
    std::cout << rows.size() << " files of " << set << " checked\n";
}

TEST(Conformance, PngSuiteMatchesTheReference) { check_set("pngsuite"); }
TEST(Conformance, ExtraSetMatchesTheReference) { check_set("png-extra"); }

}  // namespace
}  // namespace png_test
