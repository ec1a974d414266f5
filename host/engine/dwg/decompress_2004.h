#pragma once
// The back-reference compression of the 2004-family pages.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cadhost::engine::dwg {

// Expands src into exactly expectedSize bytes (shorter output is padded
// with zeros; longer output or a reference before the start is an error:
// DecodeError naming the offset).
std::vector<std::uint8_t> decompress2004(const std::uint8_t* src, std::size_t srcSize, std::size_t expectedSize);

} // namespace cadhost::engine::dwg
