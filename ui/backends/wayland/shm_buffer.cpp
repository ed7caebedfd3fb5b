#include "ui/backends/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

namespace ui::wayland {
namespace {

constexpr wl_buffer_listener kReleaseListener = {[](void* self, wl_buffer*) {
    auto* buffer = static_cast<ShmBuffer*>(self);
    if (buffer->on_release) buffer->on_release();
}};

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, Size size, std::uint32_t format) {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    if (stride > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        static_cast<std::size_t>(size.height) >
            static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / stride)
        return nullptr;  // wl_shm measures pools in 32-bit sizes
    const std::size_t bytes = stride * static_cast<std::size_t>(size.height);

    const int fd = memfd_create("ombrivel-frame", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* mapped = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    close(fd);  // the compositor has its own descriptor now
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
