// picgen: draws every picture of the screensaver and writes them as PNG.
//
//   picgen OUTDIR                    all eleven pictures at their real size
//   picgen OUTDIR --only slide3.png  just the named pictures (repeatable)
//   picgen OUTDIR --draft 0.25       slides at a quarter size, for quick looks
//   picgen OUTDIR --threads N        worker threads (default 2)
//
// The output depends on nothing but the program: the same build writes the
// same bytes every time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "base/result.h"
#include "picture_set.h"

namespace {

struct Options {
    std::filesystem::path out_dir;
    std::set<std::string> only;
    picgen::RenderRequest request{2, 1.0};
};

base::Result<Options> parse_arguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--only" && has_value) {
            options.only.insert(argv[++i]);
        } else if (arg == "--draft" && has_value) {
            options.request.slide_scale = std::atof(argv[++i]);
            if (options.request.slide_scale <= 0.0 || options.request.slide_scale > 1.0) {
                return base::make_error("--draft takes a scale in (0, 1]");
            }
        } else if (arg == "--threads" && has_value) {
            const int threads = std::atoi(argv[++i]);
            if (threads < 1 || threads > 64) return base::make_error("--threads takes a number from 1 to 64");
            options.request.threads = static_cast<unsigned>(threads);
        } else if (!arg.empty() && arg[0] != '-' && options.out_dir.empty()) {
            options.out_dir = arg;
        } else {
            return base::make_error("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (options.out_dir.empty()) return base::make_error("missing output folder");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parse_arguments(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "picgen: %s\nusage: picgen OUTDIR [--only FILE]... [--draft SCALE] [--threads N]\n",
                     parsed.error().message.c_str());
        return 2;
    }
    const Options& options = parsed.value();
    std::error_code ec;
    std::filesystem::create_directories(options.out_dir, ec);
    if (ec) {
        std::fprintf(stderr, "picgen: cannot create %s: %s\n", options.out_dir.c_str(), ec.message().c_str());
        return 1;
    }

    int written = 0;
    for (const picgen::PictureJob& job : picgen::picture_set()) {
        if (!options.only.empty() && !options.only.contains(job.file_name)) continue;
        const auto start = std::chrono::steady_clock::now();
        auto image = job.render(options.request);
        if (!image) {
            std::fprintf(stderr, "picgen: %s: %s\n", job.file_name.c_str(), image.error().message.c_str());
            return 1;
        }
        auto png = picgen::encode_png(image.value(), job.png);
        if (!png) {
            std::fprintf(stderr, "picgen: %s: %s\n", job.file_name.c_str(), png.error().message.c_str());
            return 1;
        }
        const auto path = options.out_dir / job.file_name;
        if (auto saved = picgen::write_binary_file(path, png.value()); !saved) {
            std::fprintf(stderr, "picgen: %s\n", saved.error().message.c_str());
            return 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-12s %5u x %-5u %10zu bytes  %6.1f s\n", job.file_name.c_str(), image->width, image->height,
                    png->size(), seconds);
        std::fflush(stdout);
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "picgen: no picture matched --only\n");
        return 2;
    }
    return 0;
}
