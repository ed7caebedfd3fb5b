// The raw-data resources carried inside the executable: the packed window
// layouts "TFORM5" and "TFORM1". On Linux they are linked in with the
// assembler's .incbin; on Windows they are RCDATA resources of the module.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace resources {

// The bytes of the named resource, or an empty span when there is none.
std::span<const std::uint8_t> find(std::string_view name);

// The program has read the named resource and needs it no more for now: its
// pages may be given back to the system. The bytes stay readable (they are
// read in again from the executable if touched).
void release(std::string_view name);

}  // namespace resources
