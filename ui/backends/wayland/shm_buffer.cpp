#include "ui/backends/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace ui::wayland {
namespace {

constexpr wl_buffer_listener kReleaseListener = {[](void* self, wl_buffer*) {
    auto* buffer = static_cast<ShmBuffer*>(self);
    if (buffer->on_release) buffer->on_release();
}};

base::Error Refused(Size size, const char* step, int error) {
    return base::make_error("cannot make shared memory for a picture of " + std::to_string(size.width) + " x " +
                            std::to_string(size.height) + " (" + step + "): " + std::strerror(error));
}

// A file descriptor closed when it goes.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

base::Result<std::unique_ptr<ShmBuffer>> ShmBuffer::Create(wl_shm* shm, Size size, std::uint32_t format) {
    if (size.width <= 0 || size.height <= 0) return Refused(size, "size", EINVAL);
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    if (stride > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        static_cast<std::size_t>(size.height) >
            static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / stride)
        return Refused(size, "size", EOVERFLOW);  // wl_shm measures pools in 32-bit sizes
    const std::size_t bytes = stride * static_cast<std::size_t>(size.height);

    FileDescriptor file{memfd_create("ombrivel-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    if (file.fd < 0) return Refused(size, "memfd_create", errno);
    // posix_fallocate returns its error; a file system without it is sized
    // the plain way.
    int reserved = posix_fallocate(file.fd, 0, static_cast<off_t>(bytes));
    if (reserved == EOPNOTSUPP || reserved == EINVAL)
        reserved = ftruncate(file.fd, static_cast<off_t>(bytes)) == 0 ? 0 : errno;
    if (reserved != 0) return Refused(size, "posix_fallocate", reserved);
    // The compositor maps it too: it may count on the size staying.
    fcntl(file.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
    if (mapped == MAP_FAILED) return Refused(size, "mmap", errno);
    // libwayland copies the descriptor to send it, and ends the process if
    // it cannot: a slot for the copy is made sure of first.
    const int probe = fcntl(file.fd, F_DUPFD_CLOEXEC, 0);
    if (probe < 0) {
        const int error = errno;
        munmap(mapped, bytes);
        return Refused(size, "dup", error);
    }
    close(probe);

    wl_shm_pool* pool = wl_shm_create_pool(shm, file.fd, static_cast<std::int32_t>(bytes));
    std::unique_ptr<ShmBuffer> out(new ShmBuffer);
    out->buffer_ =
        wl_shm_pool_create_buffer(pool, 0, size.width, size.height, static_cast<std::int32_t>(stride), format);
    wl_shm_pool_destroy(pool);  // the buffer keeps what it needs of it
    out->pixels_ = static_cast<std::uint32_t*>(mapped);
    out->bytes_ = bytes;
    out->size_ = size;
    wl_buffer_add_listener(out->buffer_, &kReleaseListener, out.get());
    return out;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, bytes_);
}

}  // namespace ui::wayland
