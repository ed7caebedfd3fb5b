// Start-up and footprint, each measured in fresh processes.
//
//   startup_bench [RUNS]
//
// decode:    the eight slides of the slideshow window, from the embedded
//            layout into the memory the program keeps, as the layout loader
//            does it (all cores), against libpng decoding the same eight
//            files one after another on one thread. Goal: at most 0.25x.
// cold start: the whole program up to its first frames (ombrivel-sim
//            --until 0: every picture decoded, both windows created, their
//            first frames composed) in a fresh process, against the libpng
//            child above; pairs alternating, the median of the pairs' wall
//            time ratios and the median system time of the program's runs.
//            Goals: at most 0.22x, at most 0.12 s of system time.
// footprint: peak resident memory of a show at 1920 x 1080 on the headless
//            backend (start, splash, a slide change, exit by a key), against
//            the size of the decoded pictures. Goal: at most 1.25x.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "layout/binary_format.h"
#include "libpng_reference.h"
#include "resources/embedded.h"
#include "ui/layout_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::span<const std::uint8_t>> Slides(const layout::Layout& l) {
    std::vector<std::span<const std::uint8_t>> out;
    for (const auto& item : l.items)
        if (item.name.rfind("Image", 0) == 0 && item.name != "Image9")
            out.push_back(layout::png_bytes_of(item.picture));
    return out;
}

// In the child: decode, print milliseconds, exit (the pictures are kept to the end).
int Child(const std::string& mode) {
    auto parsed = layout::read_binary(resources::find("TFORM5"));
    if (!parsed) return 3;
    layout::Layout slides_only = *parsed;
    std::erase_if(slides_only.items, [](const layout::Item& i) { return i.name == "Image9"; });
    const auto start = Clock::now();
    if (mode == "ours") {
        auto pictures = ui::LayoutLoader::DecodePictures(slides_only);
        for (const auto& p : pictures)
            if (!p) return 4;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%.2f\n", ms);
    } else {
        std::vector<png_bench::LibpngImage> kept;
        for (auto png : Slides(slides_only)) kept.push_back(png_bench::decode_with_libpng(png));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%.2f\n", ms);
    }
    return 0;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs a command to its end: its wall time and the system time it took (s).
struct Timed {
    double wall = 0, system = 0;
};
Timed TimeChild(const std::string& command) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {}
    pclose(pipe);
    Timed t;
    t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    getrusage(RUSAGE_CHILDREN, &after);
    t.system = Seconds(after.ru_stime) - Seconds(before.ru_stime);
    return t;
}

// Runs a command and gives its first line of output and its peak resident memory (KiB).
double RunChild(const std::string& command, long* peak_kb = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[256] = {};
    double value = -1;
    if (std::fgets(line, sizeof line, pipe)) value = std::atof(line);
    while (std::fgets(line, sizeof line, pipe)) {}
    pclose(pipe);
    if (peak_kb) {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        *peak_kb = usage.ru_maxrss;
    }
    return value;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string self = argv[0];

    // Each run is a pair, ours then libpng, so that both meet the same
    // machine; the ratio reported is the median of the pairs' ratios.
    std::vector<double> ours, libpng, ratios;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(RunChild(self + " --child ours"));
        libpng.push_back(RunChild(self + " --child libpng"));
        ratios.push_back(ours.back() / libpng.back());
    }
    const double o = Median(ours), l = Median(libpng);
    std::printf(
        "decode, fresh process, eight slides: ours (all cores) %.0f ms, libpng (one thread) %.0f ms "
        "(medians); median ratio of %d pairs %.2f, from %.2f to %.2f (goal <= 0.25)\n",
        o, l, runs, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));

    // Cold start: the whole program to its first frames, against libpng.
    const std::string sim = self.substr(0, self.find_last_of('/') + 1) + "ombrivel-sim";
    std::vector<double> cold_ratios, cold_system, cold_wall, libpng_wall;
    for (int i = 0; i < runs; ++i) {
        const Timed program = TimeChild(sim + " --until 0 >/dev/null");
        const Timed reference = TimeChild(self + " --child libpng");
        cold_wall.push_back(program.wall);
        libpng_wall.push_back(reference.wall);
        cold_system.push_back(program.system);
        cold_ratios.push_back(program.wall / reference.wall);
    }
    std::printf(
        "cold start, the program to its first frames: %.0f ms (system %.0f ms), libpng %.0f ms (medians); "
        "median ratio of %d pairs %.2f, from %.2f to %.2f (goals <= 0.22, system <= 120 ms)\n",
        Median(cold_wall) * 1000, Median(cold_system) * 1000, Median(libpng_wall) * 1000, runs, Median(cold_ratios),
        *std::min_element(cold_ratios.begin(), cold_ratios.end()),
        *std::max_element(cold_ratios.begin(), cold_ratios.end()));

    // Footprint: the decoded size of all ten pictures, against a whole show's peak.
    std::size_t decoded = 0;
    for (const char* name : {"TFORM5", "TFORM1"}) {
        auto parsed = layout::read_binary(resources::find(name));
        if (!parsed) return 1;
        for (const auto& p : ui::LayoutLoader::DecodePictures(*parsed))
            if (p) decoded += p->rgb.size() + p->alpha.size();
    }
    long peak_kb = 0;
    RunChild("printf 'wait 10500\\nmove 961 540\\nkey a\\n' | " + sim + " --until 20000 --script - -- /s", &peak_kb);
    std::printf(
        "footprint, show at 1920 x 1080: peak resident %.1f MB, decoded pictures %.1f MB, ratio %.2f "
        "(goal <= 1.25)\n",
        peak_kb / 1024.0, decoded / 1048576.0, peak_kb * 1024.0 / static_cast<double>(decoded));
    return 0;
}
