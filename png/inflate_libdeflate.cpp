// Inflater on libdeflate: the whole stream in one call, straight into the
// caller's buffer. The zlib wrapper is read here rather than by
// libdeflate_zlib_decompress, which would sum the whole output once more
// just to compare the Adler-32; the decoder does that while unfiltering.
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

base::Result<std::uint32_t> inflate_with_libdeflate(std::span<const std::uint8_t> zlib_stream,
                                                    std::span<std::uint8_t> out) {
    if (auto header = check_zlib_header(zlib_stream); !header) return header.error();
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return base::out_of_memory("out of memory (inflate state)", 0);

    const std::span<const std::uint8_t> deflate = zlib_stream.subspan(kZlibHeaderBytes);
    std::size_t consumed = 0;
    const libdeflate_result result = libdeflate_deflate_decompress_ex(
        decompressor.get(), deflate.data(), deflate.size(), out.data(), out.size(), &consumed, nullptr);
    switch (result) {
    case LIBDEFLATE_SUCCESS: break;
    case LIBDEFLATE_SHORT_OUTPUT: return image_data_ends_early();
    case LIBDEFLATE_INSUFFICIENT_SPACE: return image_data_too_long();
    case LIBDEFLATE_BAD_DATA:
    default: return base::make_error("zlib: compressed data is corrupt or ends early");
    }
    if (deflate.size() - consumed < kAdlerBytes) return image_data_ends_early();
    return read_be32(deflate.data() + consumed);
}

std::uint32_t adler32_with_libdeflate(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
    return libdeflate_adler32(adler, bytes.data(), bytes.size());
}

std::uint32_t crc32_with_libdeflate(std::span<const std::uint8_t> bytes) {
    return libdeflate_crc32(0, bytes.data(), bytes.size());
}

}  // namespace png
