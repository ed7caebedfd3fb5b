/*
 * Validates the two bytes that open a zlib stream, stopping at the first fault, and builds the
 * error values for damaged image data.
 */
#include "png/zlib_header.h"

namespace png {

base::Result<void> check_zlib_header(std::span<const std::uint8_t> zlib_stream) {
    // Must come first: the two reads below need both bytes.
    if (zlib_stream.size() < kZlibHeaderBytes) return image_data_ends_early();
    const unsigned cmf = zlib_stream[0];
    const unsigned flg = zlib_stream[1];
    if ((cmf & 0x0F) != 8) return base::make_error("zlib: unknown compression method " + std::to_string(cmf & 0x0F));
    if ((cmf >> 4) > 7) return base::make_error("zlib: invalid window size");
    // The pair, read big-endian, must divide by 31: 0x78 0x9C gives 30876 = 31 * 996.
    if ((cmf * 256 + flg) % 31 != 0) return base::make_error("zlib: bad header check bits");
    if (flg & 0x20) return base::make_error("zlib: preset dictionary is not allowed in PNG");
    return {};
}

base::Error image_data_ends_early() { return base::make_error("image data ends early"); }
base::Error image_data_too_long() { return base::make_error("zlib: image data is longer than the picture"); }
base::Error bad_adler32() { return base::make_error("zlib: bad Adler-32 checksum"); }

}  // namespace png
