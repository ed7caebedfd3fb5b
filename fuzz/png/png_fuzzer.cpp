// Fuzz target for the PNG decoder. Each input is decoded with both inflaters,
// and once more into an Image kept from the inputs before (decode_into);
// besides the sanitizers' checks it verifies the output planes' sizes, that
// the two inflaters agree (when both succeed they give the same pixels), and
// that decoding into used memory gives what a fresh decode gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "png/decode_with.h"

namespace {

void check_planes(const png::Image& image) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    if (image.rgb.size() != pixels * 3) std::abort();
    if (image.has_alpha() && image.alpha.size() != pixels) std::abort();
}

bool same_pixels(const png::Image& a, const png::Image& b) {
    return a.width == b.width && a.height == b.height && a.has_alpha() == b.has_alpha() &&
           std::memcmp(a.rgb.data(), b.rgb.data(), a.rgb.size()) == 0 &&
           (!a.has_alpha() || std::memcmp(a.alpha.data(), b.alpha.data(), a.alpha.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const png::DecodeOptions options{.apply_gamma = true};
    const auto fast = png::decode_with(file, options, png::kLibdeflateBackend);
    const auto portable = png::decode_with(file, options, png::kZlibBackend);
    if (fast.ok()) check_planes(fast.value());
    if (portable.ok()) check_planes(portable.value());
    if (fast.ok() && portable.ok() && !same_pixels(fast.value(), portable.value())) std::abort();

    static png::Image reused;  // keeps the memory of earlier inputs' pictures
    const auto into = png::decode_into_with(file, options, png::kLibdeflateBackend, reused);
    if (into.ok() != fast.ok()) std::abort();
    if (into.ok() && !same_pixels(reused, fast.value())) std::abort();
    if (!into.ok() && (reused.width != 0 || !reused.rgb.empty() || reused.has_alpha())) std::abort();
    return 0;
}
