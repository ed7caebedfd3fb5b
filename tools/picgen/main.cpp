// picgen: draws every picture of the screensaver and writes them as PNG.
//
//   picgen OUTDIR                    all eleven pictures at their real size
//   picgen OUTDIR --only slide3.png  just the named pictures (repeatable)
//   picgen OUTDIR --draft 0.25       slides at a quarter size, for quick looks
//   picgen OUTDIR --threads N        worker threads (default 2)
//
// The output depends on nothing but the program: the same build writes the
// same bytes every time.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// Draws, encodes and saves one picture; returns a line for the report.
base::Result<std::string> make_picture(const picgen::PictureJob& job, const picgen::RenderRequest& request,
                                       const std::filesystem::path& out_dir) {
    const auto start = std::chrono::steady_clock::now();
    auto image = job.render(request);
    if (!image) return image.error();
    auto png = picgen::encode_png(image.value(), job.png);
    if (!png) return png.error();
    if (auto saved = picgen::write_binary_file(out_dir / job.file_name, png.value()); !saved) return saved.error();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[160];
    std::snprintf(line, sizeof line, "%-12s %5u x %-5u %10zu bytes  %6.1f s", job.file_name.c_str(), image->width,
                  image->height, png->size(), seconds);
    return std::string(line);
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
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

    std::vector<picgen::PictureJob> jobs;
    for (picgen::PictureJob& job : picgen::picture_set()) {
        if (options.only.empty() || options.only.contains(job.file_name)) jobs.push_back(std::move(job));
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "picgen: no picture matched --only\n");
        return 2;
    }
    // With more pictures than threads, each thread draws whole pictures (the
    // encoder is single-threaded, so this keeps every core busy); otherwise
    // the threads share the rows of each picture.
    const unsigned threads = options.request.threads;
    const bool picture_per_thread = jobs.size() >= threads;
    picgen::RenderRequest request = options.request;
    if (picture_per_thread) request.threads = 1;

    std::mutex report;
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size() && !failed; i = next++) {
            auto done = make_picture(jobs[i], request, options.out_dir);
            const std::lock_guard<std::mutex> lock(report);
            if (!done) {
                std::fprintf(stderr, "picgen: %s: %s\n", jobs[i].file_name.c_str(), done.error().message.c_str());
                failed = true;
            } else {
                std::printf("%s\n", done.value().c_str());
                std::fflush(stdout);
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; picture_per_thread && t < threads; ++t) helpers.emplace_back(worker);
        worker();
    }
    return failed ? 1 : 0;
}

}  // namespace

// Whatever is thrown (memory running out, say) ends the program with one line.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", "picgen", e.what());
        return 1;
    }
}
