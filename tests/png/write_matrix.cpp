// png_matrix_writer DIR: writes the generated PNG matrix as files under DIR
// (DIR/NAME.png, the damaged ones under DIR/damaged/) and DIR/reference.tsv
// with libpng's verdict on each: name, width, height, SHA-256 of the RGBA8
// pixels, "ok" or "error", libpng's message. For scripts that test programs
// on the files, and for looking at them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "libpng_reference.h"
#include "png_matrix.h"
#include "sha256.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: png_matrix_writer DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    std::vector<png_test::MatrixFile> files = png_test::good_matrix_files();
    for (auto& f : png_test::damaged_matrix_files()) files.push_back(std::move(f));

    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream table(dir / "reference.tsv");
    table << "file\twidth\theight\tsha256_rgba8\texpect\tlibpng_message\n";
    for (const auto& f : files) {
        const fs::path path = dir / (f.name + ".png");
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        if (!out) {
            std::cerr << "png_matrix_writer: " << path.string() << ": cannot write\n";
            return 1;
        }
        const png_test::LibpngResult r = png_test::decode_with_libpng(f.bytes);
        table << f.name << ".png\t";
        if (r.ok) table << r.width << '\t' << r.height << '\t' << png_test::sha256_hex(r.rgba) << "\tok\t\n";
        else table << "\t\t\terror\t" << r.error << '\n';
    }
    if (!table.flush()) {
        std::cerr << "png_matrix_writer: " << (dir / "reference.tsv").string() << ": cannot write\n";
        return 1;
    }
    std::cout << files.size() << " files in " << dir.string() << "\n";
    return 0;
}
