// One wl_shm buffer of 32-bit pixels over a shared memory file of its own,
// mapped for as long as the buffer lives: XRGB8888 for frames (their own
// 0x00RRGGBB layout, so rows are copied as they are), ARGB8888 where
// transparency is wanted. New buffers are all zero.
//
// The memory is reserved when the buffer is made (posix_fallocate), so a
// shortage shows here, as an error, and not later as a fault on writing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/result.h"
#include "ui/backends/wayland/protocols.h"
#include "ui/geometry.h"

namespace ui::wayland {

class ShmBuffer {
public:
    // Fails, saying why, when the memory cannot be had.
    static base::Result<std::unique_ptr<ShmBuffer>> Create(wl_shm* shm, Size size,
                                                           std::uint32_t format = WL_SHM_FORMAT_XRGB8888);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_; }
    Size size() const { return size_; }
    std::uint32_t* Row(int y) const {
        return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width);
    }

    // Called when the compositor lets it go (after an attach it holds it,
    // and it must not be written until then).
    std::function<void()> on_release;

private:
    ShmBuffer() = default;

    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    Size size_;
};

}  // namespace ui::wayland
