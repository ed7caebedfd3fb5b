// layoutpack LAYOUT OUT: packs a text layout and the pictures it names into
// the binary layout resource that the program embeds.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "layout/binary_format.h"
#include "layout/text_format.h"

namespace {

bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int fail(const std::string& what) {
    std::fprintf(stderr, "layoutpack: %s\n", what.c_str());
    return 1;
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: layoutpack LAYOUT OUT\n");
        return 2;
    }
    const std::filesystem::path source = argv[1];
    std::vector<std::uint8_t> text;
    if (!read_file(source, text)) return fail(source.string() + ": cannot read");
    auto parsed = layout::parse_text(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!parsed) return fail(source.string() + ": " + parsed.error().message);

    // Each picture is stored as its class name (length byte first), then the PNG.
    std::vector<std::vector<std::uint8_t>> stored;
    stored.reserve(parsed->items.size());
    for (layout::Item& item : parsed->items) {
        if (item.picture_file.empty()) continue;
        const auto path = source.parent_path() / item.picture_file;
        std::vector<std::uint8_t> png;
        if (!read_file(path, png)) return fail(path.string() + ": cannot read");
        stored.push_back(layout::store_picture(png));
        item.picture = stored.back();
    }
    auto packed = layout::write_binary(*parsed);
    if (!packed) return fail(packed.error().message);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(packed->data()), static_cast<std::streamsize>(packed->size()));
    if (!out) return fail(std::string(argv[2]) + ": cannot write");
    return 0;
}

}  // namespace

// Whatever is thrown (memory running out, say) ends the program with one line.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", "layoutpack", e.what());
        return 1;
    }
}
