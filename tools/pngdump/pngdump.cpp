// pngdump FILE
// pngdump --unfilter
// pngdump --inflater
//
// Decodes FILE with the project's PNG decoder (no gamma mapping) and writes
// the picture to standard output as raw RGBA8: 4 bytes per pixel, rows top to
// bottom, no padding; alpha is 255 where the picture has none. Exit status 0.
// On an unreadable or malformed file: one line "pngdump: FILE: reason" on
// standard error, nothing on standard output, exit status 1.
// Wrong usage: a usage line on standard error, exit status 2.
// --unfilter prints which unfilter code this processor gets ("sse2" or
// "scalar"), --inflater which inflater decodes ("libdeflate" or "zlib"); both
// exit with status 0.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png/png_decoder.h"
#include "png/unfilter.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

base::Result<std::vector<std::uint8_t>> read_whole_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return base::make_error("cannot open file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return base::make_error("read error");
    return bytes;
}

std::vector<std::uint8_t> interleave_rgba(const png::Image& image) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    std::vector<std::uint8_t> out(pixels * 4);
    const std::uint8_t* rgb = image.rgb.data();
    const std::uint8_t* alpha = image.has_alpha() ? image.alpha.data() : nullptr;
    for (std::size_t i = 0; i < pixels; ++i) {
        out[4 * i] = rgb[3 * i];
        out[4 * i + 1] = rgb[3 * i + 1];
        out[4 * i + 2] = rgb[3 * i + 2];
        out[4 * i + 3] = alpha ? alpha[i] : 255;
    }
    return out;
}

int fail(const char* path, const std::string& reason) {
    std::fprintf(stderr, "pngdump: %s: %s\n", path, reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: pngdump FILE   (writes the decoded picture as raw RGBA8 to stdout)\n"
                     "       pngdump --unfilter   (the unfilter code this processor gets)\n"
                     "       pngdump --inflater   (the inflater that decodes)\n");
        return 2;
    }
    const char* path = argv[1];
    if (std::string(path) == "--unfilter") {
        std::puts(png::unfilter_implementation());
        return 0;
    }
    if (std::string(path) == "--inflater") {
        std::puts(png::inflater_name());
        return 0;
    }
    auto file = read_whole_file(path);
    if (!file) return fail(path, file.error().message);
    const auto image = png::decode(file.value(), png::DecodeOptions{.apply_gamma = false});
    if (!image) return fail(path, image.error().message);

    const std::vector<std::uint8_t> rgba = interleave_rgba(image.value());
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (std::fwrite(rgba.data(), 1, rgba.size(), stdout) != rgba.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "pngdump: %s: cannot write to standard output\n", path);
        return 1;
    }
    return 0;
}
