// png::decode() of the png_libdeflate library.
#include "png/decode_with.h"

namespace png {

base::Result<Image> decode(std::span<const std::uint8_t> file, const DecodeOptions& options) {
    return decode_with(file, options, kLibdeflateBackend);
}

// Memory that `image` already holds is reused where it is large enough; after an error `image` is
// left as an empty picture.
base::Result<void> decode_into(std::span<const std::uint8_t> file, Image& image, const DecodeOptions& options) {
    return decode_into_with(file, options, kLibdeflateBackend, image);
}

const char* inflater_name() { return "libdeflate"; }

}  // namespace png
