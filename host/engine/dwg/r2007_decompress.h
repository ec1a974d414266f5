#pragma once
// The back-reference compression of the 2007 format (file header, page and
// section maps, data pages). Its literal runs are stored with their bytes
// shuffled in a fixed pattern, and its copy codes differ from 2004's.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cadhost::engine::dwg {

// Expands src into exactly expectedSize bytes. Output shorter than that is
// padded with zeros; output past it, a copy from before the start or input
// that ends inside a code throws DecodeError naming the byte offset.
std::vector<std::uint8_t> decompress2007(const std::uint8_t* src, std::size_t srcSize, std::size_t expectedSize);

} // namespace cadhost::engine::dwg
