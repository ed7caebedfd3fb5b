// mkico: makes the program's icon file from its PNG icon image.
//
//   mkico IMAGE.png OUT.ico
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/mkico/icon_file.h"

namespace {

// An empty file reads successfully as zero bytes; IconFromPng then refuses it for being too short.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWholeFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the state is tested makes a failure to write out buffered bytes count; left
    // to the destructor, it would go unreported.
    return static_cast<bool>(out.flush());
}

}  // namespace

// Exit status 2 means wrong usage, 1 a failed read, conversion or write. The output is opened only
// after the conversion succeeds, so a rejected image leaves an existing icon untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkico IMAGE.png OUT.ico\n");
        return 2;
    }
    std::vector<std::uint8_t> png;
    if (!ReadWholeFile(argv[1], png)) {
        std::fprintf(stderr, "mkico: cannot read %s\n", argv[1]);
        return 1;
    }
    auto icon = mkico::IconFromPng(png);
    if (!icon) {
        std::fprintf(stderr, "mkico: %s: %s\n", argv[1], icon.error().message.c_str());
        return 1;
    }
    if (!WriteWholeFile(argv[2], *icon)) {
        std::fprintf(stderr, "mkico: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
