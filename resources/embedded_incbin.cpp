#include "resources/embedded.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

extern "C" {
extern const std::uint8_t ombrivel_res_TFORM5_begin[], ombrivel_res_TFORM5_end[];
extern const std::uint8_t ombrivel_res_TFORM1_begin[], ombrivel_res_TFORM1_end[];
}

namespace resources {

std::span<const std::uint8_t> find(std::string_view name) {
    if (name == "TFORM5") return {ombrivel_res_TFORM5_begin, ombrivel_res_TFORM5_end};
    if (name == "TFORM1") return {ombrivel_res_TFORM1_begin, ombrivel_res_TFORM1_end};
    return {};
}

}  // namespace resources

namespace resources {

// The resources live in the executable's read-only data, mapped from the
// file: dropping their pages only forgets clean copies.
void release(std::string_view name) {
    const std::span<const std::uint8_t> bytes = find(name);
    if (bytes.empty()) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(bytes.data()) + page - 1) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size()) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace resources
