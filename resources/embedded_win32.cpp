#include "resources/embedded.h"

#include <string>

#include <windows.h>

namespace resources {

std::span<const std::uint8_t> find(std::string_view name) {
    const std::string key(name);
    HRSRC info = FindResourceA(nullptr, key.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!info) return {};
    HGLOBAL loaded = LoadResource(nullptr, info);
    const DWORD size = SizeofResource(nullptr, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace resources

namespace resources {

// Resources are part of the mapped module image; the system manages them.
void release(std::string_view) {}

}  // namespace resources
