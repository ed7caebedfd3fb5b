// A second opinion beside the generated matrix: every file of PngSuite and
// of the extra tricky set, when they are beside the checkout (the shared
// test data folder), must decode to the reference pixels (or be rejected
// when the reference rejects it). Without that folder the test says it is
// skipped.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png/png_decoder.h"
#include "sha256.h"
#include "test_support.h"

namespace png_test {
namespace {

struct ReferenceRow {
    std::string set;   // folder under the shared directory
    std::string file;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string sha256;
    bool expect_ok = false;
    std::string note;  // what the reference decoder said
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

std::vector<ReferenceRow> all_rows() {
    std::vector<ReferenceRow> rows = load_table("pngsuite");
    const std::vector<ReferenceRow> extra = load_table("png-extra");
    rows.insert(rows.end(), extra.begin(), extra.end());
    return rows;
}

std::string test_name(const testing::TestParamInfo<ReferenceRow>& info) {
    std::string name = info.param.set + "_" + info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void PrintTo(const ReferenceRow& row, std::ostream* os) { *os << row.set << "/" << row.file; }

class Conformance : public testing::TestWithParam<ReferenceRow> {};

TEST_P(Conformance, MatchesReferenceDecoding) {
    const ReferenceRow& row = GetParam();
    if (row.absent) GTEST_SKIP() << "no " << row.set << " folder in " << shared_dir() << ": this second opinion is skipped";
    const std::vector<std::uint8_t> file = read_file(row.path());
    ASSERT_FALSE(file.empty()) << "cannot read " << row.path();

    const auto image = png::decode(file, png::DecodeOptions{.apply_gamma = false});
    if (!row.expect_ok) {
        EXPECT_FALSE(image.ok()) << row.file << " should be rejected (reference: " << row.note << ")";
        if (!image.ok()) {
            EXPECT_FALSE(image.error().message.empty());
        }
        return;
    }
    ASSERT_TRUE(image.ok()) << row.file << ": " << image.error().message;
    EXPECT_EQ(image->width, row.width);
    EXPECT_EQ(image->height, row.height);
    EXPECT_EQ(sha256_hex(to_rgba8(image.value())), row.sha256);
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, Conformance, testing::ValuesIn(all_rows()), test_name);

}  // namespace
}  // namespace png_test
