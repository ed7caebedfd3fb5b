// Inflater on zlib. zlib counts in 32-bit uInt, so input and output are fed
// in slices of at most 1 GiB. zlib is given the raw deflate data: the two
// header bytes and the Adler-32 after the data are read here, as the
// libdeflate inflater reads them, and the sum is left to the decoder.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "png/byte_order.h"
#include "png/inflate.h"
#include "png/zlib_header.h"

namespace png {
namespace {

constexpr std::size_t kSlice = std::size_t{1} << 30;

class InflateStream {
public:
    InflateStream() {
        std::memset(&stream_, 0, sizeof stream_);
        ready_ = inflateInit2(&stream_, -15) == Z_OK;  // raw deflate, 32 KiB window
    }
    ~InflateStream() {
        if (ready_) inflateEnd(&stream_);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool ready() const { return ready_; }
    z_stream& get() { return stream_; }

private:
    z_stream stream_;
    bool ready_ = false;
};

}  // namespace

base::Result<std::uint32_t> inflate_with_zlib(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out) {
    if (auto header = check_zlib_header(zlib_stream); !header) return header.error();
    const std::span<const std::uint8_t> deflate = zlib_stream.subspan(kZlibHeaderBytes);
    InflateStream inflater;
    if (!inflater.ready()) return base::out_of_memory("out of memory (inflate state)", 0);
    z_stream& z = inflater.get();

    std::size_t in_pos = 0;
    std::size_t out_pos = 0;
    for (;;) {
        // Refill the slices zlib sees from what is left.
        if (z.avail_in == 0 && in_pos < deflate.size()) {
            const std::size_t n = std::min(kSlice, deflate.size() - in_pos);
            z.next_in = const_cast<Bytef*>(deflate.data() + in_pos);
            z.avail_in = static_cast<uInt>(n);
            in_pos += n;
        }
        std::uint8_t spare = 0;  // room for one byte past the end, to notice data that is too long
        if (z.avail_out == 0) {
            if (out_pos < out.size()) {
                const std::size_t n = std::min(kSlice, out.size() - out_pos);
                z.next_out = out.data() + out_pos;
                z.avail_out = static_cast<uInt>(n);
                out_pos += n;
            } else {
                z.next_out = &spare;
                z.avail_out = 1;
            }
        }
        const bool into_spare = z.next_out == &spare;
        const int status = inflate(&z, Z_NO_FLUSH);
        if (into_spare && z.avail_out == 0) return image_data_too_long();
        if (into_spare) z.avail_out = 0;  // never keep a pointer to `spare` past this step
        switch (status) {
        case Z_STREAM_END: {
            if (out_pos != out.size() || z.avail_out != 0) return image_data_ends_early();
            const std::size_t consumed = in_pos - z.avail_in;
            if (deflate.size() - consumed < kAdlerBytes) return image_data_ends_early();
            return read_be32(deflate.data() + consumed);
        }
        case Z_OK: break;
        case Z_BUF_ERROR:
            // No progress possible: the input is used up.
            if (z.avail_in == 0 && in_pos == deflate.size()) return image_data_ends_early();
            break;
        case Z_DATA_ERROR: return base::make_error(std::string("zlib: ") + (z.msg ? z.msg : "corrupt data"));
        case Z_MEM_ERROR: return base::out_of_memory("out of memory (inflate)", 0);
        default: return base::make_error("zlib: inflate failed (" + std::to_string(status) + ")");
        }
    }
}

std::uint32_t adler32_with_zlib(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
    uLong sum = adler;
    for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, bytes.size() - at);
        sum = adler32(sum, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(sum);
}

std::uint32_t crc32_with_zlib(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace png
