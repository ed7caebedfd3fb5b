// Inflater on libdeflate: the whole stream in one call, straight into the
// caller's buffer. The zlib wrapper is checked here rather than by
// libdeflate_zlib_decompress so that a wrong checksum gets its own message.
#include <libdeflate.h>

#include <memory>

#include "png/byte_order.h"
#include "png/inflate.h"
#include "png/zlib_header.h"

namespace png {
namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

base::Result<void> inflate_with_libdeflate(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out) {
    if (auto header = check_zlib_header(zlib_stream); !header) return header.error();
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return base::make_error("out of memory (inflate state)");

    const std::span<const std::uint8_t> deflate = zlib_stream.subspan(kZlibHeaderBytes);
    std::size_t consumed = 0;
    const libdeflate_result result = libdeflate_deflate_decompress_ex(
        decompressor.get(), deflate.data(), deflate.size(), out.data(), out.size(), &consumed, nullptr);
    switch (result) {
        case LIBDEFLATE_SUCCESS:
            break;
        case LIBDEFLATE_SHORT_OUTPUT:
            return image_data_ends_early();
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            return image_data_too_long();
        case LIBDEFLATE_BAD_DATA:
        default:
            return base::make_error("zlib: compressed data is corrupt or ends early");
    }
    if (deflate.size() - consumed < kAdlerBytes) return image_data_ends_early();
    const std::uint32_t expected = read_be32(deflate.data() + consumed);
    if (libdeflate_adler32(1, out.data(), out.size()) != expected) return bad_adler32();
    return {};
}

std::uint32_t crc32_with_libdeflate(std::span<const std::uint8_t> bytes) {
    return libdeflate_crc32(0, bytes.data(), bytes.size());
}

}  // namespace png
