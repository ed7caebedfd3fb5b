// Reads a Windows version resource (VS_VERSIONINFO) into its tree of
// blocks, so a test can compare it field by field.
//
// Each block: a 16-bit total length, a 16-bit value length (in 16-bit
// characters for text values, in bytes otherwise), a 16-bit type (1 text,
// 0 binary), a zero-ended UTF-16 key, padding to 32 bits, the value,
// padding to 32 bits, then its child blocks up to the total length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace version_record {

struct Block {
    std::string key;  // the keys here are ASCII
    bool text = false;
    std::vector<std::uint8_t> value;
    std::vector<Block> children;

    // A text value without its ending zero characters (ASCII only).
    std::string Text() const;
    // The value as consecutive little-endian 32-bit (or 16-bit) numbers.
    std::uint32_t Dword(std::size_t index) const;
    std::uint16_t Word(std::size_t index) const;
};

base::Result<Block> Parse(std::span<const std::uint8_t> resource);

}  // namespace version_record
