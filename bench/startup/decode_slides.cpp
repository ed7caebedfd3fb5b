// decode_slides: the eight slides of the slideshow window decoded from the
// embedded layout into the memory the program keeps, on all cores, as the
// layout loader does it at start-up; prints the milliseconds it took (wall
// time, measured inside the process, so a loader such as Wine's does not
// count). Built for Linux and for Windows, so that both builds can be held
// side by side (windows_vs_linux.sh).
#include <chrono>
#include <cstdio>

#include "layout/binary_format.h"
#include "resources/embedded.h"
#include "ui/layout_loader.h"

int main() {
    auto parsed = layout::read_binary(resources::find("TFORM5"));
    if (!parsed) {
        std::fprintf(stderr, "decode_slides: the embedded layout: %s\n", parsed.error().message.c_str());
        return 1;
    }
    layout::Layout slides = std::move(parsed).value();
    std::erase_if(slides.items, [](const layout::Item& item) { return item.name == "Image9"; });
    const auto start = std::chrono::steady_clock::now();
    const auto pictures = ui::LayoutLoader::DecodePictures(slides);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const auto& picture : pictures)
        if (!picture) {
            std::fprintf(stderr, "decode_slides: %s\n", picture.error().message.c_str());
            return 1;
        }
    std::printf("%.2f\n", ms);
    return 0;
}
