#include "resources/embedded.h"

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
