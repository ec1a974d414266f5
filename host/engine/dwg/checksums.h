#pragma once
// The checksums that guard the sections and objects of a drawing file.

#include <cstddef>
#include <cstdint>

namespace cadhost::engine::dwg {

// The 16-bit cyclic check of header, class and object data.
std::uint16_t crc16(std::uint16_t seed, const std::uint8_t* data, std::size_t size);

// The 32-bit check of the 2004-family file header.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

// The sum-style check of the 2004-family pages.
std::uint32_t pageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

} // namespace cadhost::engine::dwg
